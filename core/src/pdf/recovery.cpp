#include "core/src/pdf/recovery.hpp"

#include <fmt/format.h>

#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace quorvane::core::pdf {

namespace {

bool is_decimal_digit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

// Reads the digits that end just before `end` (exclusive), at most `max_digits`;
// returns where they start, or nullopt when there is none or too many.
std::optional<std::size_t>
digits_before(std::span<const std::uint8_t> bytes, std::size_t end, std::size_t max_digits) {
    std::size_t start = end;
    while (start > 0 && is_decimal_digit(bytes[start - 1])) {
        --start;
        if (end - start > max_digits) {
            return std::nullopt;
        }
    }
    if (start == end) {
        return std::nullopt;
    }
    return start;
}

std::optional<std::size_t> whitespace_before(std::span<const std::uint8_t> bytes, std::size_t end) {
    std::size_t start = end;
    while (start > 0 && is_pdf_whitespace(bytes[start - 1])) {
        --start;
    }
    if (start == end) {
        return std::nullopt;
    }
    return start;
}

std::uint64_t decimal(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t to) {
    std::uint64_t v = 0;
    for (std::size_t i = from; i < to; ++i) {
        v = v * 10 + static_cast<std::uint64_t>(bytes[i] - '0');
    }
    return v;
}

// "N G obj" ending with the "obj" at `at`: the header, if the bytes form one.
std::optional<std::pair<std::uint64_t, ObjectHeader>>
header_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (at + 3 < bytes.size() && is_pdf_regular(bytes[at + 3])) {
        return std::nullopt; // "objX" is another word
    }
    const auto gap2 = whitespace_before(bytes, at);
    if (!gap2) {
        return std::nullopt;
    }
    const auto gen_start = digits_before(bytes, *gap2, 5);
    if (!gen_start) {
        return std::nullopt;
    }
    const auto gap1 = whitespace_before(bytes, *gen_start);
    if (!gap1) {
        return std::nullopt;
    }
    const auto num_start = digits_before(bytes, *gap1, 10);
    if (!num_start) {
        return std::nullopt;
    }
    if (*num_start > 0 && is_pdf_regular(bytes[*num_start - 1])) {
        return std::nullopt;
    }
    const std::uint64_t number = decimal(bytes, *num_start, *gap1);
    const std::uint64_t generation = decimal(bytes, *gen_start, *gap2);
    if (generation > std::numeric_limits<std::uint16_t>::max()) {
        return std::nullopt;
    }
    ObjectHeader h{
        .id = ObjectId{.number = 0, .generation = static_cast<std::uint16_t>(generation)},
        .offset = *num_start};
    return std::pair{number, h};
}

struct TrailerCandidate {
    Dictionary dict{};
    std::size_t offset = 0;
    bool from_stream = false;
};

bool names_root(const Dictionary& d) {
    const Object* root = d.get("Root");
    return root != nullptr && root->as_reference().has_value();
}

// The last "trailer" keyword followed by a dictionary naming /Root (else the
// last followed by any dictionary).
std::optional<TrailerCandidate> last_trailer_keyword(
    std::span<const std::uint8_t> bytes, const Limits& limits, detail::ParseBudget& work) {
    const auto found = detail::find_all(bytes, "trailer", limits.max_scanned_headers);
    std::optional<TrailerCandidate> any;
    for (auto it = found.rbegin(); it != found.rend() && !work.exhausted(); ++it) {
        Lexer lexer(bytes, *it + 7);
        auto object = parse_direct_object(lexer, limits);
        work.charge(lexer.position() - *it);
        if (!object) {
            continue;
        }
        auto* dict = std::get_if<Dictionary>(&object->value);
        if (dict == nullptr) {
            continue;
        }
        TrailerCandidate c{.dict = std::move(*dict), .offset = *it, .from_stream = false};
        if (names_root(c.dict)) {
            return c;
        }
        if (!any) {
            any = std::move(c);
        }
    }
    return any;
}

bool has_type(const Dictionary& d, std::string_view type) {
    const Object* t = d.get("Type");
    if (t == nullptr) {
        return false;
    }
    auto name = t->as_name();
    return name && *name == type;
}

} // namespace

std::vector<ObjectHeader> scan_object_headers(std::span<const std::uint8_t> bytes,
                                              const Limits& limits) {
    std::vector<ObjectHeader> headers;
    std::size_t scanned = 0;
    std::size_t from = 0;
    while (scanned < limits.max_scanned_headers) {
        const auto at = detail::find_from(bytes, "obj", from);
        if (!at) {
            break;
        }
        from = *at + 3;
        auto h = header_at(bytes, *at);
        if (!h) {
            continue;
        }
        ++scanned;
        if (h->first == 0 || h->first > limits.max_object_number) {
            continue;
        }
        h->second.id.number = static_cast<std::uint32_t>(h->first);
        headers.push_back(h->second);
    }
    return headers;
}

