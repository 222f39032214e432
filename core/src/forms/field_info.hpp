// What the window knows of one form field of a document: its full name,
// kind, flags, value and widgets. Kinds 0 to 6 hold a value; 7 is a push
// button and 8 a signature.
#pragma once

#include "core/src/forms/field_value.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::forms {

inline constexpr std::uint8_t last_value_field_kind = 6;
inline constexpr std::uint8_t signature_field_kind = 8;

struct FieldWidgetInfo {
    std::uint64_t page = 0;
    std::array<float, 4> rect{};
    // Hidden or NoView: the widget is not shown.
    bool hidden = false;
};

struct FormFieldInfo {
    std::string full_name{};
    std::uint8_t kind = 0;
    bool required = false;
    bool read_only = false;
    FormFieldValue value{};
    std::vector<FieldWidgetInfo> widgets{};
};

// No value; a text blank after trimming Unicode white space; an unchecked
// check state; no chosen option; a list whose texts are all blank.
[[nodiscard]] bool field_value_is_empty(const FormFieldValue& value);

// `text` holds nothing but Unicode white space (or nothing at all).
[[nodiscard]] bool text_is_blank(std::string_view text);

} // namespace quorvane::core::forms
