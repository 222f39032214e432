// A form field's value as the form services hand it around.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quorvane::core::forms {

struct NoFieldValue {
    friend bool operator==(const NoFieldValue&, const NoFieldValue&) = default;
};
// A text field's text.
struct FieldText {
    std::string text{};
    friend bool operator==(const FieldText&, const FieldText&) = default;
};
// A check box: 1 checked, 0 not.
struct FieldCheck {
    std::uint8_t on = 0;
    friend bool operator==(const FieldCheck&, const FieldCheck&) = default;
};
// A radio field: the name of the selected state, none when nothing is.
struct FieldChoice {
    std::optional<std::string> state{};
    friend bool operator==(const FieldChoice&, const FieldChoice&) = default;
};
// A choice field's selected texts.
struct FieldTexts {
    std::vector<std::string> texts{};
    friend bool operator==(const FieldTexts&, const FieldTexts&) = default;
};

using FormFieldValue = std::variant<NoFieldValue, FieldText, FieldCheck, FieldChoice, FieldTexts>;

} // namespace quorvane::core::forms
