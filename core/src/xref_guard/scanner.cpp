#include "core/src/xref_guard/scanner.hpp"

#include "core/src/pdf/syntax.hpp"

#include <algorithm>

namespace quorvane::core::xref_guard {

bool is_white_space(std::uint8_t byte) {
    return byte == 0xFF || pdf::is_pdf_whitespace(byte);
}

bool is_delimiter(std::uint8_t byte) {
    return pdf::is_pdf_delimiter(byte);
}

std::size_t skip_white_space_and_comments(Bytes data, std::size_t pos) {
    return pdf::skip_pdf_whitespace(pdf::as_text(data), pos, [](char c) {
        return is_white_space(static_cast<std::uint8_t>(c));
    });
}

std::optional<Token> next_pdf_token(Bytes data, std::size_t pos) {
    const std::size_t start = skip_white_space_and_comments(data, pos);
    if (start >= data.size()) {
        return std::nullopt;
    }
    if (is_delimiter(data[start])) {
        return Token{start, start + 1};
    }
    std::size_t end = start;
    while (end < data.size() && !is_white_space(data[end]) && !is_delimiter(data[end])) {
        ++end;
    }
    return Token{start, end};
}

std::string_view token_text(Bytes data, Token token) {
    return pdf::as_text(data).substr(token.start, token.end - token.start);
}

bool is_numeric_token(std::string_view token) {
    return !token.empty() && pdf::numeric_run_end(token, 0) == token.size();
}

bool is_all_digits(std::string_view token) {
    return !token.empty() && std::all_of(token.begin(), token.end(), pdf::is_pdf_digit);
}

std::uint32_t lenient_u32(std::string_view token) {
    bool negative = false;
    std::size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    constexpr std::uint64_t cap = std::uint64_t{1} << 33; // beyond every 32-bit magnitude
    std::uint64_t magnitude = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        magnitude = std::min(cap, magnitude * 10 + static_cast<std::uint64_t>(token[i] - '0'));
    }
    if (!negative) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(magnitude, 0xFFFFFFFFULL));
    }
    if (magnitude > (std::uint64_t{1} << 31)) {
        return 0; // below the smallest signed 32-bit value
    }
    return static_cast<std::uint32_t>((std::uint64_t{1} << 32) - magnitude);
}

std::optional<std::uint32_t> parse_u32(std::string_view digits) {
    if (!is_all_digits(digits)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > 0xFFFFFFFFULL) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

std::size_t find_bytes(Bytes data, std::string_view needle, std::size_t from) {
    const std::string_view haystack = pdf::as_text(data);
    if (from > haystack.size()) {
        return npos;
    }
    const std::size_t at = haystack.find(needle, from);
    return at == std::string_view::npos ? npos : at;
}

std::size_t rfind_bytes(Bytes data, std::string_view needle) {
    const std::string_view haystack = pdf::as_text(data);
    const std::size_t at = haystack.rfind(needle);
    return at == std::string_view::npos ? npos : at;
}

bool contains_within(Bytes data, std::string_view needle) {
    return find_bytes(data, needle) != npos;
}

} // namespace quorvane::core::xref_guard
