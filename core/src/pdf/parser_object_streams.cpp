// Object streams (ISO 32000-2, 7.5.7): the objects packed in /Type /ObjStm
// streams join the document after the streams are decrypted.
#include "core/src/pdf/parser.hpp"

#include "core/src/pdf/parser_internal.hpp"
#include "core/src/pdf/recovery.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace quorvane::core::pdf {

namespace {

struct Packed {
    std::uint32_t number = 0;
    std::size_t offset = 0; // from /First
};

// The decoded stream and its header of (number, offset) pairs.
struct Contents {
    std::string data{};
    std::size_t first = 0;
    std::vector<Packed> entries{};
};

std::expected<Contents, ObjectError>
read_object_stream(const Stream& stream, const Limits& limits, detail::DecodeBudget& budget) {
    const Object* n = stream.dict.get("N");
    const Object* first = stream.dict.get("First");
    auto count = n != nullptr ? n->as_integer() : std::unexpected(ObjectError::missing_key("N"));
    auto start = first != nullptr ? first->as_integer()
                                  : std::unexpected(ObjectError::missing_key("First"));
    if (!count || !start || *count < 0 || *start < 0) {
        return std::unexpected(ObjectError::parse("object stream without a valid /N and /First"));
    }
    auto data = detail::decode_structure_stream(stream, limits, budget);
    if (!data) {
        return std::unexpected(data.error());
    }
    if (static_cast<std::uint64_t>(*start) > data->size()) {
        return std::unexpected(ObjectError::parse("object stream /First beyond its data"));
    }
    Contents c;
    c.first = static_cast<std::size_t>(*start);
    c.data = std::move(*data);
    const auto bytes = std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(c.data.data()), c.first);
    Lexer lexer(bytes);
    const auto wanted = std::min<std::uint64_t>(
        static_cast<std::uint64_t>(*count), limits.max_objects_per_object_stream);
    for (std::uint64_t i = 0; i < wanted; ++i) {
        auto number = lexer.next();
        auto offset = number ? lexer.next() : number;
        if (!offset || number->kind != TokenKind::Integer || offset->kind != TokenKind::Integer ||
            number->integer < 0 || offset->integer < 0) {
            break; // fewer pairs than /N announces: keep those present
        }
        if (number->integer > std::numeric_limits<std::uint32_t>::max() ||
            static_cast<std::uint64_t>(offset->integer) >= c.data.size() - c.first) {
            c.entries.push_back(Packed{.number = 0, .offset = 0}); // keeps indexes aligned
            continue;
        }
        c.entries.push_back(Packed{
            .number = static_cast<std::uint32_t>(number->integer),
            .offset = static_cast<std::size_t>(offset->integer)});
    }
    return c;
}

std::expected<Object, ObjectError>
packed_object(const Contents& c, const Packed& p, const Limits& limits, detail::ParseBudget& work) {
    if (work.exhausted()) {
        return std::unexpected(ObjectError::parse("object parsing work limit reached"));
    }
    const auto bytes = std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(c.data.data()), c.data.size());
    const std::size_t start = c.first + p.offset;
    Lexer lexer(bytes, start);
    auto object = parse_direct_object(lexer, limits);
    work.charge(lexer.position() > start ? lexer.position() - start : 1);
    return object;
}

// Adds the object `p` of `c` unless the document already holds that id.
bool add_packed(
    Document& doc, const Contents& c, const Packed& p, const Limits& limits, detail::ParseBudget& work) {
    if (!detail::acceptable_number(p.number, limits)) {
        return false;
    }
    const ObjectId id{.number = p.number, .generation = 0};
    if (doc.find(id) != nullptr) {
        return false;
    }
    auto object = packed_object(c, p, limits, work);
    if (!object) {
        return false;
    }
    doc.objects.emplace(id, std::move(*object));
    return true;
}

