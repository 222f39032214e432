// Splits the decoded bytes of a page's or form's content (ISO 32000-2, 7.8.2)
// into operands and operator keywords, and reads inline images (BI … ID data
// EI) as whole operations. It is the one tokeniser of content streams in the
// program: text editing, redaction, image editing, size reduction and the
// sanitising inventory all read content through it.
//
// The lexer never fails. Malformed input gives the best token the rules give:
// stray closing delimiters become skippable markers, unterminated strings,
// arrays and dictionaries end at the end of the data, containers nest at most
// 32 levels (deeper opening delimiters are dropped). Every top-level token,
// every string and every operation carries the byte range it occupies in the
// lexer's data, so that rewriting code can splice replacements into it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane::core::text_edit::content {

// The filter abbreviations that inline images may use (ISO 32000-2, Table 92)
// and their full names. The lexer needs them to find where a filtered image's
// data ends; image_edit::expand_filter_abbreviation, which stands on the
// lexer, expands names with the same table.
struct FilterAbbreviation {
    std::string_view short_name;
    std::string_view full_name;
};
inline constexpr std::array<FilterAbbreviation, 7> inline_filter_abbreviations = {{
    {"A85", "ASCII85Decode"},
    {"AHx", "ASCIIHexDecode"},
    {"CCF", "CCITTFaxDecode"},
    {"DCT", "DCTDecode"},
    {"LZW", "LZWDecode"},
    {"RL", "RunLengthDecode"},
    {"Fl", "FlateDecode"},
}};

// The full name of an abbreviated filter; any other name as it is.
constexpr std::string_view full_filter_name(std::string_view name) {
    for (const FilterAbbreviation& abbreviation : inline_filter_abbreviations) {
        if (name == abbreviation.short_name) {
            return abbreviation.full_name;
        }
    }
    return name;
}

struct ContentToken;
struct ContentDictEntry;

// A name's bytes after the solidus, #xx escapes decoded.
struct ContentName {
    std::string bytes{};
    friend bool operator==(const ContentName&, const ContentName&) = default;
};

// Literal and hexadecimal strings alike: the decoded bytes and the source
// range, from the opening '(' or '<' to just after the closing delimiter (or
// the end of the data when unterminated). The byte at `start` tells the form.
struct ContentString {
    std::string bytes{};
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const ContentString&, const ContentString&) = default;
};

struct ContentNull {
    friend bool operator==(const ContentNull&, const ContentNull&) = default;
};

// The vectors have no default member initialiser: one would need the element
// type complete here; value-initialisation still gives them empty.
struct ContentArray {
    std::vector<ContentToken> items;
    friend bool operator==(const ContentArray&, const ContentArray&);
};

// Entries in the order written; keys as written (inline-image abbreviations are
// not expanded) and duplicates kept. A lookup takes the first match.
struct ContentDictionary {
    std::vector<ContentDictEntry> entries;
    [[nodiscard]] const ContentToken* find(std::string_view key) const noexcept;
    // The first entry whose key is `key` or `other_key`.
    [[nodiscard]] const ContentToken*
    find_either(std::string_view key, std::string_view other_key) const noexcept;
    friend bool operator==(const ContentDictionary&, const ContentDictionary&);
};

// An operator keyword: a view into the lexer's data, not a copy. Tokens kept
// past the lexer's data (operands of operations) never hold one.
struct ContentOperator {
    std::string_view bytes{};
    friend bool operator==(const ContentOperator&, const ContentOperator&) = default;
};

// One value of a content stream. Every number is a 32-bit float: there is no
// integer kind.
struct ContentToken {
    using Value = std::variant<
        float,
        ContentName,
        ContentString,
        bool,
        ContentNull,
        ContentArray,
        ContentDictionary,
        ContentOperator>;
    // No default member initialiser (see ContentArray); a value-initialised
    // token is the number 0.
    Value value;

    [[nodiscard]] const float* number() const noexcept { return std::get_if<float>(&value); }
    [[nodiscard]] const ContentName* name() const noexcept {
        return std::get_if<ContentName>(&value);
    }
    [[nodiscard]] const ContentString* string() const noexcept {
        return std::get_if<ContentString>(&value);
    }
    [[nodiscard]] const bool* boolean() const noexcept { return std::get_if<bool>(&value); }
    [[nodiscard]] bool is_null() const noexcept {
        return std::holds_alternative<ContentNull>(value);
    }
    [[nodiscard]] const ContentArray* array() const noexcept {
        return std::get_if<ContentArray>(&value);
    }
    [[nodiscard]] const ContentDictionary* dictionary() const noexcept {
        return std::get_if<ContentDictionary>(&value);
    }
    [[nodiscard]] const ContentOperator* op() const noexcept {
        return std::get_if<ContentOperator>(&value);
    }

