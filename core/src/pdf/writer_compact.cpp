#include "core/src/pdf/writer_compact.hpp"

#include "core/src/pdf/filters.hpp"
#include "core/src/pdf/security.hpp"
#include "core/src/pdf/serialize.hpp"
#include "core/src/pdf/writer_full.hpp"
#include "core/src/pdf/writer_internal.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace quorvane::core::pdf {

namespace {

using writer_detail::BufferedOutput;
using writer_detail::WrittenXrefEntry;

// Written when the document has no usable binary mark of its own.
constexpr std::string_view default_binary_mark = "\xE2\xE3\xCF\xD3";

bool is_before_1_5(std::string_view version) {
    const auto point = version.find('.');
    if (point == std::string_view::npos) {
        return true;
    }
    int major = 0;
    int minor = 0;
    const std::string_view major_text = version.substr(0, point);
    const std::string_view minor_text = version.substr(point + 1);
    const auto major_result =
        std::from_chars(major_text.data(), major_text.data() + major_text.size(), major);
    const auto minor_result =
        std::from_chars(minor_text.data(), minor_text.data() + minor_text.size(), minor);
    if (major_result.ec != std::errc{} ||
        major_result.ptr != major_text.data() + major_text.size() ||
        minor_result.ec != std::errc{} || minor_text.empty()) {
        return true;
    }
    return major < 1 || (major == 1 && minor < 5);
}

// Keys of a trailer or old cross-reference stream that describe the file it
// was read from.
void drop_layout_keys(Dictionary& trailer) {
    for (const char* key :
         {"Prev", "XRefStm", "Type", "Size", "W", "Index", "Filter", "DecodeParms", "Length"}) {
        trailer.remove(key);
    }
}

struct Packing {
    std::vector<ObjectId> top_level{};
    std::vector<std::vector<ObjectId>> groups{}; // one per object stream
};

// `may_pack` is false for a document still enciphered as read: its strings are
// encrypted for their own object ids, which readers would not apply to
// objects inside an object stream, so everything stays at the top level.
Packing
plan_packing(const Document& document, std::optional<ObjectId> encrypt_dict, bool may_pack) {
    Packing packing;
    std::uint32_t last_number = 0;
    for (const auto& [id, object] : document.objects) {
        if (id.number == 0 || id.number == last_number || writer_detail::is_layout_object(object)) {
            continue;
        }
        last_number = id.number;
        const bool packable = may_pack && id.generation == 0 && object.kind() != Kind::Stream &&
                              (!encrypt_dict || *encrypt_dict != id);
        if (!packable) {
            packing.top_level.push_back(id);
            continue;
        }
        if (packing.groups.empty() || packing.groups.back().size() >= compact_objects_per_stream) {
            packing.groups.emplace_back();
        }
        packing.groups.back().push_back(id);
    }
    return packing;
}

// An object stream holding `ids` in order: "N1 O1 N2 O2 …" then the objects.
std::expected<Stream, ObjectError>
build_object_stream(const Document& document, std::span<const ObjectId> ids) {
    std::string header;
    std::string body;
    for (const ObjectId id : ids) {
        header += fmt::format("{} {} ", id.number, body.size());
        write_file_object(body, *document.find(id));
        body += '\n';
    }
    header.back() = '\n';
    const std::size_t first = header.size();
    auto compressed = flate_encode(header + body, 9);
    if (!compressed) {
        return std::unexpected(std::move(compressed.error()));
    }
    Dictionary dict;
    dict.set("Type", Object{Name{"ObjStm"}});
    dict.set("N", Object{static_cast<std::int64_t>(ids.size())});
    dict.set("First", Object{static_cast<std::int64_t>(first)});
    dict.set("Filter", Object{Name{"FlateDecode"}});
    return Stream::with_content(std::move(dict), std::move(*compressed));
}

// The entry rows, plain, or each behind a PNG "Up" tag byte (predictor 12),
// which turns runs of similar rows into runs of zeros.
std::string entry_rows(
    std::span<const WrittenXrefEntry> entries, std::size_t w2, std::size_t w3, bool predict_up) {
    const std::size_t row = 1 + w2 + w3;
    std::string previous(row, '\0');
    std::string current;
    std::string out;
    out.reserve(entries.size() * (row + 1));
    for (const WrittenXrefEntry& entry : entries) {
        current.clear();
        current.push_back(static_cast<char>(entry.type));
        writer_detail::append_big_endian(current, entry.field2, w2);
        writer_detail::append_big_endian(current, entry.field3, w3);
        if (!predict_up) {
            out += current;
            continue;
        }
        out.push_back('\x02');
        for (std::size_t i = 0; i < row; ++i) {
            out.push_back(static_cast<char>(
                static_cast<unsigned char>(current[i]) - static_cast<unsigned char>(previous[i])));
        }
        previous.swap(current);
    }
    return out;
}

std::expected<Stream, ObjectError>
build_xref_stream(Dictionary dict, std::vector<WrittenXrefEntry> entries, std::uint32_t size) {
    std::ranges::sort(entries, {}, &WrittenXrefEntry::number);
    std::uint64_t largest2 = 0;
    std::uint64_t largest3 = 0;
    for (const WrittenXrefEntry& entry : entries) {
        largest2 = std::max(largest2, entry.field2);
        largest3 = std::max<std::uint64_t>(largest3, entry.field3);
    }
    const std::size_t w2 = writer_detail::field_width(largest2, 1);
    const std::size_t w3 = writer_detail::field_width(largest3, 1);
    // The predictor wins when neighbouring rows are alike (objects grouped by
    // kind); rows alternating between object streams and offsets compress
    // better plain. The table is small next to the file: try both.
    auto predicted = flate_encode(entry_rows(entries, w2, w3, true), 9);
    if (!predicted) {
        return std::unexpected(std::move(predicted.error()));
    }
    auto plain = flate_encode(entry_rows(entries, w2, w3, false), 9);
    if (!plain) {
        return std::unexpected(std::move(plain.error()));
    }
    const bool use_predictor = predicted->size() < plain->size();
    dict.set("Type", Object{Name{"XRef"}});
    dict.set("Size", Object{static_cast<std::int64_t>(size)});
    Array widths;
    widths.items = {
        Object{std::int64_t{1}},
        Object{static_cast<std::int64_t>(w2)},
        Object{static_cast<std::int64_t>(w3)}};
    dict.set("W", Object{std::move(widths)});
    dict.set("Index", writer_detail::index_array(writer_detail::subsections_of(entries)));
    dict.set("Filter", Object{Name{"FlateDecode"}});
    if (use_predictor) {
        Dictionary parms;
        parms.set("Columns", Object{static_cast<std::int64_t>(1 + w2 + w3)});
        parms.set("Predictor", Object{std::int64_t{12}});
        dict.set("DecodeParms", Object{std::move(parms)});
    }
    return Stream::with_content(std::move(dict), std::move(use_predictor ? *predicted : *plain));
}

// True for a document kept as read without its key: the trailer's /Encrypt
// names a dictionary that really encrypts something.
bool is_still_enciphered(const Document& document) {
    if (!document.is_encrypted()) {
        return false;
    }
    const Object* encrypt = document.trailer.get("Encrypt");
    auto dict = document.get_dictionary(std::get<ObjectId>(encrypt->value));
    return !dict || !is_identity_only_encryption(**dict);
}

// The id the encryption dictionary is written under, stored in the document
// and named by the trailer; null when the document is written in clear.
// `record` receives the encryption with that id.
std::expected<std::optional<ObjectId>, ObjectError> place_encryption_dictionary(
    Document& document,
    const DocumentEncryption* encryption,
    std::optional<DocumentEncryption>& record) {
    if (encryption == nullptr) {
        // A document kept as parsed (identity-only encryption) still names its
        // dictionary, which must stay out of object streams.
        const Object* encrypt = document.trailer.get("Encrypt");
        if (encrypt != nullptr && encrypt->kind() == Kind::Reference) {
            return std::get<ObjectId>(encrypt->value);
        }
        return std::nullopt;
    }
    if (document.is_encrypted()) {
        return std::unexpected(ObjectError::encryption("document is already encrypted"));
    }
    auto placed = encryption_with_free_dict_id(document, *encryption);
    if (!placed) {
        return std::unexpected(std::move(placed.error()));
    }
    record = std::move(*placed);
    const ObjectId id = *record->encrypt_dict_id;
    document.set_object(id, Object{record->encrypt_dictionary()});
    document.trailer.set("Encrypt", Object{id});
    return id;
}

// Encrypts a top-level object for its id; the security handler leaves the
// encryption dictionary (the record's encrypt_dict_id) in clear.
std::expected<void, ObjectError>
encrypt_top_level(const std::optional<DocumentEncryption>& record, ObjectId id, Object& object) {
    if (!record) {
        return {};
    }
    return encrypt_object(*record, id, object);
}

} // namespace

