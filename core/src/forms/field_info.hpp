// What the window knows of one form field of a document: its full name,
// kind, flags, value and widgets. Kinds 0 to 6 hold a value; 7 is a push
// button and 8 a signature.
#pragma once

#include "core/src/forms/field_value.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::forms {

// FormFieldKind: 0 text, 1 multiline, 2 password, 3 check box, 4 radio
// button, 5 drop-down list, 6 list box, 7 push button, 8 signature.
inline constexpr std::uint8_t text_field_kind = 0;
inline constexpr std::uint8_t multiline_field_kind = 1;
inline constexpr std::uint8_t password_field_kind = 2;
inline constexpr std::uint8_t checkbox_field_kind = 3;
inline constexpr std::uint8_t radio_field_kind = 4;
inline constexpr std::uint8_t dropdown_field_kind = 5;
inline constexpr std::uint8_t listbox_field_kind = 6;
inline constexpr std::uint8_t push_button_field_kind = 7;
inline constexpr std::uint8_t last_value_field_kind = 6;
inline constexpr std::uint8_t signature_field_kind = 8;

struct FieldWidgetInfo {
    std::uint64_t page = 0;
    std::array<float, 4> rect{};
    // Hidden or NoView: the widget is not shown.
    bool hidden = false;
    // Not printed (its Print flag is clear).
    bool no_print = false;
    // The export value its option gives the field: the on state of a check
    // box or radio button; none for the other kinds.
    std::optional<std::string> on_state{};
};

struct FormFieldInfo {
    std::string full_name{};
    std::uint8_t kind = 0;
    bool required = false;
    bool read_only = false;
    FormFieldValue value{};
    std::vector<FieldWidgetInfo> widgets{};
    // The alternate name (/TU) the user reads as the field's description.
    std::string tooltip{};
    FormFieldValue default_value{};
};

// No value; a text blank after trimming Unicode white space; an unchecked
// check state; no chosen option; a list whose texts are all blank.
[[nodiscard]] bool field_value_is_empty(const FormFieldValue& value);

// The same test under the name the form services give it.
[[nodiscard]] inline bool form_field_value_is_empty(const FormFieldValue& value) {
    return field_value_is_empty(value);
}

// `text` holds nothing but Unicode white space (or nothing at all).
[[nodiscard]] bool text_is_blank(std::string_view text);

} // namespace quorvane::core::forms
