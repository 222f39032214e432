#include "core/src/pdf/lexer.hpp"

#include <fmt/format.h>

#include <charconv>
#include <optional>

namespace quorvane::core::pdf {

namespace {

std::optional<int> hex_value(std::uint8_t c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

bool is_digit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

// A number is [+-]? digits with at most one '.', and at least one digit.
// Anything else made of regular characters is a keyword.
bool looks_numeric(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    bool digit = false;
    bool dot = false;
    for (; i < s.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(s[i]);
        if (is_digit(c)) {
            digit = true;
        } else if (c == '.' && !dot) {
            dot = true;
        } else {
            return false;
        }
    }
    return digit;
}

} // namespace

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
    while (pos_ < input_.size()) {
        const std::uint8_t c = input_[pos_];
        if (is_pdf_whitespace(c)) {
            ++pos_;
        } else if (c == '%') {
            while (pos_ < input_.size() && input_[pos_] != '\n' && input_[pos_] != '\r') {
                ++pos_;
            }
        } else {
            return;
        }
    }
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
    ++pos_; // '('
    std::string out;
    std::size_t depth = 1;
    while (pos_ < input_.size()) {
        const std::uint8_t c = input_[pos_++];
        if (c == '(') {
            ++depth;
            out.push_back('(');
        } else if (c == ')') {
            if (--depth == 0) {
                return Token{.kind = TokenKind::LiteralString, .text = std::move(out), .offset = start};
            }
            out.push_back(')');
        } else if (c == '\r') {
            // An unescaped end of line in a string reads as a single LF.
            if (pos_ < input_.size() && input_[pos_] == '\n') {
                ++pos_;
            }
            out.push_back('\n');
        } else if (c != '\\') {
            out.push_back(static_cast<char>(c));
        } else if (pos_ < input_.size()) {
            const std::uint8_t e = input_[pos_++];
            switch (e) {
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case '\r':
                // Backslash + end of line: a line continuation, no byte.
                if (pos_ < input_.size() && input_[pos_] == '\n') {
                    ++pos_;
                }
                break;
            case '\n':
                break;
            default:
                if (e >= '0' && e <= '7') {
                    unsigned value = static_cast<unsigned>(e - '0');
                    for (int n = 1; n < 3 && pos_ < input_.size() && input_[pos_] >= '0' &&
                                    input_[pos_] <= '7';
                         ++n) {
                        value = value * 8 + static_cast<unsigned>(input_[pos_++] - '0');
                    }
                    out.push_back(static_cast<char>(value & 0xFF)); // high-order overflow ignored
                } else {
                    // "\(", "\)", "\\" and an unknown escape: the byte itself.
                    out.push_back(static_cast<char>(e));
                }
            }
        }
    }
    return std::unexpected(parse_error_at("unterminated literal string", start));
}

std::expected<Token, ObjectError> Lexer::hex_string(std::size_t start) {
    ++pos_; // '<'
    std::string out;
    int high = -1;
    while (pos_ < input_.size()) {
        const std::uint8_t c = input_[pos_++];
        if (c == '>') {
            if (high >= 0) {
                out.push_back(static_cast<char>(high << 4)); // odd count: last digit padded with 0
            }
            return Token{.kind = TokenKind::HexString, .text = std::move(out), .offset = start};
        }
        if (is_pdf_whitespace(c)) {
            continue;
        }
        const auto v = hex_value(c);
        if (!v) {
            return std::unexpected(parse_error_at("invalid character in hexadecimal string", pos_ - 1));
        }
        if (high < 0) {
            high = *v;
        } else {
            out.push_back(static_cast<char>((high << 4) | *v));
            high = -1;
        }
    }
    return std::unexpected(parse_error_at("unterminated hexadecimal string", start));
}

Token Lexer::name(std::size_t start) {
    ++pos_; // '/'
    std::string out;
    while (pos_ < input_.size() && is_pdf_regular(input_[pos_])) {
        const std::uint8_t c = input_[pos_];
        if (c == '#' && pos_ + 2 < input_.size()) {
            const auto hi = hex_value(input_[pos_ + 1]);
            const auto lo = hex_value(input_[pos_ + 2]);
            if (hi && lo) {
                out.push_back(static_cast<char>((*hi << 4) | *lo));
                pos_ += 3;
                continue;
            }
        }
        // A '#' not followed by two hexadecimal digits stands for itself.
        out.push_back(static_cast<char>(c));
        ++pos_;
    }
    return Token{.kind = TokenKind::Name, .text = std::move(out), .offset = start};
}

Token Lexer::word(std::size_t start) {
    while (pos_ < input_.size() && is_pdf_regular(input_[pos_])) {
        ++pos_;
    }
    if (pos_ == start) {
        // Cannot happen for a non-delimiter, non-whitespace byte; kept so the
        // lexer always advances.
        ++pos_;
    }
    const auto bytes = input_.subspan(start, pos_ - start);
    std::string text(bytes.begin(), bytes.end());
    if (!looks_numeric(text)) {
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