std::expected<ParsedFile, ObjectError> recover_file(
    std::span<const std::uint8_t> bytes,
    const detail::Header& header,
    const Limits& limits,
    const detail::EndstreamIndex& endstreams,
    detail::ParseBudget& work) {
    const std::vector<ObjectHeader> headers = scan_object_headers(bytes, limits);

    // The last header of each id, for indirect stream lengths.
    std::unordered_map<ObjectId, std::size_t, ObjectIdHash> latest;
    for (const ObjectHeader& h : headers) {
        latest[h.id] = h.offset;
    }
    const LengthResolver resolve_length = [&](ObjectId id) -> std::optional<std::int64_t> {
        const auto it = latest.find(id);
        if (it == latest.end()) {
            return std::nullopt;
        }
        auto length = detail::parse_indirect_object(bytes, it->second, limits, {}, &endstreams, &work);
        if (!length) {
            return std::nullopt;
        }
        auto n = length->object.as_integer();
        return n ? std::optional<std::int64_t>(*n) : std::nullopt;
    };

    ParsedFile file;
    file.recovered = true;
    Document& doc = file.document;
    doc.version = header.version;
    doc.binary_mark = header.binary_mark;
    for (const ObjectHeader& h : headers) {
        if (work.exhausted()) {
            file.warnings.push_back("object parsing work limit reached: later objects left out");
            break;
        }
        auto parsed =
            detail::parse_indirect_object(bytes, h.offset, limits, resolve_length, &endstreams, &work);
        if (!parsed || parsed->id != h.id) {
            continue; // a later definition of the same id wins only when it reads
        }
        doc.objects.insert_or_assign(h.id, std::move(parsed->object));
        file.offsets[h.id] = h.offset;
    }
    if (doc.objects.empty()) {
        return std::unexpected(ObjectError::parse("no objects found in the file"));
    }

    std::optional<TrailerCandidate> chosen = last_trailer_keyword(bytes, limits, work);
    // The last cross-reference stream dictionary wins when it is later than
    // the keyword trailer, or names /Root where that one does not.
    std::optional<TrailerCandidate> stream_trailer;
    for (const auto& [id, offset] : file.offsets) {
        const auto* st = std::get_if<Stream>(&doc.objects.at(id).value);
        if (st == nullptr || !has_type(st->dict, "XRef")) {
            continue;
        }
        const bool better = !stream_trailer || (names_root(st->dict) && !names_root(stream_trailer->dict)) ||
                            (names_root(st->dict) == names_root(stream_trailer->dict) &&
                             offset > stream_trailer->offset);
        if (better) {
            stream_trailer = TrailerCandidate{.dict = st->dict, .offset = offset, .from_stream = true};
        }
    }
    if (stream_trailer) {
        const bool prefer_stream =
            !chosen || (names_root(stream_trailer->dict) && !names_root(chosen->dict)) ||
            (names_root(stream_trailer->dict) == names_root(chosen->dict) &&
             stream_trailer->offset > chosen->offset);
        if (prefer_stream) {
            chosen = std::move(stream_trailer);
        }
    }
    if (chosen) {
        doc.trailer = std::move(chosen->dict);
        doc.xref_form = chosen->from_stream ? XrefForm::Stream : XrefForm::Table;
    } else {
        file.warnings.push_back("no trailer found");
    }
    return file;
}

void repair_recovered_root(ParsedFile& file) {
    Document& doc = file.document;
    if (doc.catalog()) {
        return;
    }
    std::optional<ObjectId> catalog;
    std::size_t catalog_offset = 0;
    for (const auto& [id, object] : doc.objects) {
        const auto* d = std::get_if<Dictionary>(&object.value);
        if (d == nullptr || !has_type(*d, "Catalog")) {
            continue;
        }
        const auto at = file.offsets.find(id);
        const std::size_t offset = at == file.offsets.end() ? 0 : at->second;
        if (!catalog || offset >= catalog_offset) {
            catalog = id;
            catalog_offset = offset;
        }
    }
    if (catalog) {
        doc.trailer.set("Root", Object{*catalog});
        file.warnings.push_back(fmt::format(
            "trailer /Root rebuilt from catalog object {} {}", catalog->number, catalog->generation));
    }
}

} // namespace quorvane::core::pdf
