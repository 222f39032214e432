#include "core/src/text_edit/content/lexer.hpp"

#include "core/src/text_edit/content/lexer_internal.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quorvane::core::text_edit::content {

namespace lexer_detail {

std::string read_name_bytes(Cursor& cursor) {
    pdf::ReadBytes name = pdf::read_pdf_name(cursor.data, cursor.pos + 1); // after the solidus
    cursor.pos = name.end;
    return std::move(name.bytes);
}

ContentToken read_string_token(Cursor& cursor, bool hexadecimal) {
    const std::size_t start = cursor.pos;
    DecodedString decoded = hexadecimal ? decode_hex_string(cursor.data, start + 1)
                                        : decode_literal_string(cursor.data, start + 1);
    cursor.pos = decoded.end;
    return ContentToken{ContentString{std::move(decoded.bytes), start, decoded.end}};
}

ContentToken read_array(Cursor& cursor, int depth);
ContentToken read_dictionary(Cursor& cursor, int depth);

Element read_element(Cursor& cursor, char closing, int depth) {
    cursor.skip_white_and_comments();
    if (cursor.at_end()) {
        return {};
    }
    const char c = cursor.current();
    if (closing == ']' && c == ']') {
        ++cursor.pos;
        return {.kind = ElementKind::Close};
    }
    if (closing == '>' && c == '>' && cursor.next_is('>')) {
        cursor.pos += 2;
        return {.kind = ElementKind::Close};
    }
    switch (c) {
    case '[':
        if (depth >= max_depth) {
            ++cursor.pos;
            return {.kind = ElementKind::Marker};
        }
        return {.kind = ElementKind::Value, .value = read_array(cursor, depth)};
    case '<':
        if (cursor.next_is('<')) {
            if (depth >= max_depth) {
                cursor.pos += 2;
                return {.kind = ElementKind::Marker};
            }
            return {.kind = ElementKind::Value, .value = read_dictionary(cursor, depth)};
        }
        return {.kind = ElementKind::Value, .value = read_string_token(cursor, true)};
    case '(':
        return {.kind = ElementKind::Value, .value = read_string_token(cursor, false)};
    case '/':
        return {
            .kind = ElementKind::Value,
            .value = ContentToken{ContentName{read_name_bytes(cursor)}}};
    case ')':
    case '>':
    case ']':
    case '{':
    case '}':
        ++cursor.pos;
        return {.kind = ElementKind::Marker};
    default:
        break;
    }
    const std::string_view run = cursor.regular_run();
    ContentToken token = parse_regular_token(run);
    if (token.op() != nullptr) {
        return {.kind = ElementKind::Keyword};
    }
    cursor.pos += run.size();
    return {.kind = ElementKind::Value, .value = std::move(token)};
}

ContentToken read_array(Cursor& cursor, int depth) {
    ++cursor.pos; // '['
    ContentArray array{};
    for (;;) {
        Element element = read_element(cursor, ']', depth + 1);
        switch (element.kind) {
        case ElementKind::End:
        case ElementKind::Close:
            return ContentToken{std::move(array)};
        case ElementKind::Marker:
            break;
        case ElementKind::Keyword:
            cursor.pos += cursor.regular_run().size();
            break;
        case ElementKind::Value:
            array.items.push_back(std::move(element.value));
            break;
        }
    }
}

void enter_dictionary_value(
    ContentDictionary& dictionary, std::optional<std::string>& pending_key, ContentToken value) {
    if (pending_key) {
        dictionary.entries.push_back(ContentDictEntry{std::move(*pending_key), std::move(value)});
        pending_key.reset();
        return;
    }
    if (const ContentName* name = value.name()) {
        pending_key = name->bytes;
    }
}

ContentToken read_dictionary(Cursor& cursor, int depth) {
    cursor.pos += 2; // "<<"
    ContentDictionary dictionary{};
    std::optional<std::string> pending_key;
    for (;;) {
        cursor.skip_white_and_comments();
        if (!cursor.at_end() && cursor.current() == '>' && !cursor.next_is('>')) {
            ++cursor.pos;
            continue;
        }
        Element element = read_element(cursor, '>', depth + 1);
        switch (element.kind) {
        case ElementKind::End:
        case ElementKind::Close:
        case ElementKind::Keyword: // left in place: the caller reads it as an operator
            return ContentToken{std::move(dictionary)};
        case ElementKind::Marker:
            break;
        case ElementKind::Value:
            enter_dictionary_value(dictionary, pending_key, std::move(element.value));
            break;
        }
    }
}

} // namespace lexer_detail

using namespace lexer_detail;

// ---- value types -------------------------------------------------------------------------------

