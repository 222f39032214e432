#include "core/src/forms/default_appearance.hpp"

#include "core/src/pdf/lexer.hpp"
#include "core/src/pdf/text_string.hpp"

#include <cmath>
#include <cstdint>
#include <span>

namespace quorvane::core::forms {

DefaultAppearance parse_default_appearance(std::string_view text) {
    DefaultAppearance result;
    std::vector<float> numbers;
    std::optional<std::string> pending_name;
    pdf::Lexer lexer(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    for (;;) {
        auto token = lexer.next();
        if (!token || token->kind == pdf::TokenKind::End) {
            break;
        }
        switch (token->kind) {
        case pdf::TokenKind::Integer:
            numbers.push_back(static_cast<float>(token->integer));
            break;
        case pdf::TokenKind::Real:
            numbers.push_back(token->real);
            break;
        case pdf::TokenKind::Name:
            numbers.clear();
            // Decoding behind a UTF-8 mark replaces invalid sequences by U+FFFD.
            pending_name = pdf::decode_text_string("\xEF\xBB\xBF" + token->text);
            break;
        case pdf::TokenKind::Keyword: {
            const std::string& op = token->text;
            if (op == "Tf") {
                if (pending_name && !pending_name->empty() && !numbers.empty()) {
                    const float size = numbers.back();
                    result.font = *pending_name;
                    result.size = size > 0.0F ? size : 0.0F; // NaN compares false
                }
                pending_name.reset();
            } else if (op == "g" || op == "rg" || op == "k") {
                const std::size_t needed = op == "g" ? 1 : op == "rg" ? 3 : 4;
                if (numbers.size() >= needed) {
                    result.colour = std::vector<float>(
                        numbers.end() - static_cast<std::ptrdiff_t>(needed), numbers.end());
                }
            }
            numbers.clear();
            break;
        }
        default:
            numbers.clear();
            break;
        }
    }
    return result;
}

} // namespace quorvane::core::forms