const Stream* object_stream(const Document& doc, std::uint32_t number) {
    const Object* o = doc.find(ObjectId{.number = number, .generation = 0});
    return o == nullptr ? nullptr : std::get_if<Stream>(&o->value);
}

bool is_object_stream(const Object& o) {
    const auto* st = std::get_if<Stream>(&o.value);
    if (st == nullptr) {
        return false;
    }
    const Object* type = st->dict.get("Type");
    auto name = type != nullptr ? type->as_name() : std::unexpected(ObjectError{});
    return name && *name == "ObjStm";
}

void expand_listed(ParsedFile& file, const Limits& limits, detail::DecodeBudget& budget) {
    std::map<std::uint32_t, std::vector<std::pair<std::uint32_t, std::uint32_t>>> by_stream;
    for (const auto& [number, ref] : file.compressed) {
        by_stream[ref.stream_number].emplace_back(number, ref.index);
    }
    for (const auto& [stream_number, wanted] : by_stream) {
        const Stream* st = object_stream(file.document, stream_number);
        if (st == nullptr) {
            file.warnings.push_back(fmt::format("object stream {} missing", stream_number));
            continue;
        }
        auto contents = read_object_stream(*st, limits, budget);
        if (!contents) {
            file.warnings.push_back(fmt::format(
                "object stream {} unreadable: {}", stream_number, contents.error().message()));
            continue;
        }
        detail::ParseBudget work = detail::parse_budget(contents->data.size(), limits);
        std::size_t missing = 0;
        for (const auto& [number, index] : wanted) {
            // The entry at the listed index, or else the entry of that number.
            const Packed* p = nullptr;
            if (index < contents->entries.size() && contents->entries[index].number == number) {
                p = &contents->entries[index];
            } else {
                const auto it = std::find_if(
                    contents->entries.begin(), contents->entries.end(), [&](const Packed& e) {
                        return e.number == number;
                    });
                p = it == contents->entries.end() ? nullptr : &*it;
            }
            if (p == nullptr || !add_packed(file.document, *contents, *p, limits, work)) {
                if (file.document.find(ObjectId{.number = number, .generation = 0}) == nullptr) {
                    ++missing;
                }
            }
        }
        if (missing > 0) {
            file.warnings.push_back(
                fmt::format("{} objects missing from object stream {}", missing, stream_number));
        }
    }
}

// Recovered files: every object stream, the latest first, never replacing an
// object found at the top level or in a later stream.
void expand_all(ParsedFile& file, const Limits& limits, detail::DecodeBudget& budget) {
    std::vector<std::pair<std::size_t, ObjectId>> streams;
    for (const auto& [id, object] : file.document.objects) {
        if (is_object_stream(object)) {
            const auto at = file.offsets.find(id);
            streams.emplace_back(at == file.offsets.end() ? 0 : at->second, id);
        }
    }
    std::sort(streams.begin(), streams.end(), std::greater<>());
    for (const auto& [offset, id] : streams) {
        const auto* st = std::get_if<Stream>(&file.document.objects.at(id).value);
        auto contents = read_object_stream(*st, limits, budget);
        if (!contents) {
            file.warnings.push_back(fmt::format(
                "object stream {} unreadable: {}", id.number, contents.error().message()));
            continue;
        }
        detail::ParseBudget work = detail::parse_budget(contents->data.size(), limits);
        for (const Packed& p : contents->entries) {
            (void)add_packed(file.document, *contents, p, limits, work);
        }
    }
    repair_recovered_root(file);
}

} // namespace

void expand_object_streams(ParsedFile& file, const Limits& limits) {
    detail::DecodeBudget budget{limits.max_total_structure_bytes};
    if (file.recovered) {
        expand_all(file, limits, budget);
    } else {
        expand_listed(file, limits, budget);
    }
    file.compressed.clear();
    const std::uint32_t highest =
        file.document.objects.empty() ? 0 : file.document.objects.rbegin()->first.number;
    file.document.max_id = std::max(file.document.max_id, highest);
}

} // namespace quorvane::core::pdf
