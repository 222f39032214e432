// LZWDecode (ISO 32000-2, 7.4.4): variable-width codes of 9 to 12 bits,
// most significant bit first; 256 resets the table, 257 ends the data.
#include "core/src/pdf/filter_output.hpp"
#include "core/src/pdf/filters.hpp"

#include <array>
#include <cstdint>
#include <memory>

namespace quorvane::core::pdf {
namespace {

constexpr std::uint32_t clear_code = 256;
constexpr std::uint32_t end_code = 257;
constexpr std::uint32_t first_free_code = 258;
constexpr std::uint32_t table_size = 4096;

class BitReader {
public:
    explicit BitReader(std::string_view input)
        : input_(input) {}
    // The next `width` bits, or false when fewer are left.
    bool read(unsigned width, std::uint32_t& value) {
        while (bit_count_ < width) {
            if (pos_ >= input_.size()) {
                return false;
            }
            buffer_ = (buffer_ << 8) | static_cast<std::uint8_t>(input_[pos_++]);
            bit_count_ += 8;
        }
        bit_count_ -= width;
        value = (buffer_ >> bit_count_) & ((1u << width) - 1u);
        return true;
    }

private:
    std::string_view input_;
    std::size_t pos_ = 0;
    std::uint32_t buffer_ = 0; // at most 19 meaningful bits
    unsigned bit_count_ = 0;
};

// Entries are (prefix code, last byte); each string is rebuilt backwards.
struct LzwTable {
    std::array<std::uint16_t, table_size> prefix{};
    std::array<std::uint8_t, table_size> suffix{};
    std::array<std::uint16_t, table_size> length{};
    std::array<std::uint8_t, table_size> first{};
    std::uint32_t next = first_free_code;

    LzwTable() {
        for (std::uint32_t c = 0; c < 256; ++c) {
            suffix[c] = static_cast<std::uint8_t>(c);
            first[c] = static_cast<std::uint8_t>(c);
            length[c] = 1;
        }
    }
    void add(std::uint32_t prefix_code, std::uint8_t byte) {
        if (next >= table_size) {
            return; // full: the encoder should have sent a reset; keep decoding
        }
        prefix[next] = static_cast<std::uint16_t>(prefix_code);
        suffix[next] = byte;
        length[next] = static_cast<std::uint16_t>(length[prefix_code] + 1);
        first[next] = first[prefix_code];
        ++next;
    }
    // Writes the string of `code` to `out`, last byte first, straight into
    // its place; false when the cap is reached.
    bool emit(std::uint32_t code, FilterOutput& out) const {
        const std::size_t n = length[code];
        if (n > out.room()) {
            return false;
        }
        std::string& bytes = out.bytes();
        const std::size_t start = bytes.size();
        bytes.resize(start + n);
        std::size_t i = n;
        for (std::uint32_t c = code; i > 0; c = prefix[c]) {
            bytes[start + --i] = static_cast<char>(suffix[c]);
        }
        return true;
    }
    [[nodiscard]] unsigned code_width(std::int64_t early_change) const {
        const std::uint32_t reach = next + static_cast<std::uint32_t>(early_change);
        if (reach >= 2048) {
            return 12;
        }
        if (reach >= 1024) {
            return 11;
        }
        return reach >= 512 ? 10 : 9;
    }
};

} // namespace

std::expected<std::string, ObjectError>
lzw_decode(std::string_view input, std::int64_t early_change, std::size_t cap) {
    if (early_change != 0 && early_change != 1) {
        return std::unexpected(ObjectError::decompress("invalid LZW EarlyChange value"));
    }
    FilterOutput out(cap, input.size() * 2);
    auto table = std::make_unique<LzwTable>();
    BitReader bits(input);
    bool have_previous = false;
    std::uint32_t previous = 0;
    std::uint32_t code = 0;
    // A missing end code is accepted: the data end with the input.
    while (bits.read(table->code_width(early_change), code)) {
        if (code == end_code) {
            break;
        }
        if (code == clear_code) {
            table->next = first_free_code;
            have_previous = false;
            continue;
        }
        if (!have_previous) {
            if (code > 255) {
                return std::unexpected(ObjectError::decompress("invalid LZW code"));
            }
        } else if (code < table->next) {
            table->add(previous, table->first[code]);
        } else if (code == table->next) {
            // The string being defined right now: previous + its own first byte.
            table->add(previous, table->first[previous]);
        } else {
            return std::unexpected(ObjectError::decompress("invalid LZW code"));
        }
        if (!table->emit(code, out)) {
            return std::unexpected(out.limit_error());
        }
        previous = code;
        have_previous = true;
    }
    return out.take();
}

} // namespace quorvane::core::pdf
