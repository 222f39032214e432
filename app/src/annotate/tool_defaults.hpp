// What the annotation tools remember between uses on a tab: the default
// style of each tool, the overlay text new redaction marks get, the scale of
// the measuring tools, and the annotation selected on the page with what a
// command needs to know of it. A style change of a tool or of the selected
// annotation is computed here into the operations the tab submits.
#pragma once

#include "app/src/annotate/annotation_op.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::annotate {

// The style an annotation tool draws with.
using AnnotationToolStyle = AnnotationStyle;

inline constexpr std::size_t tool_style_slot_count = 15;
inline constexpr std::uint8_t redaction_tool_kind = 13;

// The default-style slot of a tool kind: kinds 1 to 14 their own number,
// except the callout (6) which shares the free text's slot 5; kind 0 and
// kinds above 14 slot 0.
std::size_t tool_style_slot(std::uint8_t tool_kind);

// The selected annotation as its page's annotation list read it.
struct SelectedAnnotation {
    std::uint64_t page = 0;
    std::string id{};
    // The annotation tool that draws this kind of annotation; none for a
    // kind no tool makes.
    std::optional<std::uint8_t> tool{};
    AnnotationToolStyle style{};
    // A redaction mark: its overlay text, its zones (none: its rectangle
    // stands for them) and, when already known, whether they are more than
    // one axis-aligned rectangle.
    bool redaction_mark = false;
    std::string overlay_text{};
    std::vector<Quad> quads{};
    std::array<float, 4> rect{}; // x0, y0, x1, y1
    std::optional<bool> multi_zone{};
    // A measurement: its scale.
    std::optional<MeasureScale> measure_scale{};
};

struct AnnotationToolDefaults {
    std::array<AnnotationToolStyle, tool_style_slot_count> styles{};
    std::string redaction_overlay_text{};
    MeasureScale measure_scale{};
    std::optional<SelectedAnnotation> selected{};
};

// Line width into 0..12, opacity into 0.1..1, font size into 6..72; a value
// that is not finite becomes 1, 1 and 14.
void bring_style_into_range(AnnotationToolStyle& style);

// Exact equality of every attribute (a NaN never equals).
bool annotation_styles_equal(const AnnotationToolStyle& a, const AnnotationToolStyle& b);

// The attributes of `to` that differ from `from`.
StyleChange style_differences(const AnnotationToolStyle& from, const AnnotationToolStyle& to);

// The operation that only tells a tool's default changed.
AnnotationOp style_notice();

// The tool and current style of the single selected annotation; none
// without one, or when no tool makes its kind.
struct ToolStyleOfSelection {
    std::uint8_t tool = 0;
    AnnotationToolStyle style{};
};
std::optional<ToolStyleOfSelection> annotation_tool_style_for_selection(const AnnotationToolDefaults& tools);

// A restyle of `tool` from `current` to `requested`: `requested` is first
// brought into range (line width 0..12, opacity 0.1..1, font size 6..72; a
// value that is not finite becomes 1, 1 and 14). Nothing when it then equals
// `current`. Otherwise the tool's default slot takes the new style (not for
// the redaction tool), and the operations are, in this order, the style
// notice when the slot changed and, when `annotation` names one, the edit of
// that annotation's differing attributes.
struct RestyleTarget {
    std::uint8_t tool = 0;
    AnnotationToolStyle current{};
    std::optional<std::pair<std::uint64_t, std::string>> annotation{}; // page, id
};
std::vector<AnnotationOp> annotation_restyle_ops(
    AnnotationToolDefaults& tools, const RestyleTarget& target, AnnotationToolStyle requested);

// Whether the zones are more than one axis-aligned rectangle: false for a
// single quadrilateral whose corners lie on its bounding box within 1/10,000
// of its larger side (at least 0.01).
bool zones_exceed_one_rectangle(const std::vector<Quad>& quads);

// The four corners of a rectangle as a zone.
Quad rectangle_zone(const std::array<float, 4>& rect);

} // namespace quorvane::app::annotate
