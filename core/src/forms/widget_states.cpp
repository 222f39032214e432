#include "core/src/forms/widget_states.hpp"

namespace quorvane::core::forms {

std::vector<std::string>
field_widget_on_states(const pdf::Document& document, const pdf::Dictionary& widget) {
    std::vector<std::string> states;
    const pdf::Object* ap = widget.get("AP");
    if (ap == nullptr) {
        return states;
    }
    auto ap_resolved = document.dereference(*ap);
    if (!ap_resolved) {
        return states;
    }
    auto ap_dict = ap_resolved->object->as_dict();
    if (!ap_dict) {
        return states;
    }
    const pdf::Object* normal = (*ap_dict)->get("N");
    if (normal == nullptr) {
        return states;
    }
    auto normal_resolved = document.dereference(*normal);
    if (!normal_resolved) {
        return states;
    }
    auto normal_dict = normal_resolved->object->as_dict();
    if (!normal_dict) {
        return states;
    }
    for (const auto& [key, value] : **normal_dict) {
        if (key != "Off") {
            states.push_back(key);
        }
    }
    return states;
}

std::optional<std::string> name_entry_unless_off(
    const pdf::Document& document, const pdf::Dictionary& dict, std::string_view key) {
    const pdf::Object* value = dict.get(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    auto resolved = document.dereference(*value);
    if (!resolved || resolved->object == nullptr) {
        return std::nullopt;
    }
    auto name = resolved->object->as_name();
    if (!name || *name == "Off") {
        return std::nullopt;
    }
    return std::string(*name);
}

} // namespace quorvane::core::forms
