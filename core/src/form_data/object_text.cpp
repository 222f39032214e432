#include "core/src/form_data/object_text.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace quorvane::core::form_data {

namespace {

bool is_white(std::uint8_t c) {
    return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}

bool is_delimiter(std::uint8_t c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == '/' || c == '%';
}

int hex_value(std::uint8_t c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

error::CoreError failure(std::string_view message) {
    return error::CoreError{
        error::InvalidParameter{fmt::format("fichier FDF illisible : {}", message)}};
}

bool at_end(const PdfTextCursor& c) {
    return c.position >= c.input.size();
}

std::uint8_t peek(const PdfTextCursor& c) {
    return c.input[c.position];
}

void skip_white_and_comments(PdfTextCursor& c) {
    while (!at_end(c)) {
        const std::uint8_t byte = peek(c);
        if (is_white(byte)) {
            ++c.position;
        } else if (byte == '%') {
            while (!at_end(c) && peek(c) != '\n' && peek(c) != '\r') {
                ++c.position;
            }
            if (!at_end(c)) {
                ++c.position; // the line end belongs to the comment
            }
        } else {
            return;
        }
    }
}

bool ends_word(const PdfTextCursor& c, std::size_t at) {
    return at >= c.input.size() || is_white(c.input[at]) || is_delimiter(c.input[at]);
}

using Result = std::expected<PdfTextObject, error::CoreError>;

Result literal_string(PdfTextCursor& c) {
    ++c.position; // "("
    std::string out;
    int depth = 1;
    while (!at_end(c)) {
        const std::uint8_t byte = c.input[c.position++];
        if (byte == '(') {
            ++depth;
            out.push_back('(');
        } else if (byte == ')') {
            if (--depth == 0) {
                return PdfTextObject{PdfTextString{std::move(out)}};
            }
            out.push_back(')');
        } else if (byte == '\\') {
            if (at_end(c)) {
                break;
            }
            const std::uint8_t next = c.input[c.position++];
            switch (next) {
            case '\n':
                break;
            case '\r':
                if (!at_end(c) && peek(c) == '\n') {
                    ++c.position;
                }
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            default:
                if (next >= '0' && next <= '7') {
                    unsigned value = next - '0';
                    for (int k = 0; k < 2 && !at_end(c) && peek(c) >= '0' && peek(c) <= '7'; ++k) {
                        value = value * 8 + (c.input[c.position++] - '0');
                    }
                    out.push_back(static_cast<char>(value & 0xFF));
                } else {
                    out.push_back(static_cast<char>(next));
                }
                break;
            }
        } else {
            out.push_back(static_cast<char>(byte));
        }
    }
    return std::unexpected(failure("chaîne non fermée"));
}

Result hex_string(PdfTextCursor& c) {
    ++c.position; // "<"
    std::string digits;
    while (!at_end(c)) {
        const std::uint8_t byte = c.input[c.position++];
        if (byte == '>') {
            if (digits.size() % 2 != 0) {
                digits.push_back('0');
            }
            std::string out;
            for (std::size_t i = 0; i < digits.size(); i += 2) {
                out.push_back(static_cast<char>(
                    hex_value(static_cast<std::uint8_t>(digits[i])) * 16 +
                    hex_value(static_cast<std::uint8_t>(digits[i + 1]))));
            }
            return PdfTextObject{PdfTextString{std::move(out)}};
        }
        if (is_white(byte)) {
            continue;
        }
        if (hex_value(byte) < 0) {
            return std::unexpected(failure("chiffre hexadécimal attendu"));
        }
        digits.push_back(static_cast<char>(byte));
    }
    return std::unexpected(failure("chaîne hexadécimale non fermée"));
}

std::string name_bytes(PdfTextCursor& c) {
    ++c.position; // "/"
    std::string out;
    while (!ends_word(c, c.position)) {
        const std::uint8_t byte = c.input[c.position];
        if (byte == '#' && c.position + 2 < c.input.size() &&
            hex_value(c.input[c.position + 1]) >= 0 && hex_value(c.input[c.position + 2]) >= 0) {
            out.push_back(static_cast<char>(
                hex_value(c.input[c.position + 1]) * 16 + hex_value(c.input[c.position + 2])));
            c.position += 3;
            continue;
        }
        out.push_back(static_cast<char>(byte));
        ++c.position;
    }
    return out;
}

Result number(PdfTextCursor& c) {
    const std::size_t start = c.position;
    while (!at_end(c)) {
        const std::uint8_t byte = peek(c);
        if (!(byte == '+' || byte == '-' || byte == '.' || (byte >= '0' && byte <= '9'))) {
            break;
        }
        ++c.position;
    }
    std::string_view token(
        reinterpret_cast<const char*>(c.input.data()) + start, c.position - start);
    // An optional sign, then digits with at most one point.
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
        token.remove_prefix(1);
    }
    const bool negative = start < c.input.size() && c.input[start] == '-';
    std::size_t points = 0;
    std::size_t digits = 0;
    for (const char ch : token) {
        if (ch == '.') {
            ++points;
        } else if (ch >= '0' && ch <= '9') {
            ++digits;
        } else {
            points = 2; // a second sign
        }
    }
    if (digits == 0 || points > 1) {
        return std::unexpected(failure("nombre invalide"));
    }
    double value = 0;
    // from_chars wants a digit before the point.
    std::string text;
    text.reserve(token.size() + 1);
    if (token.front() == '.') {
        text.push_back('0');
    }
    text.append(token);
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::unexpected(failure("nombre invalide"));
    }
    return PdfTextObject{PdfTextNumber{negative ? -value : value}};
}

