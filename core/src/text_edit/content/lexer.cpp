#include "core/src/text_edit/content/lexer.hpp"

#include "core/src/image_edit/extract.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace quorvane::core::text_edit::content {

namespace {

enum CharClass : std::uint8_t { Regular = 0, White = 1, Delimiter = 2 };

constexpr std::array<std::uint8_t, 256> make_classes() {
    std::array<std::uint8_t, 256> classes{};
    for (const unsigned char c : {0x00, 0x09, 0x0A, 0x0C, 0x0D, 0x20}) {
        classes[c] = White;
    }
    for (const char c : {'%', '(', ')', '/', '<', '>', '[', ']', '{', '}'}) {
        classes[static_cast<unsigned char>(c)] = Delimiter;
    }
    return classes;
}

constexpr std::array<std::uint8_t, 256> char_classes = make_classes();

bool is_white(char c) {
    return char_classes[static_cast<unsigned char>(c)] == White;
}
bool is_regular(char c) {
    return char_classes[static_cast<unsigned char>(c)] == Regular;
}

int hex_value(char c) {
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

// Containers nest at most this deep; deeper opening delimiters are dropped.
constexpr int max_depth = 32;
// Bytes after "EI" that the plausibility check of the EI search looks at.
constexpr std::size_t ei_window = 64;
constexpr std::size_t inflate_chunk = 64 * 1024;

} // namespace

// The lexer's internals, shared by the functions of this file.
struct LexerAccess {
    static std::size_t& pos(ContentLexer& lexer) { return lexer.pos_; }
    static std::vector<bool>& dead_walks(ContentLexer& lexer) { return lexer.dead_walks_; }
    static std::vector<unsigned char>& scratch(ContentLexer& lexer) {
        return lexer.inflate_scratch_;
    }
};

namespace {

struct Cursor {
    std::string_view data;
    std::size_t& pos;

    [[nodiscard]] bool at_end() const { return pos >= data.size(); }
    [[nodiscard]] char current() const { return data[pos]; }
    [[nodiscard]] bool next_is(char c) const { return pos + 1 < data.size() && data[pos + 1] == c; }

    void skip_white_and_comments() {
        while (pos < data.size()) {
            const char c = data[pos];
            if (is_white(c)) {
                ++pos;
            } else if (c == '%') {
                while (pos < data.size() && data[pos] != '\n' && data[pos] != '\r') {
                    ++pos;
                }
            } else {
                return;
            }
        }
    }

