#include "core/src/text_edit/content/lexer.hpp"
#include "core/src/text_edit/content/lexer_internal.hpp"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quorvane::core::text_edit::content {

using namespace lexer_detail;

namespace {

// The filter of an inline image: a Name, or the first element of an Array
// when it is a Name. `present` tells whether there was a Filter entry at all.
struct InlineFilter {
    bool present = false;
    std::optional<std::string_view> name{}; // the full name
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
        filter.name = full_filter_name(name->bytes);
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
            if (const ContentArray* array = space->array();
                array != nullptr && !array->items.empty()) {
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
    if (bits_per_pixel != 0 &&
        width > (std::numeric_limits<std::uint64_t>::max() - 7) / bits_per_pixel) {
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

// The length of the image data as its filter or its geometry predicts it,
// or none when it cannot be predicted (the declared length is tried next).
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

// The first way to find the end of an image: after the predicted data, the
// tokens from `from` up to the first "EI" operator. Walks that reach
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

// The second way: the declared /Length (or /L), confirmed by "EI" after it.
std::optional<ImageEnd> confirm_declared_length(
    std::string_view data, const ContentDictionary& dictionary, std::size_t data_start) {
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

// The last way: the first plausible "EI" between white space.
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

    if (const std::optional<std::size_t> predicted =
            predicted_length(lexer, dictionary, data_start)) {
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
