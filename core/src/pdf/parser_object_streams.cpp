// Object streams (ISO 32000-2, 7.5.7): the objects packed in /Type /ObjStm
// streams join the document after the streams are decrypted.
#include "core/src/pdf/parser.hpp"

#include "core/src/pdf/parser_internal.hpp"
#include "core/src/pdf/recovery.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <set>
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
    std::size_t end = start;
    auto object = detail::parse_packed_object(bytes, start, limits, end);
    work.charge(end > start ? end - start : 1);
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

// Object streams packed in other object streams are read once their
// container has been; deeper nesting than this is left unread.
constexpr int max_object_stream_nesting = 8;

using Wanted = std::vector<std::pair<std::uint32_t, std::uint32_t>>; // (number, index)

void expand_one_listed(
    ParsedFile& file,
    std::uint32_t stream_number,
    const Wanted& wanted,
    const Limits& limits,
    detail::DecodeBudget& budget) {
    const Stream* st = object_stream(file.document, stream_number);
    if (st == nullptr) {
        file.warnings.push_back(fmt::format("object stream {} missing", stream_number));
        return;
    }
    auto contents = read_object_stream(*st, limits, budget);
    if (!contents) {
        file.warnings.push_back(fmt::format(
            "object stream {} unreadable: {}", stream_number, contents.error().message()));
        return;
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

void expand_listed(ParsedFile& file, const Limits& limits, detail::DecodeBudget& budget) {
    std::map<std::uint32_t, Wanted> pending;
    for (const auto& [number, ref] : file.compressed) {
        pending[ref.stream_number].emplace_back(number, ref.index);
    }
    for (int pass = 0; pass <= max_object_stream_nesting && !pending.empty(); ++pass) {
        std::map<std::uint32_t, Wanted> later;
        bool progressed = false;
        for (auto& [stream_number, wanted] : pending) {
            if (object_stream(file.document, stream_number) == nullptr &&
                file.compressed.contains(stream_number)) {
                later.emplace(stream_number, std::move(wanted)); // packed itself: not read yet
                continue;
            }
            expand_one_listed(file, stream_number, wanted, limits, budget);
            progressed = true;
        }
        pending = std::move(later);
        if (!progressed) {
            break;
        }
    }
    for (const auto& [stream_number, wanted] : pending) {
        file.warnings.push_back(fmt::format("object stream {} missing", stream_number));
    }
}

// Recovered files: every object stream, the latest first, never replacing an
// object found at the top level or in a later stream.
void expand_all(ParsedFile& file, const Limits& limits, detail::DecodeBudget& budget) {
    std::set<ObjectId> expanded;
    // Each pass reads the object streams the previous one brought out of
    // other object streams.
    for (int pass = 0; pass <= max_object_stream_nesting; ++pass) {
        std::vector<std::pair<std::size_t, ObjectId>> streams;
        for (const auto& [id, object] : file.document.objects) {
            if (is_object_stream(object) && !expanded.contains(id)) {
                const auto at = file.offsets.find(id);
                streams.emplace_back(at == file.offsets.end() ? 0 : at->second, id);
            }
        }
        if (streams.empty()) {
            break;
        }
        std::sort(streams.begin(), streams.end(), std::greater<>());
        for (const auto& [offset, id] : streams) {
            expanded.insert(id);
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
