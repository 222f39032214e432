#include "core/src/pdf/parser.hpp"

#include "core/src/pdf/parser_internal.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace quorvane::core::pdf {

namespace {

bool is_keyword(const Token& t, std::string_view word) {
    return t.kind == TokenKind::Keyword && t.text == word;
}

class ValueParser {
public:
    ValueParser(Lexer& lexer, const Limits& limits)
        : lexer_(lexer)
        , limits_(limits) {}

    // `depth` counts the containers around the value being read.
    std::expected<Object, ObjectError> value(std::size_t depth) {
        auto token = lexer_.next();
        if (!token) {
            return std::unexpected(token.error());
        }
        Token& t = *token;
        switch (t.kind) {
        case TokenKind::Integer:
            return integer_or_reference(t);
        case TokenKind::Real:
            return Object{t.real};
        case TokenKind::Name:
            return Object{Name{std::move(t.text)}};
        case TokenKind::LiteralString:
            return Object{String{std::move(t.text), StringFormat::Literal}};
        case TokenKind::HexString:
            return Object{String{std::move(t.text), StringFormat::Hexadecimal}};
        case TokenKind::ArrayOpen:
            return array(t.offset, depth + 1);
        case TokenKind::DictOpen: {
            auto d = dictionary(t.offset, depth + 1);
            if (!d) {
                return std::unexpected(d.error());
            }
            return Object{std::move(*d)};
        }
        case TokenKind::Keyword:
            if (t.text == "true") {
                return Object{true};
            }
            if (t.text == "false") {
                return Object{false};
            }
            if (t.text == "null") {
                return Object{};
            }
            return std::unexpected(
                parse_error_at(fmt::format("unexpected keyword '{}'", clip(t.text)), t.offset));
        case TokenKind::ArrayClose:
            return std::unexpected(parse_error_at("unexpected ']'", t.offset));
        case TokenKind::DictClose:
            return std::unexpected(parse_error_at("unexpected '>>'", t.offset));
        case TokenKind::End:
            break;
        }
        return std::unexpected(parse_error_at("unexpected end of data", t.offset));
    }

    // After "<<": entries up to ">>".
    std::expected<Dictionary, ObjectError> dictionary(std::size_t start, std::size_t depth) {
        if (depth > limits_.max_nesting) {
            return std::unexpected(too_deep(start));
        }
        // Entries are gathered first: set() one by one would take time in the
        // square of the count for a large dictionary.
        std::vector<Dictionary::Entry> entries;
        for (;;) {
            auto key = lexer_.next();
            if (!key) {
                return std::unexpected(key.error());
            }
            if (key->kind == TokenKind::DictClose) {
                return Dictionary::from_entries(std::move(entries));
            }
            if (key->kind == TokenKind::End) {
                return std::unexpected(parse_error_at("unterminated dictionary", start));
            }
            if (key->kind != TokenKind::Name) {
                // A stray token where a key belongs (a doubled "0 R", a
                // misplaced "]") costs that token, not the dictionary.
                if (ends_object(*key)) {
                    return std::unexpected(parse_error_at("unterminated dictionary", start));
                }
                if (auto skipped = skip_stray(*key, depth); !skipped) {
                    return std::unexpected(skipped.error());
                }
                continue;
            }
            auto next = lexer_.peek();
            if (!next) {
                return std::unexpected(next.error());
            }
            if (next->kind == TokenKind::DictClose) {
                entries.emplace_back(std::move(key->text), Object{}); // key without a value
                continue;
            }
            if (next->kind == TokenKind::Keyword && !is_value_keyword(*next)) {
                if (ends_object(*next)) {
                    return std::unexpected(parse_error_at("unterminated dictionary", start));
                }
                (void)lexer_.next(); // no value can start with it: the entry is dropped
                continue;
            }
            if (next->kind == TokenKind::ArrayClose) {
                (void)lexer_.next();
                continue;
            }
            auto v = value(depth);
            if (!v) {
                return std::unexpected(v.error());
            }
            entries.emplace_back(std::move(key->text), std::move(*v));
        }
    }

private:
    // Keywords that end an indirect object: a container still open when one
    // comes is unterminated, and the keyword is not skipped over.
    static bool ends_object(const Token& t) {
        return t.kind == TokenKind::Keyword &&
               (t.text == "endobj" || t.text == "stream" || t.text == "endstream" ||
                t.text == "obj" || t.text == "xref" || t.text == "trailer" ||
                t.text == "startxref");
    }

