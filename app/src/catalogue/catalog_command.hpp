// The commands of the command catalogue: what tool bars, menus, shortcuts,
// toasts and the tool finder carry out. A command is two bytes, a kind and
// an argument (the payload of the kinds that take one, else 0), and has a
// textual form (written to the journal) and a language-independent dotted
// identifier (automation and help pages).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::catalogue {

enum class CatalogKind : std::uint8_t {
    Pointer = 0, // PointerKind
    Copy,
    RotateRight,
    RotateLeft,
    Delete,
    Duplicate,
    InsertBlank,
    InsertPdf,
    PageTool, // PageToolKind
    Extract,
    ToggleFieldHighlight, // 10
    ToggleFieldNames,
    PreviousField,
    NextField,
    ResetForm,
    ZoomIn,
    ZoomOut,
    ActualSize,
    FitWidth,
    FitPage,
    Fullscreen, // 20
    ReadingMode,
    View,       // a view layout mode: 0 continuous, 1 single page, 2 two pages
    RotateView, // 1 turns clockwise, 0 anticlockwise
    ResetViewRotation,
    DarkPagesSetting,
    EditText,
    AddText,
    EditImage,
    InsertImage,
    FindReplace, // 30
    Annotate,    // AnnotateToolKind
    File,        // FileToolKind
    Form,        // FormToolKind
    AddBookmark,
    Combine,
    Objects, // ObjectCommand
    RedactSearch,
    RedactApply,
    Compare,
    Convert, // 40
    SignReceived,
    SignCertified,
    FlattenAnnotations,
    ShowPanel, // SidePanelKind
    AllTools,
    AdminSettings,
    Bates, // 47
};

inline constexpr std::size_t catalog_kind_count = 48;

enum class PointerKind : std::uint8_t { Select = 0, Hand = 1 };
enum class PageToolKind : std::uint8_t { Delete = 0, Crop = 1, Extract = 2 };
enum class AnnotateToolKind : std::uint8_t {
    Select = 0,
    Highlight,
    Underline,
    StrikeOut,
    Note,
    FreeText,
    Callout,
    Rectangle,
    Ellipse,
    Line,
    Arrow,
    Ink,
    Stamp,
    Redact,
    Measure,
};
enum class FileToolKind : std::uint8_t {
    Document = 0,
    Protect,
    Sign,
    Export,
    Print,
    Reduce,
    Convert,
    Links,
    Decorate,
    PageLabels,
    Sanitize,
    Ocr,
    Accessibility,
};
enum class FormToolKind : std::uint8_t {
    Design = 0,
    BlankCopy,
    Export,
    Import,
    Clear,
    Merge,
    Flatten,
    Regenerate,
    Recognize,
};
enum class SidePanelKind : std::uint8_t {
    Thumbnails = 0,
    Bookmarks,
    SearchResults,
    Replace,
    Comments,
    Signatures,
    Attachments,
    Layers,
    Accessibility,
};
enum class ObjectAlignment : std::uint8_t { Left = 0, Center, Right, Top, Middle, Bottom };
enum class DistributeAxis : std::uint8_t { Horizontal = 0, Vertical };
enum class SameSizeKind : std::uint8_t { Width = 0, Height, Both };

// The object commands; Align, Distribute and SameSize carry a payload.
enum class ObjectCommand : std::uint8_t {
    Cut = 0,
    Copy,
    Paste,
    Duplicate,
    Delete,
    SelectAll,
    Align,      // ObjectAlignment
    Distribute, // DistributeAxis
    SameSize,   // SameSizeKind
    Front,
    Back,
    Split,
    Merge, // 12
};
inline constexpr std::uint8_t object_command_count = 13;

// The two bytes of a command: a tag and a variant byte. Tags 0 to 12 are the
// object commands (the tag is the ObjectCommand, the variant byte the
// payload of Align, Distribute and SameSize); every other kind has the tag
// 13 + its CatalogKind value and its payload, if any, in the variant byte.
struct CatalogCommand {
    std::uint8_t kind = 0;
    std::uint8_t argument = 0;
    friend bool operator==(const CatalogCommand&, const CatalogCommand&) = default;
};

inline constexpr std::uint8_t first_kind_tag = object_command_count;

constexpr CatalogCommand command(CatalogKind kind, std::uint8_t argument = 0) {
    return CatalogCommand{
        static_cast<std::uint8_t>(first_kind_tag + static_cast<std::uint8_t>(kind)), argument};
}
template <class Payload>
constexpr CatalogCommand command(CatalogKind kind, Payload payload) {
    return command(kind, static_cast<std::uint8_t>(payload));
}
constexpr CatalogCommand objects_command(ObjectCommand sub, std::uint8_t payload = 0) {
    return CatalogCommand{static_cast<std::uint8_t>(sub), payload};
}
template <class Payload>
constexpr CatalogCommand objects_command(ObjectCommand sub, Payload payload) {
    return objects_command(sub, static_cast<std::uint8_t>(payload));
}

constexpr CatalogKind kind_of(CatalogCommand c) {
    return c.kind < first_kind_tag ? CatalogKind::Objects
                                   : static_cast<CatalogKind>(c.kind - first_kind_tag);
}

// Whether the two bytes form a command: a known kind, and an argument within
// its payload's range (0 for the kinds without one).
bool is_valid_command(CatalogCommand command);

// The 16-bit identifier: the tag in the low byte, the variant byte in the
// high byte ("File(Print)" is 4 × 256 + 45, "Objects(Align(Center))" 0x0106).
[[nodiscard]] constexpr std::uint16_t catalog_command_id(CatalogCommand command) {
    return static_cast<std::uint16_t>(command.kind | (command.argument << 8));
}
[[nodiscard]] constexpr CatalogCommand catalog_command_from_id(std::uint16_t id) {
    return CatalogCommand{static_cast<std::uint8_t>(id & 0xff), static_cast<std::uint8_t>(id >> 8)};
}

// The textual form, the one the journal prints: the variant's name, and for
// a payload its name in parentheses: "Copy", "Annotate(StrikeOut)",
// "Objects(Align(Left))", "View(SinglePage)", "RotateView(true)". An invalid
// command gives "Invalid(kind, argument)".
std::string fmt_catalog_command(CatalogCommand command);
inline std::string command_text(CatalogCommand command) {
    return fmt_catalog_command(command);
}

// The dotted identifier: "tool.select", "cmd.pages.rotate-right",
// "panel.results", "tool.pages.crop" … An invalid command gives
// "cmd.invalid".
std::string command_automation_id(CatalogCommand command);

// The translated label of an alignment choice of objects.
std::string object_align_label_id(ObjectAlignment alignment);

} // namespace quorvane::app::catalogue
