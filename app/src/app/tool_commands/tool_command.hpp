// The commands that tool bars, task panels, inspectors, mode menus and the
// window's own keys issue while they are drawn. Drawing never changes the
// application state: each producer pushes its commands onto the frame's
// list, and the list is carried out in one go once the drawing is done.
// A command owns its texts; dropping it (or the list) releases them.
#pragma once

#include "app/src/annotate/annotation_op.hpp"
#include "app/src/annotate/tool_defaults.hpp"
#include "app/src/catalogue/catalog_command.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace quorvane::app::app {

// For the page crop tool of the organise mode.
struct CropCommand {
    enum class Kind : std::uint8_t { SetMargins = 0, UnknownUnit = 1, Apply = 2, SetScope = 3, Reset = 4 };
    Kind kind = Kind::Apply;
    std::array<float, 4> margins{}; // SetMargins: top, right, bottom, left, in points
    std::string typed_text{};       // UnknownUnit: what the user typed
    std::uint8_t scope = 0;         // SetScope: 0 all pages, 1 the chosen pages
};

// For the image tool of the edit mode.
struct ImageCommand {
    enum class Kind : std::uint8_t { Insert = 0, Replace = 1, Export = 2, Order = 3, Opacity = 4 };
    Kind kind = Kind::Insert;
    std::uint8_t order_step = 0; // Order: front, forward, backward, back
    float opacity = 1.0f;        // Opacity
};

// A setting of the stamp tool, passed on unread: its text, or one of its
// small values (such as the date style 0 to 4 of the date menu).
struct StampSetting {
    std::uint8_t kind = 0;
    std::string text{};
    std::uint8_t value = 0;
};

// The variants of a tool command, each with its payload.
namespace tool_command_kinds {

struct Restyle {
    annotate::AnnotationToolStyle style{};
};
struct SetRedactionText {
    std::string text{};
};
struct SetToolStyle {
    annotate::AnnotationToolStyle style{};
    std::uint8_t tool = 0;
};
struct SetDefaultRedactionText {
    std::string text{};
};
struct SetMeasureScale {
    annotate::MeasureScale scale{};
};
struct Annotation {
    annotate::AnnotationOp op{};
};
struct StripAction {
    std::uint8_t kind = 0;
};
struct RotateImageRight {};
struct ToggleImageCrop {};
struct Stamp {
    StampSetting setting{};
};
struct Crop {
    CropCommand command{};
};
struct Image {
    ImageCommand command{};
};
struct Catalog {
    catalogue::CatalogCommand command{};
};
struct SwitchTypingTarget {
    bool to_comment = false;
};

} // namespace tool_command_kinds

struct ToolCommand {
    using Restyle = tool_command_kinds::Restyle;
    using SetRedactionText = tool_command_kinds::SetRedactionText;
    using SetToolStyle = tool_command_kinds::SetToolStyle;
    using SetDefaultRedactionText = tool_command_kinds::SetDefaultRedactionText;
    using SetMeasureScale = tool_command_kinds::SetMeasureScale;
    using Annotation = tool_command_kinds::Annotation;
    using StripAction = tool_command_kinds::StripAction;
    using RotateImageRight = tool_command_kinds::RotateImageRight;
    using ToggleImageCrop = tool_command_kinds::ToggleImageCrop;
    using Stamp = tool_command_kinds::Stamp;
    using Crop = tool_command_kinds::Crop;
    using Image = tool_command_kinds::Image;
    using Catalog = tool_command_kinds::Catalog;
    using SwitchTypingTarget = tool_command_kinds::SwitchTypingTarget;

    std::variant<
        Restyle,
        SetRedactionText,
        SetToolStyle,
        SetDefaultRedactionText,
        SetMeasureScale,
        Annotation,
        StripAction,
        RotateImageRight,
        ToggleImageCrop,
        Stamp,
        Crop,
        Image,
        Catalog,
        SwitchTypingTarget>
        value{};
};

using ToolCommands = std::vector<ToolCommand>;

} // namespace quorvane::app::app
