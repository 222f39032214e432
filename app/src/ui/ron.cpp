#include "app/src/ui/ron.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace quorvane::app::ui {

namespace {

using core::support::append_utf8;
using core::support::decode_utf8_at;
using core::support::Utf8Char;

constexpr bool is_continuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

// Characters written as \u{hex}: those that extend a grapheme cluster, and
// those that are not printable: control, format, surrogate, private-use and
// unassigned code points, line and paragraph separators, and every space
// separator but the ordinary space.
bool needs_unicode_escape(char32_t code_point) {
    if (code_point < 0x80U) {
        return code_point < 0x20U || code_point == 0x7FU;
    }
    const auto c = static_cast<UChar32>(code_point);
    if (u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) != 0) {
        return true;
    }
    switch (static_cast<UCharCategory>(u_charType(c))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_SPACE_SEPARATOR:
        return true;
    default:
        return false;
    }
}

// Length of the RON white-space character at `pos`, 0 when there is none:
// space, tab, line feed, carriage return, vertical tab, form feed, U+0085,
// the two directional marks U+200E and U+200F, U+2028 and U+2029.
std::size_t whitespace_length(std::string_view text, std::size_t pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    switch (byte) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case 0x0BU:
    case 0x0CU:
        return 1;
    case 0xC2U:
        return pos + 1 < text.size() && static_cast<unsigned char>(text[pos + 1]) == 0x85U ? 2 : 0;
    case 0xE2U: {
        if (pos + 2 >= text.size() || static_cast<unsigned char>(text[pos + 1]) != 0x80U) {
            return 0;
        }
        const auto last = static_cast<unsigned char>(text[pos + 2]);
        return last == 0x8EU || last == 0x8FU || last == 0xA8U || last == 0xA9U ? 3 : 0;
    }
    default:
        return 0;
    }
}

std::optional<unsigned> hex_digit_value(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    return std::nullopt;
}

struct Fault {
    std::size_t offset = 0;
    std::string message{};
};

using Entry = std::pair<std::string, std::string>;

// One left-to-right pass over a UTF-8 text. Besides the entries, it notes the
// salvage candidates: the number of entries read at the last cut point of
// the text (a `",` followed by a line break) at which the text cut there, with
// a line feed and "}" appended, would be a complete map. That holds exactly
// where the pass sits where "}" could come next (after "{", after a value,
// after a separating comma) and the cut falls either right after that comma
// or at the end of a line comment. Any other cut point lies inside a string
// or block comment (the appended "}" never closes it), after the map, or
// after a fault, and its text does not parse.
class Parser {
public:
    Parser(std::string_view text, const RonLimits& limits)
        : text_(text)
        , limits_(limits) {}

    std::optional<Fault> parse() {
        if (auto fault = skip_whitespace(false)) {
            return fault;
        }
        while (peek() == '#') {
            if (auto fault = extension_attribute()) {
                return fault;
            }
            if (auto fault = skip_whitespace(false)) {
                return fault;
            }
        }
        if (auto fault = map()) {
            return fault;
        }
        if (auto fault = skip_whitespace(false)) {
            return fault;
        }
        if (pos_ != text_.size()) {
            return Fault{pos_, "unexpected text after the map"};
        }
        return std::nullopt;
    }

    std::vector<Entry>& entries() { return entries_; }
    std::optional<std::size_t> salvage_entries() const { return salvage_entries_; }

private:
    std::optional<char> peek() const {
        return pos_ < text_.size() ? std::optional<char>(text_[pos_]) : std::nullopt;
    }

    bool cut_point_after(std::size_t comma) const {
        const std::size_t next = comma + 1;
        if (comma == 0 || text_[comma - 1] != '"' || next >= text_.size()) {
            return false;
        }
        return text_[next] == '\n' ||
               (text_[next] == '\r' && next + 1 < text_.size() && text_[next + 1] == '\n');
    }