    friend bool operator==(const ContentToken&, const ContentToken&);
};

struct ContentDictEntry {
    std::string key{};
    ContentToken value;
    friend bool operator==(const ContentDictEntry&, const ContentDictEntry&);
};

// A half-open byte range [start, end) in the lexer's data.
struct ByteRange {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// One operation of a content stream: an operator with its operands, or an
// inline image (operator "BI", one Dictionary operand, and the range of its
// data). `start` is that of its first operand (or of the operator when there
// is none); `end` is just after the operator (after "EI" for an inline image).
struct ContentOperation {
    std::optional<ByteRange> inline_data{};
    std::string operator_bytes{};
    std::vector<ContentToken> operands{};
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const ContentOperation&, const ContentOperation&);
};

// A cursor over decoded content bytes. The bytes are borrowed: the caller keeps
// them alive and unchanged while the lexer, and any operator view it returned,
// is in use. The position only moves forward.
class ContentLexer {
public:
    explicit ContentLexer(std::string_view data)
        : data_(data) {}
    explicit ContentLexer(std::span<const std::uint8_t> data)
        : data_(reinterpret_cast<const char*>(data.data()), data.size()) {}

    [[nodiscard]] std::string_view data() const noexcept { return data_; }
    [[nodiscard]] std::size_t position() const noexcept { return pos_; }
    // Moves the cursor; positions past the end count as the end.
    void set_position(std::size_t position) noexcept {
        pos_ = position < data_.size() ? position : data_.size();
    }

private:
    friend struct LexerAccess;
    std::string_view data_;
    std::size_t pos_ = 0;
    // Start positions of token walks that met no "EI" operator before the end
    // of the data; a later walk reaching one of them ends the same way, so the
    // inline-image reader stays linear on content with many unclosed images.
    std::vector<bool> dead_walks_{};
    // Reused output buffer of the Flate length prediction.
    std::vector<unsigned char> inflate_scratch_{};
};

enum class LexKind : std::uint8_t {
    End,            // no more data
    StrayDelimiter, // a lone ')', '>', ']', '{' or '}' was consumed; callers skip it
    Token,
};

// One top-level result: for a Token, the token, the offset of its first byte
// (after the skipped white space and comments) and the position after it.
struct LexedToken {
    LexKind kind = LexKind::End;
    ContentToken token{};
    std::size_t start = 0;
    std::size_t end = 0;
};

// Skips white space and comments and reads the next top-level result, moving
// the lexer past it. Strings, names, arrays and dictionaries are read whole.
[[nodiscard]] LexedToken content_lexer_next_token(ContentLexer& lexer);

// Reads an inline image right after its "BI" keyword: the dictionary, the data
// and the closing "EI"; leaves the lexer after "EI" (or at the end of the
// data). `operation_start` is the start of the first operand read since the
// previous operator, or that of "BI".
[[nodiscard]] ContentOperation read_inline_image(ContentLexer& lexer, std::size_t operation_start);

// Classifies one run of regular bytes: exactly "true"/"false" is a Boolean,
// exactly "null" is Null, a run starting with a digit, '+', '-' or '.' is a
// Number, anything else an Operator viewing `run`.
[[nodiscard]] ContentToken parse_regular_token(std::string_view run);

// The number a run starting with a digit, sign or point reads as: any number
// of leading signs (negative when one is '-'), digits with at most one point,
// the rest ignored; clamped to the finite 32-bit range.
[[nodiscard]] float parse_content_number(std::string_view run) noexcept;

struct DecodedString {
    std::string bytes{};
    std::size_t end = 0; // position after the closing delimiter, or the data's end
};

// Decodes a literal string whose body begins at `start` (after its '(').
[[nodiscard]] DecodedString decode_literal_string(std::string_view data, std::size_t start);

// Decodes a hexadecimal string whose body begins at `start` (after its '<').
[[nodiscard]] DecodedString decode_hex_string(std::string_view data, std::size_t start);

// The value of the first entry keyed "BPC" or "BitsPerComponent", if any.
[[nodiscard]] const ContentToken*
find_inline_image_bpc_entry(const ContentDictionary& dictionary) noexcept;

// The length of JPEG data at the start of `rest`, by walking its markers to
// FF D9: 0 when `rest` does not begin with FF D8, the whole rest when it is
// shorter than 4 bytes or has no end marker.
[[nodiscard]] std::size_t jpeg_stream_length(std::string_view rest) noexcept;

// The number of bytes of `rest` a zlib stream at its start consumes: when the
// stream ends, inflation fails, or a round makes no progress. `scratch` is the
// output buffer overwritten each round (grown to 64 KiB when smaller).
[[nodiscard]] std::size_t
flate_stream_length(std::string_view rest, std::vector<unsigned char>& scratch);

} // namespace quorvane::core::text_edit::content
