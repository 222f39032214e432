// The content streams of widget appearances that need no font: the marks of
// check boxes and radio buttons, on and off, drawn as vector paths.
#pragma once

#include "core/src/form_write/appearance_records.hpp"

#include <span>
#include <string>

namespace quorvane::core::form_write {

// "q", the background and border (round for a radio dot: a filled circle
// and a stroked circle, whatever the border style), the mark in `colour`
// when `on`, "Q". The mark's size is 60 % of the box's smaller side less the
// inset border on both sides.
std::string build_check_mark_content(
    const WidgetAppearanceTraits& traits,
    CheckMarkStyle style,
    std::span<const float> colour,
    bool on,
    bool round);

// The border width that insets the content: the border width when a border
// colour is given (even without components), else 0; doubled for beveled
// and inset borders.
float inset_border_width(const WidgetAppearanceTraits& traits);

} // namespace quorvane::core::form_write
