#include "core/src/pdf/writer_full.hpp"

#include "core/src/pdf/security.hpp"
#include "core/src/pdf/serialize.hpp"
#include "core/src/pdf/writer_internal.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

namespace quorvane::core::pdf {

namespace {

using writer_detail::BufferedOutput;
using writer_detail::Subsection;
using writer_detail::WrittenXrefEntry;

// Ten digits hold offsets up to 9,999,999,999; a table cannot name more.
constexpr std::uint64_t max_table_offset = 9'999'999'999ULL;

// Keys of a trailer that point into the file the document was read from.
void drop_stale_trailer_keys(Dictionary& trailer) {
    trailer.remove("Prev");
    trailer.remove("XRefStm");
}

std::expected<void, ObjectError> write_table(
    BufferedOutput& out, const Document& document, std::span<const WrittenXrefEntry> entries) {
    out.append("xref\n");
    const std::vector<Subsection> runs = writer_detail::subsections_of(entries);
    std::size_t next = 0;
    for (const Subsection& run : runs) {
        out.append(fmt::format("{} {}\n", run.first, run.count));
        for (std::uint32_t i = 0; i < run.count; ++i, ++next) {
            const WrittenXrefEntry& entry = entries[next];
            if (entry.type == 0) {
                out.append(fmt::format("{:010} {:05} f \n", entry.field2, entry.field3));
            } else if (entry.field2 > max_table_offset) {
                return std::unexpected(
                    ObjectError::write("object offset too large for a cross-reference table"));
            } else {
                out.append(fmt::format("{:010} {:05} n \n", entry.field2, entry.field3));
            }
        }
        if (auto flushed = out.maybe_flush(); !flushed) {
            return flushed;
        }
    }
    Dictionary trailer = document.trailer;
    drop_stale_trailer_keys(trailer);
    const Object* type = trailer.get("Type");
    if (type != nullptr && *type == Object{Name{"XRef"}}) {
        // A trailer taken from a cross-reference stream: its stream keys mean
        // nothing in a classic trailer.
        for (const char* key : {"Type", "W", "Index", "Filter", "DecodeParms", "Length"}) {
            trailer.remove(key);
        }
    }
    // One more than the highest number the table defines (ISO 32000-2, 7.5.5):
    // numbers reserved beyond it, or held by layout objects left out, are not
    // in this file, and readers warn about a /Size that claims them.
    trailer.set("Size", Object{static_cast<std::int64_t>(entries.back().number) + 1});
    out.append("trailer\n");
    write_file_object(out.buffer(), Object{std::move(trailer)});
    return {};
}

std::expected<void, ObjectError> write_xref_stream(
    BufferedOutput& out,
    const Document& document,
    std::vector<WrittenXrefEntry> entries,
    std::uint32_t highest) {
    // Past 4,294,967,295 objects a number cannot be given; a document built
    // that far is refused rather than written with a wrapped number.
    if (highest == UINT32_MAX) {
        return std::unexpected(ObjectError::write("no object number left for the xref stream"));
    }
    const ObjectId stream_id{highest + 1, 0};
    const std::uint64_t own_offset = out.offset();
    entries.push_back(
        WrittenXrefEntry{.number = stream_id.number, .type = 1, .field2 = own_offset});

    std::uint64_t largest_offset = 0;
    for (const WrittenXrefEntry& entry : entries) {
        largest_offset = std::max(largest_offset, entry.field2);
    }
    const std::size_t offset_width = writer_detail::field_width(largest_offset, 4);
    std::string data;
    data.reserve(entries.size() * (3 + offset_width));
    for (const WrittenXrefEntry& entry : entries) {
        data.push_back(static_cast<char>(entry.type));
        writer_detail::append_big_endian(data, entry.field2, offset_width);
        writer_detail::append_big_endian(data, entry.field3, 2);
    }

    Dictionary dict = document.trailer;
    drop_stale_trailer_keys(dict);
    dict.set("Type", Object{Name{"XRef"}});
    dict.set("Size", Object{static_cast<std::int64_t>(stream_id.number) + 1});
    Array widths;
    widths.items = {
        Object{std::int64_t{1}},
        Object{static_cast<std::int64_t>(offset_width)},
        Object{std::int64_t{2}}};
    dict.set("W", Object{std::move(widths)});
    dict.set("Index", writer_detail::index_array(writer_detail::subsections_of(entries)));
    // The entries are stored as they are: no filter, and so no parameters of one.
    dict.remove("Filter");
    dict.remove("DecodeParms");
    Stream stream = Stream::with_content(std::move(dict), std::move(data));
    writer_detail::append_indirect_object(out.buffer(), stream_id, Object{std::move(stream)});
    return {};
}

} // namespace

std::expected<void, ObjectError> VectorSink::write(std::span<const std::uint8_t> data) {
    bytes.insert(bytes.end(), data.begin(), data.end());
    return {};
}

std::expected<void, ObjectError>
write_object_level_document(const Document& document, ByteSink& sink) {
    BufferedOutput out(sink);
    out.append("%PDF-");
    out.append(document.version);
    out.append("\n");
    if (!writer_detail::is_valid_binary_mark(document.binary_mark)) {
        if (auto flushed = out.flush(); !flushed) {
            return flushed;
        }
        return std::unexpected(ObjectError::write("Invalid binary mark"));
    }
    out.append("%");
    out.append(document.binary_mark);
    out.append("\n");

    std::vector<WrittenXrefEntry> entries;
    entries.reserve(document.objects.size() + 2);
    entries.push_back(WrittenXrefEntry{.number = 0, .type = 0, .field2 = 0, .field3 = 65535});
    std::uint32_t highest = document.max_id;
    for (const auto& [id, object] : document.objects) {
        if (id.number == 0 || entries.back().number == id.number ||
            writer_detail::is_layout_object(object)) {
            continue;
        }
        entries.push_back(WrittenXrefEntry{
            .number = id.number, .type = 1, .field2 = out.offset(), .field3 = id.generation});
        highest = std::max(highest, id.number);
        writer_detail::append_indirect_object(out.buffer(), id, object);
        if (auto flushed = out.maybe_flush(); !flushed) {
            return flushed;
        }
    }

    const std::uint64_t xref_offset = out.offset();
    auto section = document.xref_form == XrefForm::Table
                       ? write_table(out, document, entries)
                       : write_xref_stream(out, document, std::move(entries), highest);
    if (!section) {
        return section;
    }
    out.append(fmt::format("\nstartxref\n{}\n%%EOF", xref_offset));
    return out.flush();
}

std::expected<std::vector<std::uint8_t>, ObjectError>
write_document_bytes(Document document, const DocumentEncryption* encryption) {
    if (encryption != nullptr) {
        auto record = encryption_with_free_dict_id(document, *encryption);
        if (!record) {
            return std::unexpected(std::move(record.error()));
        }
        if (auto encrypted = encrypt_document(document, *record); !encrypted) {
            return std::unexpected(std::move(encrypted.error()));
        }
    }
    VectorSink sink;
    if (auto written = write_object_level_document(document, sink); !written) {
        return std::unexpected(std::move(written.error()));
    }
    return std::move(sink.bytes);
}

} // namespace quorvane::core::pdf