std::expected<std::vector<std::uint8_t>, ObjectError>
write_compact_document(Document document, const DocumentEncryption* encryption) {
    std::optional<DocumentEncryption> record;
    const auto encrypt_dict = place_encryption_dictionary(document, encryption, record);
    if (!encrypt_dict) {
        return std::unexpected(encrypt_dict.error());
    }
    const Packing packing =
        plan_packing(document, *encrypt_dict, record || !is_still_enciphered(document));

    std::uint32_t highest = document.max_id;
    if (!document.objects.empty()) {
        highest = std::max(highest, document.objects.rbegin()->first.number);
    }
    if (UINT32_MAX - highest <= packing.groups.size() + 1) {
        return std::unexpected(ObjectError::write("no object numbers left for the compact write"));
    }

    VectorSink sink;
    BufferedOutput out(sink);
    out.append("%PDF-");
    out.append(is_before_1_5(document.version) ? std::string_view("1.5") : document.version);
    out.append("\n%");
    const bool own_mark =
        !document.binary_mark.empty() && writer_detail::is_valid_binary_mark(document.binary_mark);
    out.append(own_mark ? std::string_view(document.binary_mark) : default_binary_mark);
    out.append("\n");

    std::vector<WrittenXrefEntry> entries;
    entries.reserve(document.objects.size() + packing.groups.size() + 2);
    entries.push_back(WrittenXrefEntry{.number = 0, .type = 0, .field2 = 0, .field3 = 65535});
    for (const ObjectId id : packing.top_level) {
        Object& object = *document.find_mut(id);
        if (auto encrypted = encrypt_top_level(record, id, object); !encrypted) {
            return std::unexpected(std::move(encrypted.error()));
        }
        entries.push_back(WrittenXrefEntry{
            .number = id.number, .type = 1, .field2 = out.offset(), .field3 = id.generation});
        writer_detail::append_indirect_object(out.buffer(), id, object);
    }
    std::uint32_t next_number = highest + 1;
    for (const std::vector<ObjectId>& group : packing.groups) {
        auto stream = build_object_stream(document, group);
        if (!stream) {
            return std::unexpected(std::move(stream.error()));
        }
        const ObjectId stream_id{next_number++, 0};
        Object packed{std::move(*stream)};
        if (auto encrypted = encrypt_top_level(record, stream_id, packed); !encrypted) {
            return std::unexpected(std::move(encrypted.error()));
        }
        for (std::size_t i = 0; i < group.size(); ++i) {
            entries.push_back(WrittenXrefEntry{
                .number = group[i].number,
                .type = 2,
                .field2 = stream_id.number,
                .field3 = static_cast<std::uint32_t>(i)});
        }
        entries.push_back(
            WrittenXrefEntry{.number = stream_id.number, .type = 1, .field2 = out.offset()});
        writer_detail::append_indirect_object(out.buffer(), stream_id, packed);
    }

    const ObjectId xref_id{next_number, 0};
    const std::uint64_t xref_offset = out.offset();
    entries.push_back(WrittenXrefEntry{.number = xref_id.number, .type = 1, .field2 = xref_offset});
    Dictionary trailer = std::move(document.trailer);
    drop_layout_keys(trailer);
    auto xref = build_xref_stream(std::move(trailer), std::move(entries), xref_id.number + 1);
    if (!xref) {
        return std::unexpected(std::move(xref.error()));
    }
    writer_detail::append_indirect_object(out.buffer(), xref_id, Object{std::move(*xref)});
    out.append(fmt::format("\nstartxref\n{}\n%%EOF", xref_offset));
    // Nothing was flushed on the way: the buffer holds the whole file.
    return std::move(out.buffer());
}

} // namespace quorvane::core::pdf
