#include "core/src/pdf/lexer.hpp"

#include <fmt/format.h>

#include <charconv>

namespace quorvane::core::pdf {

ObjectError parse_error_at(std::string_view what, std::size_t offset) {
    return ObjectError::parse(fmt::format("{} at offset {}", what, offset));
}

Lexer::Lexer(std::span<const std::uint8_t> input, std::size_t pos) noexcept
    : input_(input)
    , pos_(pos < input.size() ? pos : input.size()) {}

void Lexer::seek(std::size_t pos) noexcept {
    pos_ = pos < input_.size() ? pos : input_.size();
}

void Lexer::skip_whitespace() noexcept {
    pos_ = skip_pdf_whitespace(as_text(input_), pos_);
}

std::expected<Token, ObjectError> Lexer::peek() {
    const std::size_t saved = pos_;
    auto t = next();
    pos_ = saved;
    return t;
}

std::expected<Token, ObjectError> Lexer::next() {
    skip_whitespace();
    const std::size_t start = pos_;
    if (pos_ >= input_.size()) {
        return Token{.kind = TokenKind::End, .offset = start};
    }
    const std::uint8_t c = input_[pos_];
    switch (c) {
    case '[':
        ++pos_;
        return Token{.kind = TokenKind::ArrayOpen, .offset = start};
    case ']':
        ++pos_;
        return Token{.kind = TokenKind::ArrayClose, .offset = start};
    case '(':
        return literal_string(start);
    case '/':
        return name(start);
    case '<':
        if (pos_ + 1 < input_.size() && input_[pos_ + 1] == '<') {
            pos_ += 2;
            return Token{.kind = TokenKind::DictOpen, .offset = start};
        }
        return hex_string(start);
    case '>':
        if (pos_ + 1 < input_.size() && input_[pos_ + 1] == '>') {
            pos_ += 2;
            return Token{.kind = TokenKind::DictClose, .offset = start};
        }
        ++pos_;
        return std::unexpected(parse_error_at("unexpected '>'", start));
    case ')':
    case '{':
    case '}':
        ++pos_;
        return std::unexpected(parse_error_at(fmt::format("unexpected '{}'", static_cast<char>(c)), start));
    default:
        return word(start);
    }
}

std::expected<Token, ObjectError> Lexer::literal_string(std::size_t start) {
    ReadBytes string = read_pdf_literal_string(as_text(input_), pos_ + 1, LineEnds::AsLineFeed);
    pos_ = string.end;
    if (!string.closed) {
        return std::unexpected(parse_error_at("unterminated literal string", start));
    }
    return Token{
        .kind = TokenKind::LiteralString, .text = std::move(string.bytes), .offset = start};
}

std::expected<Token, ObjectError> Lexer::hex_string(std::size_t start) {
    ReadBytes string = read_pdf_hex_string(as_text(input_), pos_ + 1, HexJunk::Stop);
    pos_ = string.end;
    if (string.bad_digit != std::string_view::npos) {
        return std::unexpected(
            parse_error_at("invalid character in hexadecimal string", string.bad_digit));
    }
    if (!string.closed) {
        return std::unexpected(parse_error_at("unterminated hexadecimal string", start));
    }
    return Token{.kind = TokenKind::HexString, .text = std::move(string.bytes), .offset = start};
}

Token Lexer::name(std::size_t start) {
    ReadBytes name = read_pdf_name(as_text(input_), pos_ + 1);
    pos_ = name.end;
    return Token{.kind = TokenKind::Name, .text = std::move(name.bytes), .offset = start};
}

Token Lexer::word(std::size_t start) {
    pos_ = regular_run_end(as_text(input_), pos_);
    if (pos_ == start) {
        // Cannot happen for a non-delimiter, non-whitespace byte; kept so the
        // lexer always advances.
        ++pos_;
    }
    const auto bytes = input_.subspan(start, pos_ - start);
    std::string text(bytes.begin(), bytes.end());
    if (!is_pdf_number_text(text)) {
        return Token{.kind = TokenKind::Keyword, .text = std::move(text), .offset = start};
    }
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    if (digits.find('.') == std::string_view::npos) {
        std::int64_t value = 0;
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (r.ec == std::errc{} && r.ptr == digits.data() + digits.size()) {
            return Token{.kind = TokenKind::Integer, .text = std::move(text), .integer = value, .offset = start};
        }
        // Too large for 64 bits: read as a real, as other readers do.
    }
    float real = 0.0f;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), real);
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow saturates; underflow (only zeros before the point) is 0.
        const std::string_view whole = digits.substr(0, digits.find('.'));
        const bool big = whole.find_first_not_of("+-0") != std::string_view::npos;
        const bool negative = digits.front() == '-';
        real = !big ? 0.0f : (negative ? -3.4028235e38f : 3.4028235e38f);
    }
    return Token{.kind = TokenKind::Real, .text = std::move(text), .real = real, .offset = start};
}

} // namespace quorvane::core::pdf
