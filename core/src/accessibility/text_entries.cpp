#include "core/src/accessibility/text_entries.hpp"

#include "core/src/pdf/text_string.hpp"
#include "core/src/support/utf8.hpp"

namespace quorvane::core::accessibility {

void set_text_string_entry(
    pdf::Dictionary& dictionary, std::string_view key, const std::optional<std::string>& text) {
    const std::string_view trimmed =
        text ? support::trim_unicode_white_space(*text) : std::string_view{};
    if (trimmed.empty()) {
        dictionary.remove(key);
        return;
    }
    dictionary.set(
        std::string(key),
        pdf::Object{pdf::String{pdf::encode_text_string(trimmed), pdf::StringFormat::Literal}});
}

} // namespace quorvane::core::accessibility
