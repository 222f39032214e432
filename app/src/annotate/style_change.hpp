// Style changes asked for by a command (width, opacity, font size, colours or
// font of the selected annotation, or of an annotation tool).
#pragma once

#include "app/src/annotate/annotation_op.hpp"

#include <map>
#include <optional>
#include <vector>

namespace quorvane::app::annotate {

// 0: a tool alone is concerned; 1: an annotation is selected; 2: neither.
struct SelectionStyle {
    std::uint8_t kind = 2;
    std::uint64_t page = 0;
    std::string annotation{};
    std::uint8_t tool = 0;
    AnnotationStyle style{};
};

// The annotation inspector's state: a marker of the selection it last read
// (none makes it read the selection afresh) and the style it shows.
struct AnnotationInspectorState {
    std::optional<std::pair<std::uint64_t, std::string>> selection_marker{};
    std::optional<AnnotationStyle> cached_style{};
};

using ToolStyles = std::map<std::uint8_t, AnnotationStyle>;

// Remembers `requested` for the tool and returns the operations of the
// change: the tool-style operation and, for a selected annotation, the
// operation that modifies the attributes that differ; the inspector keeps
// the new style as its cached style.
// Reduced for now: the per-page annotation lists are not read (the selected
// annotation is named by `current`).
std::vector<AnnotationOp> build_annotation_style_edit(
    AnnotationInspectorState& inspector,
    const SelectionStyle& current,
    const AnnotationStyle& requested,
    ToolStyles& tool_styles);

// Brings `requested` into its allowed ranges (in place); an empty list when
// it then equals the current style; otherwise the operations of the change,
// after making the inspector read the selection afresh.
std::vector<AnnotationOp> annotation_style_change_ops(
    AnnotationInspectorState& inspector,
    const SelectionStyle& current,
    AnnotationStyle& requested,
    ToolStyles& tool_styles);

// Hands the first queued operation of the tab to its executor, when
// `may_dispatch` holds and no request of the tab is in flight.
void dispatch_next_annotation_op(
    TabAnnotationState& state,
    const std::shared_ptr<core::document::OpenDocument>& document,
    bool may_dispatch);

} // namespace quorvane::app::annotate
