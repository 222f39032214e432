// The names under which a form field is shown to the user: in toasts and in
// the lists of the form-filling view.
#pragma once

#include "app/src/app/form_filling/filling_state.hpp"
#include "core/src/forms/field_info.hpp"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace quorvane::app::app::form_filling {

// The tooltip unless blank (then the full name); a radio option's widget
// adds its option ("form-radio-option"); a required field is marked
// ("form-required-label").
[[nodiscard]] std::string field_display_label(const core::forms::FormFieldInfo& field, std::size_t widget);

// A field without a tooltip whose caption is known is named by its caption
// alone; otherwise field_display_label.
[[nodiscard]] std::string field_toast_label(
    const core::forms::FormFieldInfo& field,
    std::size_t widget,
    const std::map<std::string, std::string>& button_captions);

// The toast label of the field's first widget, found in the state's field
// list; the full name itself for a field the list does not hold.
[[nodiscard]] std::string field_display_name(const FormFillingState& state, std::string_view full_name);

} // namespace quorvane::app::app::form_filling
