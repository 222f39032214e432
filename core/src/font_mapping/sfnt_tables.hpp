// Reading the parts of an sfnt font (TrueType/OpenType) that the installed-font
// index and the built-in face names need, without opening the whole face: the
// table directory of a face (or the face offsets of a collection) and the
// records of the 'name' table. Every reader is bounded and lenient: a range
// that does not fit only loses the value that needed it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::font_mapping {

// The longest range a reader gives (16 MiB).
inline constexpr std::uint64_t max_sfnt_read = 16U * 1024U * 1024U;

// Exactly `length` bytes at `offset`, or none when the range cannot be read.
using ByteRangeReader = std::function<std::optional<std::vector<std::uint8_t>>(
    std::uint64_t offset, std::uint64_t length)>;

// A reader over bytes held in memory.
[[nodiscard]] ByteRangeReader memory_range_reader(std::span<const std::uint8_t> bytes);

struct SfntTableRecord {
    std::array<std::uint8_t, 4> tag{};
    std::uint32_t offset = 0; // from the start of the file
    std::uint32_t length = 0;
};

// The offsets of the faces of a file: those of a "ttcf" collection (at most
// 256), else one face at 0. Empty when the header cannot be read.
[[nodiscard]] std::vector<std::uint32_t> sfnt_face_offsets(const ByteRangeReader& read);

// The table records of the face at `offset` (at most 512), or none when its
// version is not 00010000, "OTTO" or "true" or the records cannot be read.
[[nodiscard]] std::optional<std::vector<SfntTableRecord>>
sfnt_table_directory(const ByteRangeReader& read, std::uint32_t offset);

// The first record carrying `tag`, if any.
[[nodiscard]] const SfntTableRecord*
find_sfnt_table(std::span<const SfntTableRecord> records, std::string_view tag);

// The bytes of table `tag` (reads of more than 16 MiB fail).
[[nodiscard]] std::optional<std::vector<std::uint8_t>> read_sfnt_table(
    const ByteRangeReader& read, std::span<const SfntTableRecord> records, std::string_view tag);

struct NameRecord {
    std::uint16_t platform = 0;
    std::uint16_t encoding = 0;
    std::uint16_t language = 0;
    std::uint16_t name_id = 0;
    bool in_storage = false;                // the string lies within the table
    std::span<const std::uint8_t> string{}; // empty when not in storage
};

// The records of a 'name' table of format 0 or 1, or none when it cannot be
// parsed. The records borrow `table`.
[[nodiscard]] std::optional<std::vector<NameRecord>>
parse_name_table(std::span<const std::uint8_t> table);

// The text of a record on the Unicode platform, or on the Windows platform
// with encoding 0 or 1, whose bytes are valid big-endian UTF-16; none for any
// other record.
[[nodiscard]] std::optional<std::string> decode_name_record(const NameRecord& record);

// Name `name_id`: the first decodable Windows record of language 0x0409, else
// the first decodable record; trimmed of white space, none when empty.
[[nodiscard]] std::optional<std::string>
resolve_font_name(std::span<const NameRecord> records, std::uint16_t name_id);

[[nodiscard]] inline std::uint16_t be16_at(std::span<const std::uint8_t> data, std::size_t at) {
    return at + 2 <= data.size() ? static_cast<std::uint16_t>((data[at] << 8) | data[at + 1]) : 0;
}

[[nodiscard]] inline std::uint32_t be32_at(std::span<const std::uint8_t> data, std::size_t at) {
    return at + 4 <= data.size() ? (std::uint32_t{be16_at(data, at)} << 16) | be16_at(data, at + 2)
                                 : 0;
}

} // namespace quorvane::core::font_mapping
