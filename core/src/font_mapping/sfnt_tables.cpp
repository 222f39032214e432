#include "core/src/font_mapping/sfnt_tables.hpp"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstring>

namespace quorvane::core::font_mapping {

namespace {

constexpr std::uint32_t max_collection_faces = 256;
constexpr std::uint32_t max_face_tables = 512;

bool is_white_space(std::uint32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

} // namespace

ByteRangeReader memory_range_reader(std::span<const std::uint8_t> bytes) {
    return [bytes](
               std::uint64_t offset,
               std::uint64_t length) -> std::optional<std::vector<std::uint8_t>> {
        if (length > max_sfnt_read || offset > bytes.size() || length > bytes.size() - offset) {
            return std::nullopt;
        }
        const auto* begin = bytes.data() + offset;
        return std::vector<std::uint8_t>(begin, begin + length);
    };
}

std::vector<std::uint32_t> sfnt_face_offsets(const ByteRangeReader& read) {
    const auto header = read(0, 12);
    if (!header) {
        return {};
    }
    if (std::memcmp(header->data(), "ttcf", 4) != 0) {
        return {0};
    }
    const std::uint32_t count = std::min(be32_at(*header, 8), max_collection_faces);
    const auto table = read(12, std::uint64_t{count} * 4);
    if (!table) {
        return {};
    }
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t i = 0; i < count; ++i) {
        offsets.push_back(be32_at(*table, std::size_t{i} * 4));
    }
    return offsets;
}

std::optional<std::vector<SfntTableRecord>>
sfnt_table_directory(const ByteRangeReader& read, std::uint32_t offset) {
    const auto header = read(offset, 12);
    if (!header) {
        return std::nullopt;
    }
    const std::uint8_t* version = header->data();
    static constexpr std::uint8_t truetype[4] = {0, 1, 0, 0};
    if (std::memcmp(version, truetype, 4) != 0 && std::memcmp(version, "OTTO", 4) != 0 &&
        std::memcmp(version, "true", 4) != 0) {
        return std::nullopt;
    }
    const std::uint32_t count = std::min<std::uint32_t>(be16_at(*header, 4), max_face_tables);
    const auto raw = read(std::uint64_t{offset} + 12, std::uint64_t{count} * 16);
    if (!raw) {
        return std::nullopt;
    }
    std::vector<SfntTableRecord> records(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = std::size_t{i} * 16;
        std::copy_n(raw->begin() + static_cast<std::ptrdiff_t>(at), 4, records[i].tag.begin());
        records[i].offset = be32_at(*raw, at + 8);
        records[i].length = be32_at(*raw, at + 12);
    }
    return records;
}

const SfntTableRecord*
find_sfnt_table(std::span<const SfntTableRecord> records, std::string_view tag) {
    for (const SfntTableRecord& record : records) {
        if (tag.size() == 4 && std::memcmp(record.tag.data(), tag.data(), 4) == 0) {
            return &record;
        }
    }
    return nullptr;
}

std::optional<std::vector<std::uint8_t>> read_sfnt_table(
    const ByteRangeReader& read, std::span<const SfntTableRecord> records, std::string_view tag) {
    const SfntTableRecord* record = find_sfnt_table(records, tag);
    if (record == nullptr || record->length > max_sfnt_read) {
        return std::nullopt;
    }
    return read(record->offset, record->length);
}

std::optional<std::vector<NameRecord>> parse_name_table(std::span<const std::uint8_t> table) {
    if (table.size() < 6) {
        return std::nullopt;
    }
    const std::uint16_t format = be16_at(table, 0);
    if (format > 1) {
        return std::nullopt;
    }
    const std::size_t count = be16_at(table, 2);
    const std::size_t storage = be16_at(table, 4);
    if (6 + count * 12 > table.size()) {
        return std::nullopt;
    }
    std::vector<NameRecord> records(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + i * 12;
        NameRecord& record = records[i];
        record.platform = be16_at(table, at);
        record.encoding = be16_at(table, at + 2);
        record.language = be16_at(table, at + 4);
        record.name_id = be16_at(table, at + 6);
        const std::size_t length = be16_at(table, at + 8);
        const std::size_t start = storage + be16_at(table, at + 10);
        record.in_storage = start <= table.size() && length <= table.size() - start;
        if (record.in_storage) {
            record.string = table.subspan(start, length);
        }
    }
    return records;
}

std::optional<std::string> decode_name_record(const NameRecord& record) {
    const bool unicode = record.platform == 0 ||
                         (record.platform == 3 && (record.encoding == 0 || record.encoding == 1));
    if (!unicode || !record.in_storage || record.string.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string out;
    const std::size_t units = record.string.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        std::uint32_t c = be16_at(record.string, i * 2);
        if (U16_IS_TRAIL(c)) {
            return std::nullopt;
        }
        if (U16_IS_LEAD(c)) {
            if (i + 1 >= units) {
                return std::nullopt;
            }
            const std::uint32_t trail = be16_at(record.string, (i + 1) * 2);
            if (!U16_IS_TRAIL(trail)) {
                return std::nullopt;
            }
            c = static_cast<std::uint32_t>(U16_GET_SUPPLEMENTARY(c, trail));
            ++i;
        }
        char buffer[4];
        std::int32_t written = 0;
        U8_APPEND_UNSAFE(buffer, written, c);
        out.append(buffer, static_cast<std::size_t>(written));
    }
    return out;
}

std::optional<std::string>
resolve_font_name(std::span<const NameRecord> records, std::uint16_t name_id) {
    std::optional<std::string> found;
    for (const NameRecord& record : records) {
        if (record.name_id == name_id && record.platform == 3 && record.language == 0x0409) {
            if ((found = decode_name_record(record))) {
                break;
            }
        }
    }
    if (!found) {
        for (const NameRecord& record : records) {
            if (record.name_id == name_id && (found = decode_name_record(record))) {
                break;
            }
        }
    }
    if (!found) {
        return std::nullopt;
    }
    // Trim white space at both ends, code point by code point.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(found->data());
    const auto length = static_cast<std::int32_t>(found->size());
    std::size_t first = found->size();
    std::size_t last = 0;
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (!is_white_space(static_cast<std::uint32_t>(c))) {
            first = std::min(first, static_cast<std::size_t>(start));
            last = static_cast<std::size_t>(i);
        }
    }
    if (first >= last) {
        return std::nullopt;
    }
    return found->substr(first, last - first);
}

} // namespace quorvane::core::font_mapping