    [[nodiscard]] std::string_view regular_run() const {
        std::size_t end = pos;
        while (end < data.size() && is_regular(data[end])) {
            ++end;
        }
        return data.substr(pos, end - pos);
    }
};

Cursor cursor_of(ContentLexer& lexer) {
    return Cursor{lexer.data(), LexerAccess::pos(lexer)};
}

std::string read_name_bytes(Cursor& cursor) {
    ++cursor.pos; // the solidus
    const std::string_view run = cursor.regular_run();
    cursor.pos += run.size();
    std::string bytes;
    bytes.reserve(run.size());
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (run[i] == '#' && i + 2 < run.size()) {
            const int high = hex_value(run[i + 1]);
            const int low = hex_value(run[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        bytes.push_back(run[i]);
    }
    return bytes;
}

ContentToken read_string_token(Cursor& cursor, bool hexadecimal) {
    const std::size_t start = cursor.pos;
    DecodedString decoded = hexadecimal ? decode_hex_string(cursor.data, start + 1)
                                        : decode_literal_string(cursor.data, start + 1);
    cursor.pos = decoded.end;
    return ContentToken{ContentString{std::move(decoded.bytes), start, decoded.end}};
}

enum class ElementKind : std::uint8_t { End, Close, Marker, Keyword, Value };

struct Element {
    ElementKind kind = ElementKind::End;
    ContentToken value{};
};

ContentToken read_array(Cursor& cursor, int depth);
ContentToken read_dictionary(Cursor& cursor, int depth);

// One element of a container. `closing` is ']' for arrays, '>' for
// dictionaries (meaning ">>"), 0 for inline-image dictionaries. A keyword is
// reported without being consumed.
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
        return {.kind = ElementKind::Value, .value = ContentToken{ContentName{read_name_bytes(cursor)}}};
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

// The key/value rule of dictionaries: a Name becomes the pending key (any
// other value without a key is dropped); a pending key takes the next value.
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

// ---- inline images ---------------------------------------------------------------------------

// The filter of an inline image: a Name, or the first element of an Array
// when it is a Name. `present` tells whether there was a Filter entry at all.
struct InlineFilter {
    bool present = false;
    std::optional<std::string> name{};
};

InlineFilter inline_filter(const ContentDictionary& dictionary) {
    const ContentToken* entry = dictionary.find_either("Filter", "F");
    if (entry == nullptr) {
        return {};
    }
    InlineFilter filter{.present = true};
    const ContentName* name = entry->name();
    if (name == nullptr) {
        if (const ContentArray* array = entry->array(); array != nullptr && !array->items.empty()) {
            name = array->items.front().name();
        }
    }
    if (name != nullptr) {
        filter.name = image_edit::expand_filter_abbreviation(name->bytes);
    }
    return filter;
}

// A positive finite number truncated to an integer (saturating), else 0.
std::uint64_t positive_count(const ContentToken* token) {
    if (token == nullptr) {
        return 0;
    }
    const float* number = token->number();
    if (number == nullptr || !std::isfinite(*number) || *number <= 0.0f) {
        return 0;
    }
    constexpr double max = static_cast<double>(std::numeric_limits<std::uint64_t>::max());
    const double value = std::trunc(static_cast<double>(*number));
    return value >= max ? std::numeric_limits<std::uint64_t>::max()
                        : static_cast<std::uint64_t>(value);
}

int colour_space_components(std::string_view name) {
    for (const std::string_view one : {"G", "I", "CalGray", "Indexed", "DeviceGray"}) {
        if (name == one) {
            return 1;
        }
    }
    for (const std::string_view three : {"RGB", "Lab", "CalRGB", "DeviceRGB"}) {
        if (name == three) {
            return 3;
        }
    }
    if (name == "CMYK" || name == "DeviceCMYK") {
        return 4;
    }
    return 0;
}

// The data length an unfiltered inline image's geometry gives, or none.
std::optional<std::size_t> geometry_length(const ContentDictionary& dictionary, std::size_t rest) {
    std::uint64_t bits_per_pixel = 1;
    if (const ContentToken* space = dictionary.find_either("ColorSpace", "CS")) {
        const ContentName* name = space->name();
        if (name == nullptr) {
            if (const ContentArray* array = space->array(); array != nullptr && !array->items.empty()) {
                name = array->items.front().name();
            }
        }
        const int components = name != nullptr ? colour_space_components(name->bytes) : 0;
        if (components == 0) {
            return std::nullopt;
        }
        const std::uint64_t bpc = positive_count(find_inline_image_bpc_entry(dictionary));
        if (bpc > std::numeric_limits<std::uint64_t>::max() / 4) {
            return std::nullopt;
        }
        bits_per_pixel = static_cast<std::uint64_t>(components) * bpc;
    }
    const std::uint64_t width = positive_count(dictionary.find_either("Width", "W"));
    const std::uint64_t height = positive_count(dictionary.find_either("Height", "H"));
    if (bits_per_pixel != 0 && width > (std::numeric_limits<std::uint64_t>::max() - 7) / bits_per_pixel) {
        return std::nullopt;
    }
    const std::uint64_t row_bytes = (width * bits_per_pixel + 7) / 8;
    if (height != 0 && row_bytes > std::numeric_limits<std::uint64_t>::max() / height) {
        return std::nullopt;
    }
    const std::uint64_t length = row_bytes * height;
    return static_cast<std::size_t>(std::min<std::uint64_t>(length, rest));
}

std::size_t run_length_data_length(std::string_view rest) {
    std::size_t pos = 0;
    while (pos < rest.size()) {
        const auto length = static_cast<unsigned char>(rest[pos]);
        if (length == 128) {
            return pos + 1;
        }
        pos += length < 128 ? std::size_t{length} + 2 : 2;
    }
    return rest.size();
}

std::size_t after_first(std::string_view rest, std::string_view marker) {
    const std::size_t found = rest.find(marker);
    return found == std::string_view::npos ? rest.size() : found + marker.size();
}

// The predicted data length of sub-step 3, or none (go to the declared length).
std::optional<std::size_t>
predicted_length(ContentLexer& lexer, const ContentDictionary& dictionary, std::size_t data_start) {
    const std::string_view rest = lexer.data().substr(data_start);
    const InlineFilter filter = inline_filter(dictionary);
    if (!filter.present) {
        return geometry_length(dictionary, rest.size());
    }
    if (!filter.name) {
        return 0;
    }
    const std::string_view name = *filter.name;
    if (name == "DCTDecode") {
        return jpeg_stream_length(rest);
    }
    if (name == "FlateDecode") {
        return flate_stream_length(rest, LexerAccess::scratch(lexer));
    }
    if (name == "ASCII85Decode") {
        return after_first(rest, "~>");
    }
    if (name == "ASCIIHexDecode") {
        return after_first(rest, ">");
    }
    if (name == "RunLengthDecode") {
        return run_length_data_length(rest);
    }
    if (name == "LZWDecode" || name == "CCITTFaxDecode") {
        return std::nullopt;
    }
    return 0;
}

struct ImageEnd {
    std::size_t data_end = 0;
    std::size_t operation_end = 0;
};

// Sub-step 4: tokens from `from` to the first "EI" operator. Walks that reach
// the end are remembered by their token start positions, so that no position
// is walked to the end twice.
std::optional<ImageEnd> confirm_with_tokens(ContentLexer& lexer, std::size_t from) {
    std::vector<bool>& dead = LexerAccess::dead_walks(lexer);
    std::vector<std::size_t> visited;
    lexer.set_position(from);
    std::size_t last_end = from;
    for (;;) {
        const std::size_t at = lexer.position();
        if (!dead.empty() && dead[at]) {
            break;
        }
        visited.push_back(at);
        const LexedToken lexed = content_lexer_next_token(lexer);
        if (lexed.kind == LexKind::End) {
            break;
        }
        if (lexed.kind == LexKind::Token) {
            if (const ContentOperator* op = lexed.token.op(); op != nullptr && op->bytes == "EI") {
                return ImageEnd{.data_end = last_end, .operation_end = lexed.end};
            }
        }
        last_end = lexer.position();
    }
    if (dead.empty()) {
        dead.assign(lexer.data().size() + 1, false);
    }
    for (const std::size_t at : visited) {
        dead[at] = true;
    }
    return std::nullopt;
}

// Sub-step 5: the declared /Length (or /L), confirmed by "EI" after it.
std::optional<ImageEnd>
confirm_declared_length(std::string_view data, const ContentDictionary& dictionary, std::size_t data_start) {
    const ContentToken* entry = dictionary.find_either("Length", "L");
    if (entry == nullptr || entry->number() == nullptr) {
        return std::nullopt;
    }
    const float declared = *entry->number();
    if (!std::isfinite(declared) || declared < 0.0f) {
        return std::nullopt;
    }
    const double truncated = std::trunc(static_cast<double>(declared));
    const std::size_t rest = data.size() - data_start;
    const std::size_t length =
        truncated >= static_cast<double>(rest) ? rest : static_cast<std::size_t>(truncated);
    std::size_t pos = data_start + length;
    const std::size_t data_end = pos;
    while (pos < data.size() && is_white(data[pos])) {
        ++pos;
    }
    if (pos + 2 <= data.size() && data[pos] == 'E' && data[pos + 1] == 'I' &&
        (pos + 2 == data.size() || !is_regular(data[pos + 2]))) {
        return ImageEnd{.data_end = data_end, .operation_end = pos + 2};
    }
    return std::nullopt;
}

bool plausible_operator_byte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '"' || c == '\'' || c == '*' ||
           c == '0' || c == '1';
}

// Whether the bytes after an "EI" at `at` look like content again.
bool plausible_after_ei(std::string_view data, std::size_t at) {
    const std::size_t after = at + 2;
    const std::string_view window = data.substr(after, std::min(ei_window, data.size() - after));
    for (const char c : window) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || (byte < 0x20 && !is_white(c))) {
            return false;
        }
    }
    const bool cut = data.size() - after > ei_window;
    ContentLexer window_lexer(window);
    for (int i = 0; i < 4; ++i) {
        const LexedToken lexed = content_lexer_next_token(window_lexer);
        if (lexed.kind == LexKind::End) {
            return true;
        }
        const ContentOperator* op = lexed.token.op();
        if (lexed.kind != LexKind::Token || op == nullptr) {
            continue;
        }
        if (cut && lexed.end == window.size()) {
            return true;
        }
        if (op->bytes.size() > 3 || !std::ranges::all_of(op->bytes, plausible_operator_byte)) {
            return false;
        }
    }
    return true;
}

// Sub-step 6: the first plausible "EI" between white space.
ImageEnd search_end_keyword(std::string_view data, std::size_t data_start) {
    std::size_t from = data_start;
    for (;;) {
        const std::size_t at = data.find("EI", from);
        if (at == std::string_view::npos) {
            return ImageEnd{.data_end = data.size(), .operation_end = data.size()};
        }
        const bool before = at == data_start || is_white(data[at - 1]);
        const bool after = at + 2 == data.size() || is_white(data[at + 2]);
        if (before && after && plausible_after_ei(data, at)) {
            return ImageEnd{
                .data_end = at == data_start ? data_start : at - 1, .operation_end = at + 2};
        }
        from = at + 1;
    }
}

} // namespace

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
    DecodedString result;
    std::size_t pos = std::min(start, data.size());
    int depth = 1;
    while (pos < data.size()) {
        const char c = data[pos++];
        if (c == '(') {
            ++depth;
            result.bytes.push_back(c);
        } else if (c == ')') {
            if (--depth == 0) {
                result.end = pos;
                return result;
            }
            result.bytes.push_back(c);
        } else if (c == '\r') {
            if (pos < data.size() && data[pos] == '\n') {
                ++pos;
            }
            result.bytes.push_back('\n');
        } else if (c != '\\') {
            result.bytes.push_back(c);
        } else if (pos < data.size()) {
            const char e = data[pos++];
            switch (e) {
            case 'n':
                result.bytes.push_back('\n');
                break;
            case 'r':
                result.bytes.push_back('\r');
                break;
            case 't':
                result.bytes.push_back('\t');
                break;
            case 'b':
                result.bytes.push_back('\b');
                break;
            case 'f':
                result.bytes.push_back('\f');
                break;
            case '\n':
                break;
            case '\r':
                if (pos < data.size() && data[pos] == '\n') {
                    ++pos;
                }
                break;
            default:
                if (e >= '0' && e <= '7') {
                    unsigned value = static_cast<unsigned>(e - '0');
                    for (int i = 0; i < 2 && pos < data.size() && data[pos] >= '0' && data[pos] <= '7';
                         ++i) {
                        value = value * 8 + static_cast<unsigned>(data[pos++] - '0');
                    }
                    result.bytes.push_back(static_cast<char>(value & 0xFFU));
                } else {
                    result.bytes.push_back(e);
                }
            }
        }
    }
    result.end = data.size();
    return result;
}