Result array(PdfTextCursor& c, int depth) {
    ++c.position; // "["
    PdfTextArray out;
    for (;;) {
        skip_white_and_comments(c);
        if (at_end(c)) {
            return std::unexpected(failure("tableau non fermé"));
        }
        if (peek(c) == ']') {
            ++c.position;
            return PdfTextObject{std::move(out)};
        }
        auto item = parse_pdf_value_or_reference(c, depth + 1);
        if (!item) {
            return item;
        }
        out.items.push_back(std::move(*item));
    }
}

Result dictionary(PdfTextCursor& c, int depth) {
    c.position += 2; // "<<"
    PdfTextDictionary out;
    for (;;) {
        skip_white_and_comments(c);
        if (at_end(c)) {
            return std::unexpected(failure("dictionnaire non fermé"));
        }
        if (peek(c) != '/') {
            if (peek(c) == '>' && c.position + 1 < c.input.size() &&
                c.input[c.position + 1] == '>') {
                c.position += 2;
                return PdfTextObject{std::move(out)};
            }
            return std::unexpected(failure("nom de clé attendu"));
        }
        std::string key = name_bytes(c);
        auto value = parse_pdf_value_or_reference(c, depth + 1);
        if (!value) {
            return value;
        }
        out.entries.emplace_back(std::move(key), std::move(*value));
    }
}

} // namespace

bool operator==(const PdfTextArray& a, const PdfTextArray& b) {
    return a.items == b.items;
}

bool operator==(const PdfTextDictionary& a, const PdfTextDictionary& b) {
    return a.entries == b.entries;
}

const PdfTextObject* PdfTextDictionary::find(std::string_view key) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->first == key) {
            return &it->second;
        }
    }
    return nullptr;
}

bool match_pdf_keyword(PdfTextCursor& cursor, std::string_view word) {
    const std::size_t end = cursor.position + word.size();
    if (end > cursor.input.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (cursor.input[cursor.position + i] != static_cast<std::uint8_t>(word[i])) {
            return false;
        }
    }
    if (!ends_word(cursor, end)) {
        return false;
    }
    cursor.position = end;
    return true;
}

std::pair<bool, std::uint64_t> read_pdf_unsigned_token(PdfTextCursor& cursor) {
    skip_white_and_comments(cursor);
    const std::size_t start = cursor.position;
    std::size_t end = start;
    std::uint64_t value = 0;
    while (end < cursor.input.size() && cursor.input[end] >= '0' && cursor.input[end] <= '9') {
        if (end - start == 10) {
            return {false, 0};
        }
        value = value * 10 + (cursor.input[end] - '0');
        ++end;
    }
    if (end == start) {
        return {false, 0};
    }
    cursor.position = end;
    return {true, value};
}

std::expected<PdfTextObject, error::CoreError>
parse_pdf_object_text(PdfTextCursor& cursor, int depth) {
    if (depth > max_object_text_depth) {
        return std::unexpected(failure("objets trop imbriqués"));
    }
    skip_white_and_comments(cursor);
    if (at_end(cursor)) {
        return std::unexpected(failure("objet attendu, fin du fichier trouvée"));
    }
    const std::uint8_t byte = peek(cursor);
    if (byte == '(') {
        return literal_string(cursor);
    }
    if (byte == '+' || byte == '-' || byte == '.' || (byte >= '0' && byte <= '9')) {
        return number(cursor);
    }
    if (byte == '/') {
        return PdfTextObject{PdfTextName{name_bytes(cursor)}};
    }
    if (byte == '<') {
        if (cursor.position + 1 < cursor.input.size() && cursor.input[cursor.position + 1] == '<') {
            return dictionary(cursor, depth);
        }
        return hex_string(cursor);
    }
    if (byte == '[') {
        return array(cursor, depth);
    }
    if (match_pdf_keyword(cursor, "true")) {
        return PdfTextObject{PdfTextBool{1}};
    }
    if (match_pdf_keyword(cursor, "false")) {
        return PdfTextObject{PdfTextBool{0}};
    }
    if (match_pdf_keyword(cursor, "null")) {
        return PdfTextObject{PdfTextNull{}};
    }
    return std::unexpected(failure("objet inconnu"));
}

std::expected<PdfTextObject, error::CoreError>
parse_pdf_value_or_reference(PdfTextCursor& cursor, int depth) {
    skip_white_and_comments(cursor);
    const std::size_t remembered = cursor.position;
    const auto [has_number, number_value] = read_pdf_unsigned_token(cursor);
    if (has_number) {
        const auto [has_generation, generation] = read_pdf_unsigned_token(cursor);
        if (has_generation) {
            skip_white_and_comments(cursor);
            if (!at_end(cursor) && peek(cursor) == 'R' && ends_word(cursor, cursor.position + 1)) {
                if (number_value > std::numeric_limits<std::uint32_t>::max() ||
                    generation > 65535) {
                    return std::unexpected(failure("référence invalide"));
                }
                ++cursor.position;
                return PdfTextObject{PdfTextReference{
                    static_cast<std::uint32_t>(number_value),
                    static_cast<std::uint16_t>(generation)}};
            }
        }
    }
    cursor.position = remembered;
    return parse_pdf_object_text(cursor, depth);
}

} // namespace quorvane::core::form_data