    // `closable`: the pass is where "}" may come next, so a cut point at the
    // end of a line comment here is a salvage candidate.
    std::optional<Fault> skip_whitespace(bool closable) {
        while (pos_ < text_.size()) {
            if (const std::size_t n = whitespace_length(text_, pos_); n != 0) {
                pos_ += n;
                continue;
            }
            if (text_[pos_] != '/') {
                break;
            }
            const std::size_t start = pos_;
            if (pos_ + 1 >= text_.size()) {
                return Fault{start, "unexpected end of text after `/`"};
            }
            if (text_[pos_ + 1] == '/') {
                const std::size_t end = text_.find('\n', pos_ + 2);
                if (end == std::string_view::npos) {
                    pos_ = text_.size();
                    break;
                }
                const std::size_t content_end =
                    end > start + 2 && text_[end - 1] == '\r' ? end - 1 : end;
                if (closable && content_end >= start + 4 && text_[content_end - 1] == ',' &&
                    cut_point_after(content_end - 1)) {
                    salvage_entries_ = entries_.size();
                }
                pos_ = end + 1;
            } else if (text_[pos_ + 1] == '*') {
                std::size_t depth = 1;
                std::size_t p = pos_ + 2;
                while (depth > 0) {
                    p = text_.find_first_of("/*", p);
                    if (p == std::string_view::npos) {
                        return Fault{start, "unclosed block comment"};
                    }
                    if (text_.substr(p, 2) == "/*") {
                        ++depth;
                        p += 2;
                    } else if (text_.substr(p, 2) == "*/") {
                        --depth;
                        p += 2;
                    } else {
                        ++p;
                    }
                }
                pos_ = p;
            } else {
                return Fault{start, "expected `//` or `/*`"};
            }
        }
        return std::nullopt;
    }

    std::optional<Fault> expect(char c, std::string_view what) {
        if (peek() != c) {
            return Fault{pos_, fmt::format("expected {}", what)};
        }
        ++pos_;
        return std::nullopt;
    }

    // #![enable(name, ...)]: switches that change nothing for a map of strings,
    // accepted when they name an extension RON knows.
    std::optional<Fault> extension_attribute() {
        ++pos_; // '#'
        if (auto fault = skip_then_expect('!', "`!`")) {
            return fault;
        }
        if (auto fault = skip_then_expect('[', "`[`")) {
            return fault;
        }
        if (auto fault = skip_whitespace(false)) {
            return fault;
        }
        if (text_.substr(pos_, 6) != "enable") {
            return Fault{pos_, "expected `enable`"};
        }
        pos_ += 6;
        if (auto fault = skip_then_expect('(', "`(`")) {
            return fault;
        }
        while (true) {
            if (auto fault = skip_whitespace(false)) {
                return fault;
            }
            const std::size_t name_start = pos_;
            while (pos_ < text_.size() &&
                   (text_[pos_] == '_' || (text_[pos_] >= 'a' && text_[pos_] <= 'z'))) {
                ++pos_;
            }
            const std::string_view name = text_.substr(name_start, pos_ - name_start);
            if (name != "unwrap_newtypes" && name != "implicit_some" &&
                name != "unwrap_variant_newtypes" && name != "explicit_struct_names") {
                return Fault{name_start, "expected the name of a RON extension"};
            }
            if (auto fault = skip_whitespace(false)) {
                return fault;
            }
            if (peek() == ',') {
                ++pos_;
                if (auto fault = skip_whitespace(false)) {
                    return fault;
                }
                if (peek() != ')') {
                    continue;
                }
            }
            if (auto fault = expect(')', "`,` or `)`")) {
                return fault;
            }
            break;
        }
        return skip_then_expect(']', "`]`");
    }

    std::optional<Fault> skip_then_expect(char c, std::string_view what) {
        if (auto fault = skip_whitespace(false)) {
            return fault;
        }
        return expect(c, what);
    }

    std::optional<Fault> map() {
        if (auto fault = expect('{', "`{`")) {
            return fault;
        }
        if (auto fault = skip_whitespace(true)) {
            return fault;
        }
        if (peek() == '}') {
            ++pos_;
            return std::nullopt;
        }
        while (true) {
            const std::size_t entry_start = pos_;
            std::string key;
            if (auto fault = string(key)) {
                return fault;
            }
            if (auto fault = skip_whitespace(false)) {
                return fault;
            }
            if (auto fault = expect(':', "`:`")) {
                return fault;
            }
            if (auto fault = skip_whitespace(false)) {
                return fault;
            }
            std::string value;
            if (auto fault = string(value)) {
                return fault;
            }
            if (entries_.size() >= limits_.max_entries) {
                return Fault{entry_start, fmt::format("more than {} entries", limits_.max_entries)};
            }
            entries_.emplace_back(std::move(key), std::move(value));
            if (auto fault = skip_whitespace(true)) {
                return fault;
            }
            if (peek() == ',') {
                if (cut_point_after(pos_)) {
                    salvage_entries_ = entries_.size();
                }
                ++pos_;
                if (auto fault = skip_whitespace(true)) {
                    return fault;
                }
                if (peek() == '}') {
                    ++pos_;
                    return std::nullopt;
                }
            } else if (peek() == '}') {
                ++pos_;
                return std::nullopt;
            } else {
                return Fault{pos_, "expected `,` or `}`"};
            }
        }
    }