    static bool is_value_keyword(const Token& t) {
        return t.text == "true" || t.text == "false" || t.text == "null";
    }

    // Passes over a token found where a dictionary key belongs: a container
    // it opens is read whole and dropped with it; a closing "]" or a keyword
    // is dropped alone.
    std::expected<void, ObjectError> skip_stray(const Token& token, std::size_t depth) {
        switch (token.kind) {
        case TokenKind::ArrayOpen: {
            auto dropped = array(token.offset, depth + 1);
            if (!dropped) {
                return std::unexpected(dropped.error());
            }
            return {};
        }
        case TokenKind::DictOpen: {
            auto dropped = dictionary(token.offset, depth + 1);
            if (!dropped) {
                return std::unexpected(dropped.error());
            }
            return {};
        }
        default:
            return {};
        }
    }

    std::expected<Object, ObjectError> array(std::size_t start, std::size_t depth) {
        if (depth > limits_.max_nesting) {
            return std::unexpected(too_deep(start));
        }
        Array a;
        for (;;) {
            auto next = lexer_.peek();
            if (!next) {
                return std::unexpected(next.error());
            }
            if (next->kind == TokenKind::ArrayClose) {
                (void)lexer_.next();
                return Object{std::move(a)};
            }
            if (next->kind == TokenKind::End || ends_object(*next)) {
                return std::unexpected(parse_error_at("unterminated array", start));
            }
            if (next->kind == TokenKind::DictClose) {
                // "[1 2 >>": the array lost its "]"; the ">>" closes the
                // dictionary around it.
                return Object{std::move(a)};
            }
            if (next->kind == TokenKind::Keyword && !is_value_keyword(*next)) {
                (void)lexer_.next(); // a stray keyword ("R" of a doubled "0 R") is dropped
                continue;
            }
            auto v = value(depth);
            if (!v) {
                return std::unexpected(v.error());
            }
            a.items.push_back(std::move(*v));
        }
    }

    // "N G R" is a reference when N fits an object number and G a generation.
    Object integer_or_reference(const Token& first) {
        const std::size_t after_first = lexer_.position();
        if (first.integer >= 0 && first.integer <= std::numeric_limits<std::uint32_t>::max()) {
            auto second = lexer_.next();
            if (second && second->kind == TokenKind::Integer && second->integer >= 0 &&
                second->integer <= std::numeric_limits<std::uint16_t>::max()) {
                auto third = lexer_.next();
                if (third && is_keyword(*third, "R")) {
                    return Object{ObjectId{
                        .number = static_cast<std::uint32_t>(first.integer),
                        .generation = static_cast<std::uint16_t>(second->integer)}};
                }
            }
        }
        lexer_.seek(after_first);
        return Object{first.integer};
    }

    ObjectError too_deep(std::size_t offset) const {
        return parse_error_at(
            fmt::format("objects nested deeper than {} levels", limits_.max_nesting), offset);
    }

    static std::string_view clip(std::string_view s) { return s.substr(0, 32); }

