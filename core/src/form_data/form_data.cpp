#include "core/src/form_data/form_data.hpp"

#include <algorithm>
#include <utility>

namespace quorvane::core::form_data {

void form_data_set_entry(FormDataRecord& record, std::string_view name, FormDataValue value) {
    const auto found =
        std::find_if(record.entries.begin(), record.entries.end(), [&](const FormDataEntry& e) {
            return e.name == name;
        });
    if (found != record.entries.end()) {
        found->value = std::move(value);
        return;
    }
    record.entries.push_back(FormDataEntry{std::string(name), std::move(value)});
}

std::string form_data_value_text(const FormDataValue& value) {
    if (const auto* text = std::get_if<TextValue>(&value)) {
        return text->text;
    }
    if (const auto* flag = std::get_if<BoolValue>(&value)) {
        return flag->value != 0 ? "Yes" : "Off";
    }
    if (const auto* state = std::get_if<StateValue>(&value)) {
        return state->name.value_or("Off");
    }
    const std::vector<std::string>& items = std::get<ListValue>(value).items;
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            joined += "; ";
        }
        joined += items[i];
    }
    return joined;
}

} // namespace quorvane::core::form_data
