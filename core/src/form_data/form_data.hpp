// The values of a form's fields as the data exchange formats carry them: an
// ordered list of entries, one per field full name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane::core::form_data {

struct TextValue {
    std::string text{};
    friend bool operator==(const TextValue&, const TextValue&) = default;
};
struct BoolValue {
    std::uint8_t value = 0; // 0 or 1
    friend bool operator==(const BoolValue&, const BoolValue&) = default;
};
// A state named by a PDF name; absent is the off state.
struct StateValue {
    std::optional<std::string> name{};
    friend bool operator==(const StateValue&, const StateValue&) = default;
};
struct ListValue {
    std::vector<std::string> items{};
    friend bool operator==(const ListValue&, const ListValue&) = default;
};

// Tags 0 to 3, in this order.
using FormDataValue = std::variant<TextValue, BoolValue, StateValue, ListValue>;

struct FormDataEntry {
    std::string name{}; // the field's full name
    FormDataValue value{};
    friend bool operator==(const FormDataEntry&, const FormDataEntry&) = default;
};

// Names are unique; the order is the order in which names were first met.
struct FormDataRecord {
    std::vector<FormDataEntry> entries{};
    friend bool operator==(const FormDataRecord&, const FormDataRecord&) = default;
};

// Replaces the value of the entry whose name has the same bytes, keeping its
// place; else appends a new entry.
void form_data_set_entry(FormDataRecord& record, std::string_view name, FormDataValue value);

// The value as text, for formats that carry only text: the text; the state's
// name or "Off"; "Yes" or "Off"; the items joined with "; ".
std::string form_data_value_text(const FormDataValue& value);

} // namespace quorvane::core::form_data
