// The one writer of the sfnt container (TrueType/OpenType files): a file made
// from a version tag and a list of tables, with its table directory, the
// table checksums and the whole-file adjustment of the 'head' table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane::core::font_mapping {

using SfntTag = std::array<std::uint8_t, 4>;

struct SfntTable {
    SfntTag tag{};
    std::vector<std::uint8_t> data{};
};

// The font file, or none for more than 4,095 tables, a 'head' table shorter
// than 12 bytes, or an offset or length beyond 32 bits. Tables are written in
// ascending tag order (stable), each padded with zeros to 4 bytes; the 'head'
// checkSumAdjustment is set so that the file's checksum is 0xB1B0AFBA.
std::optional<std::vector<std::uint8_t>>
write_sfnt_font_file(SfntTag sfnt_version, std::vector<SfntTable> tables);

// The sum modulo 2^32 of `data` read as big-endian 32-bit words, a final
// partial word completed with zero bytes.
std::uint32_t sfnt_checksum(const std::uint8_t* data, std::size_t size);

} // namespace quorvane::core::font_mapping
