#include "app/src/app/form_filling/field_labels.hpp"

#include "app/src/i18n/translate.hpp"

#include <algorithm>

namespace quorvane::app::app::form_filling {

std::string field_display_label(const core::forms::FormFieldInfo& field, std::size_t widget) {
    std::string label = core::forms::text_is_blank(field.tooltip) ? field.full_name : field.tooltip;
    if (widget < field.widgets.size() && field.kind == core::forms::radio_field_kind &&
        field.widgets[widget].on_state) {
        label = i18n::tr_args("form-radio-option", {{"name", label}, {"option", *field.widgets[widget].on_state}});
    }
    if (field.required) {
        label = i18n::tr_args("form-required-label", {{"name", label}});
    }
    return label;
}

std::string field_toast_label(
    const core::forms::FormFieldInfo& field,
    std::size_t widget,
    const std::map<std::string, std::string>& button_captions) {
    if (core::forms::text_is_blank(field.tooltip)) {
        if (const auto caption = button_captions.find(field.full_name); caption != button_captions.end()) {
            return caption->second;
        }
    }
    return field_display_label(field, widget);
}

std::string field_display_name(const FormFillingState& state, std::string_view full_name) {
    const auto found = std::ranges::find(*state.fields, full_name, &core::forms::FormFieldInfo::full_name);
    if (found == state.fields->end()) {
        return std::string(full_name);
    }
    return field_toast_label(*found, 0, state.button_captions);
}

} // namespace quorvane::app::app::form_filling
