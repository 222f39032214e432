// Aligning, spacing and sizing the widgets selected in the form designer:
// the new rectangles are computed from the selection and the tab's field
// list and applied together as one move of the widgets (one undo step).
#pragma once

#include "app/src/app/field_design/field_design_command.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::field_design {

// A selected widget found in the field list, with its rectangle as listed.
struct ResolvedWidget {
    FieldWidgetRef widget{};
    FieldRect rect{};
};

// The entries of `selection` that name a listed field (the first of that
// name) and one of its widgets, in selection order, with their rectangles.
[[nodiscard]] std::vector<ResolvedWidget> resolve_field_selection(
    std::span<const FieldWidgetRef> selection, std::span<const core::forms::FormFieldInfo> fields);

// Alignment modes against the first resolved widget (the reference):
// 0 left edges, 1 right edges, 2 top edges, 3 bottom edges, 4 centres on
// the vertical axis, 5 centres on the horizontal axis, 6 same width, 7 same
// height. Every widget keeps its own size (modes 0 to 5) or its position
// (6, 7); the reference is part of the result. Another mode leaves the
// rectangles as they are.
[[nodiscard]] std::vector<FieldWidgetMove> aligned_widget_moves(std::span<const ResolvedWidget> widgets, std::uint8_t mode);

// The widgets spaced evenly along axis 0 (horizontal) or 1 (vertical): the
// outer two stay; fewer than three move nothing.
[[nodiscard]] std::vector<FieldWidgetMove> distributed_widget_moves(std::span<const ResolvedWidget> widgets, std::uint8_t axis);

// Every widget keeps its first corner and takes the reference's width and
// height.
[[nodiscard]] std::vector<FieldWidgetMove> same_size_widget_moves(std::span<const ResolvedWidget> widgets);

// The alignment mode of the objects command's alignment choice (left,
// centre, right, top, middle, bottom); none past them.
[[nodiscard]] std::optional<std::uint8_t> alignment_mode_of_choice(std::uint8_t choice);

// The objects command while the designer is active: kind 6 aligns (the
// choice as above), 7 distributes (axis = choice & 1), 8 sizes (choice 0
// same width, 1 same height, any other both). Other kinds do nothing.
void arrange_form_fields(App& app, std::uint8_t kind, std::uint8_t choice);

// Aligns the selected widgets by `mode` (see aligned_widget_moves); with no
// resolved widget an empty move is sent.
void align_form_fields(App& app, std::uint8_t mode);

} // namespace quorvane::app::app::field_design
