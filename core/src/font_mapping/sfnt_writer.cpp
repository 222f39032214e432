#include "core/src/font_mapping/sfnt_writer.hpp"

#include <algorithm>
#include <limits>

namespace quorvane::core::font_mapping {

namespace {

constexpr SfntTag head_tag{'h', 'e', 'a', 'd'};
constexpr std::size_t max_tables = 4095;

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put_u16(out, value >> 16);
    put_u16(out, value & 0xFFFF);
}

void set_u32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    out[at] = static_cast<std::uint8_t>(value >> 24);
    out[at + 1] = static_cast<std::uint8_t>(value >> 16);
    out[at + 2] = static_cast<std::uint8_t>(value >> 8);
    out[at + 3] = static_cast<std::uint8_t>(value);
}

} // namespace

std::uint32_t sfnt_checksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < size; i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            word = (word << 8) | (i + k < size ? data[i + k] : 0U);
        }
        sum += word;
    }
    return sum;
}

std::optional<std::vector<std::uint8_t>>
write_sfnt_font_file(SfntTag sfnt_version, std::vector<SfntTable> tables) {
    std::stable_sort(tables.begin(), tables.end(), [](const SfntTable& a, const SfntTable& b) {
        return a.tag < b.tag;
    });
    if (tables.size() > max_tables) {
        return std::nullopt;
    }
    const auto count = static_cast<std::uint32_t>(tables.size());
    std::uint32_t entry_selector = 0;
    while (count >= (2U << entry_selector)) {
        ++entry_selector;
    }
    const std::uint32_t search_range = 16U << entry_selector;
    const std::uint32_t range_shift = count * 16 > search_range ? count * 16 - search_range : 0;

    std::size_t capacity = 12 + 16 * tables.size();
    for (const SfntTable& table : tables) {
        capacity += table.data.size() + 3;
    }
    std::vector<std::uint8_t> out;
    out.reserve(capacity);
    out.insert(out.end(), sfnt_version.begin(), sfnt_version.end());
    put_u16(out, count);
    put_u16(out, search_range);
    put_u16(out, entry_selector);
    put_u16(out, range_shift);

    constexpr std::uint64_t max_u32 = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t offset = 12 + 16 * std::uint64_t{count};
    std::optional<std::uint64_t> head_offset;
    for (SfntTable& table : tables) {
        if (table.tag == head_tag) {
            if (table.data.size() < 12) {
                return std::nullopt;
            }
            std::fill_n(table.data.begin() + 8, 4, std::uint8_t{0});
            head_offset = offset;
        }
        if (offset > max_u32 || table.data.size() > max_u32) {
            return std::nullopt;
        }
        out.insert(out.end(), table.tag.begin(), table.tag.end());
        put_u32(out, sfnt_checksum(table.data.data(), table.data.size()));
        put_u32(out, static_cast<std::uint32_t>(offset));
        put_u32(out, static_cast<std::uint32_t>(table.data.size()));
        offset += (table.data.size() + 3) / 4 * 4;
    }
    for (const SfntTable& table : tables) {
        out.insert(out.end(), table.data.begin(), table.data.end());
        out.resize(out.size() + (4 - table.data.size() % 4) % 4, 0);
    }
    if (head_offset) {
        const std::uint32_t adjustment = 0xB1B0AFBAU - sfnt_checksum(out.data(), out.size());
        set_u32(out, static_cast<std::size_t>(*head_offset) + 8, adjustment);
    }
    return out;
}

} // namespace quorvane::core::font_mapping
