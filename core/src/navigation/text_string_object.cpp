#include "core/src/navigation/text_string_object.hpp"

#include "core/src/support/utf8.hpp"

#include <algorithm>

namespace quorvane::core::navigation {

std::string utf16be_text_string(std::string_view utf8) {
    std::string out("\xFE\xFF", 2);
    for (std::size_t at = 0; at < utf8.size();) {
        support::append_utf16be(out, support::next_code_point(utf8, at));
    }
    return out;
}

pdf::String pdf_text_string_object(std::string_view utf8) {
    const bool printable = std::ranges::all_of(utf8, [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 32 && b <= 126;
    });
    return pdf::String{
        printable ? std::string(utf8) : utf16be_text_string(utf8), pdf::StringFormat::Literal};
}

} // namespace quorvane::core::navigation