    Lexer& lexer_;
    const Limits& limits_;
};

// The end of line after "stream": CR LF or LF (a lone CR is accepted too).
std::size_t skip_stream_eol(std::span<const std::uint8_t> bytes, std::size_t pos) {
    // Some writers put spaces between "stream" and the end of line.
    std::size_t p = pos;
    while (p < bytes.size() && (bytes[p] == ' ' || bytes[p] == '\t')) {
        ++p;
    }
    if (p < bytes.size() && bytes[p] == '\r') {
        ++p;
        if (p < bytes.size() && bytes[p] == '\n') {
            ++p;
        }
        return p;
    }
    if (p < bytes.size() && bytes[p] == '\n') {
        return p + 1;
    }
    return pos;
}

bool endstream_follows(std::span<const std::uint8_t> bytes, std::size_t pos) {
    while (pos < bytes.size() && is_pdf_whitespace(bytes[pos])) {
        ++pos;
    }
    constexpr std::string_view keyword = "endstream";
    return bytes.size() - pos >= keyword.size() &&
           std::memcmp(bytes.data() + pos, keyword.data(), keyword.size()) == 0;
}

std::optional<std::int64_t> declared_length(
    const Dictionary& dict, const LengthResolver& resolve_length) {
    const Object* length = dict.get("Length");
    if (length == nullptr) {
        return std::nullopt;
    }
    if (auto n = length->as_integer()) {
        return *n;
    }
    if (auto id = length->as_reference(); id && resolve_length) {
        return resolve_length(*id);
    }
    return std::nullopt;
}

// Reads the stream data that starts after the "stream" keyword at `keyword_end`.
std::expected<std::string, ObjectError> stream_data(
    std::span<const std::uint8_t> bytes,
    std::size_t keyword_end,
    const Dictionary& dict,
    const LengthResolver& resolve_length,
    const detail::EndstreamIndex* endstreams) {
    const std::size_t start = skip_stream_eol(bytes, keyword_end);
    if (const auto length = declared_length(dict, resolve_length)) {
        if (*length >= 0 && static_cast<std::uint64_t>(*length) <= bytes.size() - start) {
            const auto n = static_cast<std::size_t>(*length);
            if (endstream_follows(bytes, start + n)) {
                const auto data = bytes.subspan(start, n);
                return std::string(data.begin(), data.end());
            }
        }
    }
    // The /Length is missing, indirect and unknown, or wrong: the data runs to
    // the next "endstream", less the end of line written before it.
    const std::optional<std::size_t> end =
        endstreams != nullptr ? endstreams->next_at_or_after(start)
                              : detail::find_from(bytes, "endstream", start);
    if (!end) {
        return std::unexpected(parse_error_at("stream without endstream", keyword_end));
    }
    std::size_t stop = *end;
    if (stop > start && bytes[stop - 1] == '\n') {
        --stop;
        if (stop > start && bytes[stop - 1] == '\r') {
            --stop;
        }
    } else if (stop > start && bytes[stop - 1] == '\r') {
        --stop;
    }
    const auto data = bytes.subspan(start, stop - start);
    return std::string(data.begin(), data.end());
}

// Reads the object at `offset`; `end` is left after the last byte it looked at.
std::expected<IndirectObject, ObjectError> parse_indirect_object_at(
    std::span<const std::uint8_t> bytes,
    std::size_t offset,
    const Limits& limits,
    const LengthResolver& resolve_length,
    const detail::EndstreamIndex* endstreams,
    std::size_t& end) {
    if (offset >= bytes.size()) {
        return std::unexpected(parse_error_at("object offset beyond the end of the file", offset));
    }
    Lexer lexer(bytes, offset);
    // However the parse ends, `end` is where the lexer got to.
    struct EndGuard {
        const Lexer& lexer;
        std::size_t& end;
        ~EndGuard() { end = std::max(end, lexer.position()); }
    } guard{lexer, end};
    auto number = lexer.next();
    auto generation = number ? lexer.next() : number;
    auto keyword = generation ? lexer.next() : generation;
    if (!number || !generation || !keyword || number->kind != TokenKind::Integer ||
        generation->kind != TokenKind::Integer || !is_keyword(*keyword, "obj") ||
        number->integer < 0 || number->integer > std::numeric_limits<std::uint32_t>::max() ||
        generation->integer < 0 ||
        generation->integer > std::numeric_limits<std::uint16_t>::max()) {
        return std::unexpected(parse_error_at("expected an object header", offset));
    }
    IndirectObject result{.id = ObjectId{
                              .number = static_cast<std::uint32_t>(number->integer),
                              .generation = static_cast<std::uint16_t>(generation->integer)}};
    auto first = lexer.peek();
    if (first && is_keyword(*first, "endobj")) {
        return result; // an empty object body reads as null
    }
    auto value = parse_direct_object(lexer, limits);
    if (!value) {
        return std::unexpected(value.error());
    }
    auto* dict = std::get_if<Dictionary>(&value->value);
    if (dict != nullptr) {
        auto next = lexer.next();
        if (next && is_keyword(*next, "stream")) {
            auto data = stream_data(bytes, next->offset + 6, *dict, resolve_length, endstreams);
            if (!data) {
                return std::unexpected(data.error());
            }
            end = next->offset + 6 + data->size();
            result.object = Object{Stream::with_content(std::move(*dict), std::move(*data))};
            return result;
        }
    }
    result.object = std::move(*value);
    return result;
}

} // namespace

std::expected<Object, ObjectError> parse_direct_object(Lexer& lexer, const Limits& limits) {
    ValueParser parser(lexer, limits);
    return parser.value(0);
}