DecodedString decode_hex_string(std::string_view data, std::size_t start) {
    DecodedString result;
    std::size_t pos = std::min(start, data.size());
    int high = -1;
    while (pos < data.size()) {
        const char c = data[pos++];
        if (c == '>') {
            break;
        }
        const int value = hex_value(c);
        if (value < 0) {
            continue;
        }
        if (high < 0) {
            high = value;
        } else {
            result.bytes.push_back(static_cast<char>(high * 16 + value));
            high = -1;
        }
    }
    if (high >= 0) {
        result.bytes.push_back(static_cast<char>(high * 16));
    }
    result.end = pos;
    return result;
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

const ContentToken* find_inline_image_bpc_entry(const ContentDictionary& dictionary) noexcept {
    return dictionary.find_either("BPC", "BitsPerComponent");
}

std::size_t jpeg_stream_length(std::string_view rest) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
    const std::size_t n = rest.size();
    if (n < 2 || byte(0) != 0xFF || byte(1) != 0xD8) {
        return 0;
    }
    if (n < 4) {
        return n;
    }
    std::size_t pos = 2;
    while (pos < n) {
        if (byte(pos) != 0xFF) {
            ++pos;
            continue;
        }
        if (pos + 1 >= n) {
            return n;
        }
        const unsigned char marker = byte(pos + 1);
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
        } else if (marker == 0xFF) {
            ++pos;
        } else if (marker == 0xD9) {
            return pos + 2;
        } else {
            if (pos + 4 > n) {
                return n;
            }
            const std::size_t length = std::size_t{byte(pos + 2)} << 8U | byte(pos + 3);
            std::size_t next = pos + 2 + length;
            if (marker == 0xDA) {
                // Entropy-coded data: up to the next marker other than a
                // stuffed zero or a restart marker.
                for (;; ++next) {
                    if (next + 1 >= n) {
                        return n;
                    }
                    const unsigned char following = byte(next + 1);
                    if (byte(next) == 0xFF && following != 0x00 &&
                        !(following >= 0xD0 && following <= 0xD7)) {
                        break;
                    }
                }
            }
            pos = next;
        }
    }
    return n;
}

