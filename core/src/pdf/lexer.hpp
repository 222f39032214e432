// Splits PDF file bytes into tokens (ISO 32000-2, 7.2 and 7.3), built on the
// shared pieces of core/src/pdf/syntax.hpp.
// Reads only inside the span it is given; every loop is bounded by the input
// size, so any byte sequence gives tokens or an error, never a crash or hang.
#pragma once

#include "core/src/pdf/error.hpp"
#include "core/src/pdf/syntax.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace quorvane::core::pdf {

enum class TokenKind : std::uint8_t {
    Integer,
    Real,
    Name,          // text: the name's bytes, #xx decoded
    LiteralString, // text: the string's bytes, escapes decoded
    HexString,     // text: the string's bytes
    Keyword,       // text: the word (true, false, null, obj, R, stream, xref …)
    ArrayOpen,
    ArrayClose,
    DictOpen,
    DictClose,
    End,           // no more input
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text{};
    std::int64_t integer = 0; // Integer
    float real = 0.0f;        // Real
    std::size_t offset = 0;   // of the token's first byte
};

class Lexer {
public:
    // `input` is borrowed: the caller keeps the bytes alive while the lexer is used.
    explicit Lexer(std::span<const std::uint8_t> input, std::size_t pos = 0) noexcept;

    // The next token, or ObjectError::Code::Parse (with the byte offset) for
    // an unterminated string, a bad hexadecimal string or a stray delimiter.
    [[nodiscard]] std::expected<Token, ObjectError> next();
    // The next token without consuming it.
    [[nodiscard]] std::expected<Token, ObjectError> peek();

    // Skips whitespace and comments.
    void skip_whitespace() noexcept;

    [[nodiscard]] std::size_t position() const noexcept { return pos_; }
    void seek(std::size_t pos) noexcept;
    [[nodiscard]] std::span<const std::uint8_t> input() const noexcept { return input_; }
    [[nodiscard]] bool at_end() const noexcept { return pos_ >= input_.size(); }

private:
    [[nodiscard]] std::expected<Token, ObjectError> literal_string(std::size_t start);
    [[nodiscard]] std::expected<Token, ObjectError> hex_string(std::size_t start);
    [[nodiscard]] Token name(std::size_t start);
    [[nodiscard]] Token word(std::size_t start);

    std::span<const std::uint8_t> input_;
    std::size_t pos_ = 0;
};

// A Parse error whose text names the byte offset: "{what} at offset {offset}".
[[nodiscard]] ObjectError parse_error_at(std::string_view what, std::size_t offset);

} // namespace quorvane::core::pdf