bool operator==(const ContentArray& a, const ContentArray& b) {
    return a.items == b.items;
}

bool operator==(const ContentDictionary& a, const ContentDictionary& b) {
    return a.entries == b.entries;
}

bool operator==(const ContentToken& a, const ContentToken& b) {
    return a.value == b.value;
}

bool operator==(const ContentDictEntry& a, const ContentDictEntry& b) {
    return a.key == b.key && a.value == b.value;
}

bool operator==(const ContentOperation& a, const ContentOperation& b) {
    return a.inline_data == b.inline_data && a.operator_bytes == b.operator_bytes &&
           a.operands == b.operands && a.start == b.start && a.end == b.end;
}

const ContentToken* ContentDictionary::find(std::string_view key) const noexcept {
    for (const ContentDictEntry& entry : entries) {
        if (entry.key == key) {
            return &entry.value;
        }
    }
    return nullptr;
}

const ContentToken*
ContentDictionary::find_either(std::string_view key, std::string_view other_key) const noexcept {
    for (const ContentDictEntry& entry : entries) {
        if (entry.key == key || entry.key == other_key) {
            return &entry.value;
        }
    }
    return nullptr;
}

// ---- tokens ------------------------------------------------------------------------------------

float parse_content_number(std::string_view run) noexcept {
    std::size_t pos = 0;
    bool negative = false;
    while (pos < run.size() && (run[pos] == '+' || run[pos] == '-')) {
        negative = negative || run[pos] == '-';
        ++pos;
    }
    double value = 0.0;
    bool in_fraction = false;
    double scale = 0.1;
    for (; pos < run.size(); ++pos) {
        const char c = run[pos];
        if (c >= '0' && c <= '9') {
            const double digit = c - '0';
            if (in_fraction) {
                value += digit * scale;
                scale /= 10.0;
            } else {
                value = value * 10.0 + digit;
            }
        } else if (c == '.' && !in_fraction) {
            in_fraction = true;
        } else {
            break;
        }
    }
    if (negative) {
        value = -value;
    }
    constexpr double largest = static_cast<double>(std::numeric_limits<float>::max());
    return static_cast<float>(std::clamp(value, -largest, largest));
}

ContentToken parse_regular_token(std::string_view run) {
    if (run == "true") {
        return ContentToken{true};
    }
    if (run == "false") {
        return ContentToken{false};
    }
    if (run == "null") {
        return ContentToken{ContentNull{}};
    }
    if (!run.empty()) {
        const char first = run.front();
        if ((first >= '0' && first <= '9') || first == '+' || first == '-' || first == '.') {
            return ContentToken{parse_content_number(run)};
        }
    }
    return ContentToken{ContentOperator{run}};
}

DecodedString decode_literal_string(std::string_view data, std::size_t start) {
    pdf::ReadBytes string =
        pdf::read_pdf_literal_string(data, std::min(start, data.size()), pdf::LineEnds::AsLineFeed);
    return DecodedString{.bytes = std::move(string.bytes), .end = string.end};
}

DecodedString decode_hex_string(std::string_view data, std::size_t start) {
    pdf::ReadBytes string =
        pdf::read_pdf_hex_string(data, std::min(start, data.size()), pdf::HexJunk::Skip);
    return DecodedString{.bytes = std::move(string.bytes), .end = string.end};
}

LexedToken content_lexer_next_token(ContentLexer& lexer) {
    Cursor cursor = cursor_of(lexer);
    cursor.skip_white_and_comments();
    LexedToken lexed;
    lexed.start = cursor.pos;
    if (cursor.at_end()) {
        lexed.end = cursor.pos;
        return lexed;
    }
    lexed.kind = LexKind::Token;
    switch (cursor.current()) {
    case '(':
        lexed.token = read_string_token(cursor, false);
        break;
    case '/':
        lexed.token = ContentToken{ContentName{read_name_bytes(cursor)}};
        break;
    case '<':
        lexed.token =
            cursor.next_is('<') ? read_dictionary(cursor, 0) : read_string_token(cursor, true);
        break;
    case '[':
        lexed.token = read_array(cursor, 0);
        break;
    case ')':
    case '>':
    case ']':
    case '{':
    case '}':
        ++cursor.pos;
        lexed.kind = LexKind::StrayDelimiter;
        break;
    default: {
        const std::string_view run = cursor.regular_run();
        cursor.pos += run.size();
        lexed.token = parse_regular_token(run);
    }
    }
    lexed.end = cursor.pos;
    return lexed;
}

// ---- inline images -----------------------------------------------------------------------------

} // namespace quorvane::core::text_edit::content