    std::optional<Fault> string(std::string& out) {
        if (peek() == '"') {
            return quoted_string(out);
        }
        if (peek() == 'r') {
            return raw_string(out);
        }
        return Fault{pos_, "expected a string"};
    }

    std::optional<Fault> quoted_string(std::string& out) {
        const std::size_t start = pos_;
        ++pos_;
        while (true) {
            const std::size_t stop = text_.find_first_of("\"\\", pos_);
            if (stop == std::string_view::npos) {
                return Fault{start, "unterminated string"};
            }
            out.append(text_.substr(pos_, stop - pos_));
            pos_ = stop;
            if (text_[stop] == '"') {
                ++pos_;
                return std::nullopt;
            }
            if (auto fault = escape(out, start)) {
                return fault;
            }
        }
    }

    // r"…", r#"…"#, r##"…"## and so on: no escapes; the text ends at the first
    // quote followed by as many hashes as opened it.
    std::optional<Fault> raw_string(std::string& out) {
        const std::size_t start = pos_;
        ++pos_; // 'r'
        const std::size_t hashes_start = pos_;
        while (pos_ < text_.size() && text_[pos_] == '#') {
            ++pos_;
        }
        const std::size_t hashes = pos_ - hashes_start;
        if (peek() != '"') {
            return Fault{start, "expected a string"};
        }
        ++pos_;
        std::size_t search = pos_;
        while (true) {
            const std::size_t quote = text_.find('"', search);
            if (quote == std::string_view::npos) {
                return Fault{start, "unterminated raw string"};
            }
            std::size_t n = 0;
            while (n < hashes && quote + 1 + n < text_.size() && text_[quote + 1 + n] == '#') {
                ++n;
            }
            if (n == hashes) {
                out.append(text_.substr(pos_, quote - pos_));
                pos_ = quote + 1 + hashes;
                return std::nullopt;
            }
            search = quote + 1;
        }
    }

    std::optional<unsigned> hex_byte() {
        if (pos_ + 2 > text_.size()) {
            return std::nullopt;
        }
        const auto high = hex_digit_value(text_[pos_]);
        const auto low = hex_digit_value(text_[pos_ + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        pos_ += 2;
        return *high * 16 + *low;
    }

    // `pos_` is at the backslash.
    std::optional<Fault> escape(std::string& out, std::size_t string_start) {
        const std::size_t start = pos_;
        ++pos_;
        if (pos_ >= text_.size()) {
            return Fault{string_start, "unterminated string"};
        }
        const char kind = text_[pos_++];
        switch (kind) {
        case '\'':
        case '"':
        case '\\':
            out.push_back(kind);
            return std::nullopt;
        case 'n':
            out.push_back('\n');
            return std::nullopt;
        case 'r':
            out.push_back('\r');
            return std::nullopt;
        case 't':
            out.push_back('\t');
            return std::nullopt;
        case '0':
            out.push_back('\0');
            return std::nullopt;
        case 'x':
            return byte_escape(out, start);
        case 'u':
            return unicode_escape(out, start);
        default:
            return Fault{start, "unknown escape"};
        }
    }

    // \xHH is one ASCII character; a character beyond ASCII may be written as
    // its UTF-8 bytes in consecutive \xHH escapes (at most four).
    std::optional<Fault> byte_escape(std::string& out, std::size_t start) {
        std::array<char, 4> bytes{};
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i > 0 && text_.substr(pos_, 2) != "\\x") {
                break;
            }
            if (i > 0) {
                pos_ += 2;
            }
            const auto value = hex_byte();
            if (!value) {
                return Fault{start, "invalid \\x escape"};
            }
            bytes[i] = static_cast<char>(*value);
            const std::string_view so_far(bytes.data(), i + 1);
            if (valid_utf8_prefix_length(so_far) == so_far.size()) {
                out.append(so_far);
                return std::nullopt;
            }
        }
        return Fault{start, "\\x escapes that are not one UTF-8 character"};
    }