std::size_t flate_stream_length(std::string_view rest, std::vector<unsigned char>& scratch) {
    if (scratch.size() < inflate_chunk) {
        scratch.resize(inflate_chunk);
    }
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return 0;
    }
    std::size_t consumed = 0;
    for (;;) {
        const std::size_t remaining = rest.size() - consumed;
        const auto offered = static_cast<uInt>(std::min<std::size_t>(remaining, 1U << 30U));
        // zlib's interface is not const-correct; it never writes through next_in.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rest.data() + consumed));
        stream.avail_in = offered;
        stream.next_out = scratch.data();
        stream.avail_out = static_cast<uInt>(inflate_chunk);
        const int status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t used = offered - stream.avail_in;
        const std::size_t produced = inflate_chunk - stream.avail_out;
        consumed += used;
        if (status != Z_OK || (used == 0 && produced == 0)) {
            break;
        }
    }
    inflateEnd(&stream);
    return consumed;
}

ContentOperation read_inline_image(ContentLexer& lexer, std::size_t operation_start) {
    const std::string_view data = lexer.data();
    Cursor cursor = cursor_of(lexer);
    ContentDictionary dictionary{};
    std::optional<std::string> pending_key;
    std::size_t data_start = data.size();
    const auto result = [&](ImageEnd end) {
        lexer.set_position(end.operation_end);
        return ContentOperation{
            .inline_data = ByteRange{data_start, end.data_end},
            .operator_bytes = "BI",
            .operands = {ContentToken{std::move(dictionary)}},
            .start = operation_start,
            .end = end.operation_end,
        };
    };
    for (;;) {
        cursor.skip_white_and_comments();
        if (cursor.at_end()) {
            data_start = data.size();
            break;
        }
        if (is_regular(cursor.current())) {
            const std::string_view run = cursor.regular_run();
            if (run == "EI") {
                data_start = cursor.pos;
                return result(ImageEnd{.data_end = cursor.pos, .operation_end = cursor.pos + 2});
            }
            if (run == "ID") {
                cursor.pos += 2;
                if (!cursor.at_end() && is_white(cursor.current())) {
                    ++cursor.pos;
                }
                data_start = cursor.pos;
                break;
            }
        }
        Element element = read_element(cursor, 0, 1);
        if (element.kind == ElementKind::End) {
            data_start = data.size();
            break;
        }
        if (element.kind == ElementKind::Keyword) {
            cursor.pos += cursor.regular_run().size();
        } else if (element.kind == ElementKind::Value) {
            enter_dictionary_value(dictionary, pending_key, std::move(element.value));
        }
    }

    if (const std::optional<std::size_t> predicted = predicted_length(lexer, dictionary, data_start)) {
        if (auto end = confirm_with_tokens(lexer, data_start + *predicted)) {
            return result(*end);
        }
    }
    if (auto end = confirm_declared_length(data, dictionary, data_start)) {
        return result(*end);
    }
    return result(search_end_keyword(data, data_start));
}

} // namespace quorvane::core::text_edit::content
