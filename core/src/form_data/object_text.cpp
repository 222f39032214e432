#include "core/src/form_data/object_text.hpp"

#include "core/src/pdf/syntax.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace quorvane::core::form_data {

namespace {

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

std::string_view text_of(const PdfTextCursor& c) {
    return pdf::as_text(c.input);
}

void skip_white_and_comments(PdfTextCursor& c) {
    c.position = pdf::skip_pdf_whitespace(text_of(c), c.position);
}

bool ends_word(const PdfTextCursor& c, std::size_t at) {
    return at >= c.input.size() || !pdf::is_pdf_regular(c.input[at]);
}

using Result = std::expected<PdfTextObject, error::CoreError>;

Result literal_string(PdfTextCursor& c) {
    pdf::ReadBytes string =
        pdf::read_pdf_literal_string(text_of(c), c.position + 1, pdf::LineEnds::AsWritten);
    c.position = string.end;
    if (!string.closed) {
        return std::unexpected(failure("chaîne non fermée"));
    }
    return PdfTextObject{PdfTextString{std::move(string.bytes)}};
}

Result hex_string(PdfTextCursor& c) {
    pdf::ReadBytes string =
        pdf::read_pdf_hex_string(text_of(c), c.position + 1, pdf::HexJunk::Stop);
    c.position = string.end;
    if (string.bad_digit != std::string_view::npos) {
        return std::unexpected(failure("chiffre hexadécimal attendu"));
    }
    if (!string.closed) {
        return std::unexpected(failure("chaîne hexadécimale non fermée"));
    }
    return PdfTextObject{PdfTextString{std::move(string.bytes)}};
}

std::string name_bytes(PdfTextCursor& c) {
    pdf::ReadBytes name = pdf::read_pdf_name(text_of(c), c.position + 1);
    c.position = name.end;
    return std::move(name.bytes);
}

Result number(PdfTextCursor& c) {
    const std::size_t start = c.position;
    c.position = pdf::numeric_run_end(text_of(c), start);
    std::string_view token = text_of(c).substr(start, c.position - start);
    if (!pdf::is_pdf_number_text(token)) {
        return std::unexpected(failure("nombre invalide"));
    }
    const bool negative = token.front() == '-';
    if (token.front() == '+' || token.front() == '-') {
        token.remove_prefix(1);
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
    while (end < cursor.input.size() && pdf::is_pdf_digit(static_cast<char>(cursor.input[end]))) {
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