    // \u{H} to \u{HHHHHH}: one Unicode scalar value.
    std::optional<Fault> unicode_escape(std::string& out, std::size_t start) {
        if (peek() != '{') {
            return Fault{start, "expected `{` in \\u escape"};
        }
        ++pos_;
        char32_t value = 0;
        std::size_t digits = 0;
        while (digits < 6 && pos_ < text_.size() && text_[pos_] != '}') {
            const auto digit = hex_digit_value(text_[pos_]);
            if (!digit) {
                return Fault{pos_, "expected a hexadecimal digit in \\u escape"};
            }
            value = value * 16 + *digit;
            ++digits;
            ++pos_;
        }
        if (digits == 0 || peek() != '}') {
            return Fault{start, "\\u escape needs 1 to 6 digits and `}`"};
        }
        ++pos_;
        if (value > 0x10FFFFU || (value >= 0xD800U && value <= 0xDFFFU)) {
            return Fault{start, "\\u escape of no Unicode character"};
        }
        append_utf8(out, value);
        return std::nullopt;
    }

    std::string_view text_; // borrowed: the caller keeps the text alive
    const RonLimits& limits_;
    std::size_t pos_ = 0;
    std::vector<Entry> entries_{};
    std::optional<std::size_t> salvage_entries_{};
};

RonError make_error(std::string_view text, const Fault& fault) {
    RonError error{.offset = fault.offset, .message = fault.message};
    for (std::size_t i = 0; i < fault.offset && i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++error.line;
            error.column = 1;
        } else if (!is_continuation(byte)) {
            ++error.column;
        }
    }
    return error;
}

StorageMap to_map(std::vector<Entry>& entries, std::size_t count) {
    StorageMap map;
    for (std::size_t i = 0; i < count && i < entries.size(); ++i) {
        map.insert_or_assign(std::move(entries[i].first), std::move(entries[i].second));
    }
    return map;
}

} // namespace

std::string ron_error_text(const RonError& error) {
    return fmt::format("{}:{}: {}", error.line, error.column, error.message);
}

std::expected<StorageMap, RonError> parse_ron_map(std::string_view text, const RonLimits& limits) {
    if (text.size() > limits.max_input_bytes) {
        return std::unexpected(make_error(
            text,
            Fault{
                limits.max_input_bytes,
                fmt::format("text longer than {} bytes", limits.max_input_bytes)}));
    }
    if (const std::size_t valid = valid_utf8_prefix_length(text); valid != text.size()) {
        return std::unexpected(make_error(text, Fault{valid, "invalid UTF-8"}));
    }
    Parser parser(text, limits);
    if (auto fault = parser.parse()) {
        return std::unexpected(make_error(text, *fault));
    }
    return to_map(parser.entries(), parser.entries().size());
}

StorageMap salvage_ron_map(std::string_view bytes, const RonLimits& limits) {
    std::string_view text = bytes.substr(0, limits.max_input_bytes);
    text = text.substr(0, valid_utf8_prefix_length(text));
    Parser parser(text, limits);
    // A fault only ends the pass; the candidates noted before it stand.
    (void)parser.parse();
    const std::optional<std::size_t> count = parser.salvage_entries();
    return count ? to_map(parser.entries(), *count) : StorageMap{};
}

void append_ron_string(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Utf8Char c = decode_utf8_at(text, pos);
        pos += c.length;
        const char32_t code_point = c.valid ? c.code_point : U'\uFFFD';
        switch (code_point) {
        case U'\\':
            out += "\\\\";
            continue;
        case U'"':
            out += "\\\"";
            continue;
        case U'\'':
            out += "\\'";
            continue;
        case U'\0':
            out += "\\0";
            continue;
        case U'\t':
            out += "\\t";
            continue;
        case U'\n':
            out += "\\n";
            continue;
        case U'\r':
            out += "\\r";
            continue;
        default:
            break;
        }
        if (needs_unicode_escape(code_point)) {
            out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(code_point));
        } else {
            append_utf8(out, code_point);
        }
    }
    out.push_back('"');
}

std::string write_ron_map(const StorageMap& map) {
    if (map.empty()) {
        return "{}";
    }
    std::string out = "{\n";
    for (const auto& [key, value] : map) {
        out += "    ";
        append_ron_string(out, key);
        out += ": ";
        append_ron_string(out, value);
        out += ",\n";
    }
    out += "}";
    return out;
}

} // namespace quorvane::app::ui