std::expected<Object, ObjectError> parse_direct_object(std::string_view text, const Limits& limits) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    Lexer lexer(std::span<const std::uint8_t>(data, text.size()));
    return parse_direct_object(lexer, limits);
}

std::expected<IndirectObject, ObjectError> parse_indirect_object(
    std::span<const std::uint8_t> bytes,
    std::size_t offset,
    const Limits& limits,
    const LengthResolver& resolve_length) {
    return detail::parse_indirect_object(bytes, offset, limits, resolve_length, nullptr);
}

namespace detail {

std::expected<IndirectObject, ObjectError> parse_indirect_object(
    std::span<const std::uint8_t> bytes,
    std::size_t offset,
    const Limits& limits,
    const LengthResolver& resolve_length,
    const EndstreamIndex* endstreams,
    ParseBudget* work) {
    if (work != nullptr && work->exhausted()) {
        return std::unexpected(parse_error_at("object parsing work limit reached", offset));
    }
    std::size_t end = offset;
    auto result = parse_indirect_object_at(bytes, offset, limits, resolve_length, endstreams, end);
    if (work != nullptr) {
        work->charge(end > offset ? end - offset : 1);
    }
    return result;
}

ParseBudget parse_budget(std::size_t size, const Limits& limits) {
    const std::size_t max = std::numeric_limits<std::size_t>::max();
    const std::size_t scaled =
        limits.parse_work_factor != 0 && size > max / limits.parse_work_factor
            ? max
            : size * limits.parse_work_factor;
    return ParseBudget{scaled > max - limits.parse_work_slack_bytes ? max
                                                                    : scaled + limits.parse_work_slack_bytes};
}

std::vector<std::size_t>
find_all(std::span<const std::uint8_t> bytes, std::string_view needle, std::size_t max_count) {
    std::vector<std::size_t> found;
    std::size_t from = 0;
    while (found.size() < max_count) {
        const auto at = find_from(bytes, needle, from);
        if (!at) {
            break;
        }
        found.push_back(*at);
        from = *at + 1;
    }
    return found;
}

std::optional<std::size_t>
find_from(std::span<const std::uint8_t> bytes, std::string_view needle, std::size_t from) {
    if (needle.empty() || from >= bytes.size() || bytes.size() - from < needle.size()) {
        return std::nullopt;
    }
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    const std::string_view hay(begin + from, bytes.size() - from);
    const auto at = hay.find(needle);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return from + at;
}

EndstreamIndex::EndstreamIndex(std::span<const std::uint8_t> bytes)
    : offsets_(find_all(bytes, "endstream", std::numeric_limits<std::size_t>::max())) {}

std::optional<std::size_t> EndstreamIndex::next_at_or_after(std::size_t offset) const {
    const auto it = std::lower_bound(offsets_.begin(), offsets_.end(), offset);
    if (it == offsets_.end()) {
        return std::nullopt;
    }
    return *it;
}

bool acceptable_number(std::int64_t number, const Limits& limits) {
    return number > 0 && number <= static_cast<std::int64_t>(limits.max_object_number);
}

std::expected<Object, ObjectError> parse_packed_object(
    std::span<const std::uint8_t> bytes, std::size_t start, const Limits& limits, std::size_t& end) {
    Lexer lexer(bytes, start);
    auto object = parse_direct_object(lexer, limits);
    end = lexer.position();
    if (!object) {
        return object;
    }
    auto* dict = std::get_if<Dictionary>(&object->value);
    if (dict == nullptr) {
        return object;
    }
    const std::size_t after = lexer.position();
    auto next = lexer.next();
    if (!next || !is_keyword(*next, "stream")) {
        lexer.seek(after);
        return object;
    }
    // A stream stored inside an object stream, which the format forbids but
    // writers produce (an object stream packed in another one): its data is
    // read as at the top level, bounded by the containing stream.
    auto data = stream_data(bytes, lexer.position(), *dict, {}, nullptr);
    if (!data) {
        return std::unexpected(data.error());
    }
    end = lexer.position() + data->size();
    Stream stream;
    stream.dict = std::move(*dict);
    stream.dict.set("Length", static_cast<std::int64_t>(data->size()));
    stream.content = std::move(*data);
    return Object{std::move(stream)};
}

} // namespace detail

} // namespace quorvane::core::pdf
