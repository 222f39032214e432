// The content interpreter of text editing: runs the content of one page, and
// of the forms it draws, and records what text editing, the content writer and
// redaction need to find text again in the content and rewrite it in place:
// every text-showing operator with its glyphs, font, text state, colours and
// marked content, exactly where its operator and its text object lie, and the
// simple painted shapes that mark text (underlines, strike-throughs,
// backgrounds). It draws nothing and never fails: operators it does not handle,
// or whose operands do not fit, are skipped; a text that cannot be rewritten
// safely where it stands keeps a French note saying why.
//
// This file holds the records, the interpreter and the driver: lexing,
// locating every operation in its piece of the page's contents or in its form,
// the save stack's floor per stream, and the clean-up at the end of a stream.
#pragma once

#include "core/src/advanced/layers.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/content/content.hpp"
#include "core/src/text_edit/content/lexer.hpp"
#include "core/src/text_edit/fonts/pdf_font.hpp"
#include "core/src/text_edit/layout/interpreted_run.hpp"
#include "core/src/text_edit/layout/text_color.hpp"

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace quorvane::core::text_edit::content {

// ---- where an operation lies -------------------------------------------------------------------

// A piece of the page's contents (its index in /Contents).
struct PageOrigin {
    std::size_t piece = 0;
    friend auto operator<=>(const PageOrigin&, const PageOrigin&) = default;
};

// A form XObject reached from the page by a path of resource names (outermost
// first, the form's own name last).
struct FormOrigin {
    std::vector<std::string> path{};
    pdf::ObjectId id{};
    friend auto operator<=>(const FormOrigin&, const FormOrigin&) = default;
};

using ContentOrigin = std::variant<PageOrigin, FormOrigin>;

// Where one operation lies: its origin, its byte range relative to the start of
// its piece (or of the form's decoded content), and the number of operations
// before it in the same piece or form content (every operation counts, inline
// images and ignored operators included).
struct OperatorLocation {
    ContentOrigin origin{};
    std::size_t range_start = 0;
    std::size_t range_end = 0;
    std::uint64_t operation_index = 0;
    friend bool operator==(const OperatorLocation&, const OperatorLocation&) = default;
};

// ---- what the interpreter records --------------------------------------------------------------

// How a font dictionary was reached: directly inside /Font, or through an
// indirect reference with its id.
struct FontObject {
    std::optional<pdf::ObjectId> id{};
    friend bool operator==(const FontObject&, const FontObject&) = default;
};

// The /ActualText of an open marked-content sequence (its text and number),
// and one decoded glyph of a shown text: the records text layout reads, so
// that a page's glyphs are made once.
using ActualTextSpan = layout::ReplacementText;
using ShownGlyph = layout::InterpretedGlyph;

// A number of a TJ array: the glyphs shown before it, and the number as written.
struct TextAdjustment {
    std::size_t glyph_index = 0;
    float value = 0;
};

struct ShownTextBlock {
    std::uint64_t sequence = 0; // innermost open TavikBlock
    // The layout the program saved in the block's mark, when it has one.
    std::shared_ptr<const layout::SavedBlockLayout> layout{};
};

// One Tj, TJ, ' or " that ran.
struct ShownText {
    std::optional<ShownTextBlock> block{};
    std::optional<std::uint64_t> paragraph_index{};
    bool list_mark = false;
    bool bold = false;
    bool italic = false;
    std::string font_resource_name{}; // empty when from an ExtGState or none selected
    std::shared_ptr<const fonts::PdfFont> font{};
    FontObject font_object{};
    layout::TextColor fill_color{};
    layout::TextColor stroke_color{};
    float font_size = 0;
    float char_spacing = 0;
    float word_spacing = 0;
    float horizontal_scaling = 1; // Tz 100 is 1
    float leading = 0;
    float rise = 0;
    float fill_alpha = 1;
    float line_width = 1;
    std::uint8_t render_mode = 0;
    std::vector<ShownGlyph> glyphs{};
    std::vector<TextAdjustment> adjustments{};
    OperatorLocation location{};
    // The first reason found why the text cannot be rewritten in place.
    std::optional<std::string> note{};
    std::optional<OperatorLocation> end_location{}; // of the ET that closed its text object
    std::uint64_t bt_index = 0;
    Matrix ctm = identity_matrix;
    Matrix text_matrix_before = identity_matrix;
    Matrix text_matrix_after = identity_matrix;
    Matrix text_line_matrix = identity_matrix;
};

// Gives `text` the note unless it already has one: the first reason stays.
void give_note(ShownText& text, std::string_view note);

enum class ShapeMarkKind : std::uint8_t { Underline, Strike, Background, Painted };

struct Point {
    float x = 0;
    float y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A filled quadrilateral, a stroked straight line or one of the program's own
// decorations, with where it lies.
struct ShapeMark {
    ContentOrigin origin{};
    std::size_t range_start = 0;
    std::size_t range_end = 0;
    std::uint64_t operation_index = 0;
    layout::TextColor colour{};
    std::array<Point, 4> corners{};
    float fill_alpha = 1;
    ShapeMarkKind kind = ShapeMarkKind::Painted;
};

struct InterpretedContent {
    std::vector<ShownText> shown_texts{}; // in the order their operators ran
    std::vector<ShapeMark> shape_marks{};
};

// ---- graphics state ----------------------------------------------------------------------------

struct ColourSpaceKind {
    enum class Family : std::uint8_t { DeviceGray, DeviceRGB, DeviceCMYK, Named };
    Family family = Family::DeviceGray;
    std::shared_ptr<const std::string> name{}; // Named only
};

// The font in force: the name given to Tf (shared), the font, an optional note
// ("police absente des ressources" …) and how its dictionary was reached.
struct FontSelection {
    std::shared_ptr<const std::string> resource_name{};
    std::shared_ptr<const fonts::PdfFont> font{};
    std::optional<std::string> note{};
    FontObject object{};
};

struct GraphicsState {
    ColourSpaceKind fill_space{};
    ColourSpaceKind stroke_space{};
    layout::TextColor fill_color{};
    layout::TextColor stroke_color{};
    std::optional<FontSelection> font{}; // none: no font selected
    Matrix ctm = identity_matrix;
    float font_size = 0;
    float char_spacing = 0;
    float word_spacing = 0;
    float horizontal_scaling = 1;
    float leading = 0;
    float rise = 0;
    float fill_alpha = 1;
    float line_width = 1;
    std::uint8_t render_mode = 0;
};

// The state a page starts with: DeviceGray grey 0 for fill and stroke, no font,
// identity CTM, Tfs 0, Tc 0, Tw 0, Th 1, TL 0, Ts 0, fill alpha 1, line width 1,
// Tr 0.
[[nodiscard]] GraphicsState initial_page_graphics_state();

// Saved states, the floor (the first position the current stream may pop) and
// an optional limit on the length.
struct GraphicsStateStack {
    std::vector<GraphicsState> saved{};
    std::size_t floor = 0;
    std::optional<std::size_t> limit{};
};

// "q": saves a copy of the current state unless the stack is at its limit.
void push_graphics_state(const GraphicsState& current, GraphicsStateStack& stack);
// "Q": restores the last saved state when the stack is above its floor.
void pop_graphics_state(GraphicsState& current, GraphicsStateStack& stack);

// The colour space an operator names: G/DeviceGray, RGB/DeviceRGB,
// CMYK/DeviceCMYK give the device kinds; any other name a named space.
[[nodiscard]] ColourSpaceKind colour_space_kind_from_name(std::string_view name);
// The colour a space starts with: grey 0, RGB (0, 0, 0), CMYK (0, 0, 0, 1),
// or a colour in the named space with no components and no pattern.
[[nodiscard]] layout::TextColor initial_colour_for_space(const ColourSpaceKind& space);
// Exactly one number with G/DeviceGray, three with RGB/DeviceRGB, four with
// CMYK/DeviceCMYK give device colours; anything else a colour in the named
// space with those components and the pattern name.
[[nodiscard]] layout::TextColor colour_from_components(
    std::string_view space_name, std::vector<float> components, std::optional<std::string> pattern);

// Runs one operator that only changes the graphics state: q, Q, cm, w, the
// colour operators (G g RG rg K k CS cs SC SCN sc scn) and the text state
// operators Tc Tw TL Ts Tz Tr. Operands that do not fit change nothing.
// Returns whether the operator is one of these.
bool apply_graphics_state_operator(
    GraphicsState& state,
    GraphicsStateStack& stack,
    std::string_view operator_bytes,
    std::span<const ContentToken> operands);

// ---- the interpreter ---------------------------------------------------------------------------

// Gives the PdfFont of a font dictionary (through the document's font cache);
// `id` is that of the dictionary when it was reached by reference.
using FontLoader = std::function<std::shared_ptr<const fonts::PdfFont>(
    const pdf::Dictionary& font, std::optional<pdf::ObjectId> id)>;

struct FontCacheKey {
    const pdf::Dictionary* resources = nullptr;
    std::string name{};
    friend auto operator<=>(const FontCacheKey&, const FontCacheKey&) = default;
};

// A BDC or BMC not yet closed by its EMC: its tag, its number and its
// /ActualText when it has one.
struct OpenMarkedContent {
    std::string tag{};
    std::uint64_t sequence = 0;
    std::shared_ptr<const ActualTextSpan> actual_text{};
    bool hidden = false; // an /OC sequence whose layer is off by default
    std::shared_ptr<const layout::SavedBlockLayout> saved_layout{}; // TavikBlock with properties
    std::optional<std::uint64_t> paragraph_index{};                  // TavikPara /I
};

// The layout saved in the property dictionary of a TavikBlock mark (position,
// width, alignment, line lengths, line breaks and paragraph settings), or
// none when the dictionary is not one the program wrote (no /V 1).
[[nodiscard]] std::shared_ptr<const layout::SavedBlockLayout>
read_saved_block_layout(const ContentDictionary& properties);

// One per page: the content being built, the document (read only, held under
// the engine lock by the caller), the font loader, the forms being interpreted
// and the caches that live as long as the page's interpretation.
struct ContentInterpreter {
    InterpretedContent content{};
    const pdf::Document* document = nullptr;
    FontLoader font_loader{};
    std::vector<pdf::ObjectId> form_stack{}; // outermost first
    std::size_t form_depth_limit = 16;
    std::unordered_map<
        pdf::ObjectId,
        std::shared_ptr<const std::vector<ContentOperation>>,
        pdf::ObjectIdHash>
        form_contents{};
    std::unordered_map<pdf::ObjectId, std::uint64_t, pdf::ObjectIdHash> form_draw_counts{};
    std::map<ContentOrigin, std::uint64_t> bt_counters{};
    std::map<FontCacheKey, FontSelection> fonts{};
    std::unordered_map<pdf::ObjectId, bool, pdf::ObjectIdHash> form_shows_text{};
    std::uint64_t marked_content_sequence = 0; // every BDC and BMC takes the next number
    std::vector<OpenMarkedContent> marked_content{}; // innermost last
    // The path being built, while it is made of rectangles only (page space).
    std::vector<std::array<Point, 4>> pending_rectangles{};
    bool pending_path_has_other = false;
    // The path being built while it is one straight segment (user space).
    std::optional<Point> pending_line_start{};
    std::optional<Point> pending_line_end{};
    // The default screen state of the document's layers, read on first need.
    std::optional<advanced::LayerStates> layer_states{};
};

// Whether an /OC value (a group or a membership dictionary) is off in the
// document's default configuration, so that what it marks is not shown.
[[nodiscard]] bool optional_content_hidden(ContentInterpreter& interpreter, const pdf::Object& value);

// An interpreter for one page with the form depth limit 16.
[[nodiscard]] ContentInterpreter
new_content_interpreter(const pdf::Document& document, FontLoader font_loader);

// What is being interpreted: a page's joined contents with their pieces, or the
// content of a form.
struct PageStream {
    std::span<const ContentPiece> pieces{};
};
struct FormStream {
    pdf::ObjectId id{};
};
using StreamKind = std::variant<PageStream, FormStream>;

// A text object between BT and ET: its pending shows, its BT index and its
// text and text line matrices.
struct PendingShow {
    std::vector<std::uint64_t> optional_content_sequences{};
    std::size_t shown_text_index = 0;
    std::size_t stack_depth = 0;
    Matrix ctm = identity_matrix;
};
struct TextObjectState {
    std::vector<PendingShow> pending_shows{};
    std::uint64_t bt_index = 0;
    Matrix text_matrix = identity_matrix;
    Matrix text_line_matrix = identity_matrix;
};

// The state of one call of interpret_content_stream, dropped at its end.
struct StreamState {
    StreamKind kind{};
    std::vector<std::string> form_path{};
    const pdf::Dictionary* resources = nullptr;
    // One counter per piece index (a form's content counts as piece 0).
    std::map<std::size_t, std::uint64_t> operation_counters{};
    std::optional<TextObjectState> text_object{};
    // The text matrices used outside BT … ET; BT does not reset them.
    Matrix text_matrix = identity_matrix;
    Matrix text_line_matrix = identity_matrix;
};

// An operation located: where it lies, whether it straddles two pieces of the
// page's contents, and the index of the piece it belongs to.
struct LocatedOperation {
    OperatorLocation location{};
    bool straddles = false;
    std::size_t piece = 0;
};

// Locates the operation [start, end) of the stream and takes its operation
// index (the piece's counter grows by one). In page content the piece of an
// offset x is the first piece whose end is not below x (the last piece when
// none); the operation belongs to the piece of max(end − 1, start) and its
// range is made relative to that piece, clipped to it.
[[nodiscard]] LocatedOperation
locate_operation(StreamState& state, std::size_t start, std::size_t end);

// The origin of the operations of `state` that belong to piece `piece`.
[[nodiscard]] ContentOrigin make_content_origin(const StreamState& state, std::size_t piece);

// What interpret_content_stream runs over: the decoded content bytes of a page
// (lexed here), or a form's operations.
using InterpreterInput = std::variant<std::string_view, std::span<const ContentOperation>>;

// Runs one stream: lexes (or takes) its operations and runs each through
// interpret_content_operator. The stack's floor is raised to its length while
// the stream runs, so that its Q never restores a state saved before it; at
// the end, a q left unmatched is undone (the state saved by the stream's first
// unmatched q becomes current again) and the floor is set back.
void interpret_content_stream(
    ContentInterpreter& interpreter,
    const InterpreterInput& input,
    const StreamKind& kind,
    const std::vector<std::string>& form_path,
    const pdf::Dictionary* resources,
    GraphicsState& state,
    GraphicsStateStack& stack);

// Locates one operation and runs its operator.
void interpret_content_operator(
    ContentInterpreter& interpreter,
    StreamState& stream,
    GraphicsState& state,
    GraphicsStateStack& stack,
    std::string_view operator_bytes,
    std::span<const ContentToken> operands,
    std::size_t start,
    std::size_t end);

// Runs one text operator (BT ET Tf Td TD Tm T* Tj TJ ' "), a marked-content
// operator (BMC BDC EMC), Do, or a path operator: rectangles (re) filled with
// f, F or f*, and one straight segment (m, l) stroked with S, become shape
// marks, of the kind the program's own decoration tags give them. Text and
// shapes inside optional content that is off by default, and forms whose /OC
// is off, are not recorded. Returns whether the operator is one of these.
bool interpret_text_operator(
    ContentInterpreter& interpreter,
    StreamState& stream,
    GraphicsState& state,
    GraphicsStateStack& stack,
    const LocatedOperation& located,
    std::string_view operator_bytes,
    std::span<const ContentToken> operands);

// Hands an operator with its operands (or an inline image's operation) to
// interpret_content_operator.
void run_lexed_operation(
    ContentInterpreter& interpreter,
    StreamState& stream,
    GraphicsState& state,
    GraphicsStateStack& stack,
    const ContentOperationView& operation);

// What the page entry does after the run: every text that lies in a form drawn
// two or more times on the page and has no note gets
// "XObject de formulaire dessiné plusieurs fois sur la page".
void note_texts_of_repeated_forms(ContentInterpreter& interpreter);

} // namespace quorvane::core::text_edit::content
