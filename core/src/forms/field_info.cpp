#include "core/src/forms/field_info.hpp"

#include <algorithm>

namespace quorvane::core::forms {

namespace {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f ||
           c == 0x3000;
}

// The next code point of UTF-8 `text` at `i`; a malformed byte counts as a
// code point of its own that is not white space.
char32_t next_code_point(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xfffd;
    }
    char32_t c = length == 1 ? lead : lead & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) {
            ++i;
            return 0xfffd;
        }
        c = (c << 6) | (byte(i + k) & 0x3f);
    }
    i += length;
    return c;
}

} // namespace

bool text_is_blank(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (!is_white_space(next_code_point(text, i))) {
            return false;
        }
    }
    return true;
}

std::string trim_white_space(std::string_view text) {
    std::size_t first = text.size();
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        if (!is_white_space(next_code_point(text, i))) {
            first = std::min(first, at);
            end = i;
        }
    }
    return first < end ? std::string(text.substr(first, end - first)) : std::string();
}

bool field_value_is_empty(const FormFieldValue& value) {
    if (std::holds_alternative<NoFieldValue>(value)) {
        return true;
    }
    if (const auto* text = std::get_if<FieldText>(&value)) {
        return text_is_blank(text->text);
    }
    if (const auto* check = std::get_if<FieldCheck>(&value)) {
        return check->on == 0;
    }
    if (const auto* choice = std::get_if<FieldChoice>(&value)) {
        return !choice->state.has_value();
    }
    const auto& texts = std::get<FieldTexts>(value).texts;
    return std::all_of(texts.begin(), texts.end(), [](const std::string& t) { return text_is_blank(t); });
}

} // namespace quorvane::core::forms
