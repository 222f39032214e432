// Predictors of Flate, LZW and Brotli data (ISO 32000-2, 7.4.4.4): TIFF
// predictor 2 (horizontal differencing per component) and the PNG filters,
// one filter-type byte in front of each row.
#include "core/src/pdf/filters.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace quorvane::core::pdf {
namespace {

struct RowShape {
    std::size_t row_bytes = 0;       // bytes of one row of samples
    std::size_t pixel_bytes = 1;     // PNG's left-neighbour distance, at least 1
    std::size_t samples_per_row = 0; // columns x colours
    unsigned bits = 8;               // bits per component
    std::size_t colors = 1;
};

std::expected<RowShape, ObjectError> row_shape(const FilterParams& params) {
    const std::int64_t bpc = params.bits_per_component;
    if (bpc != 1 && bpc != 2 && bpc != 4 && bpc != 8 && bpc != 16) {
        return std::unexpected(ObjectError::decompress("invalid BitsPerComponent for a predictor"));
    }
    if (params.colors < 1 || params.columns < 1) {
        return std::unexpected(
            ObjectError::decompress("invalid Colors or Columns for a predictor"));
    }
    std::uint64_t samples = 0;
    std::uint64_t bits = 0;
    std::uint64_t pixel_bits = 0;
    const auto colors = static_cast<std::uint64_t>(params.colors);
    const auto columns = static_cast<std::uint64_t>(params.columns);
    const auto bpc_u = static_cast<std::uint64_t>(bpc);
    if (__builtin_mul_overflow(colors, columns, &samples) ||
        __builtin_mul_overflow(samples, bpc_u, &bits) ||
        __builtin_mul_overflow(colors, bpc_u, &pixel_bits) || bits > SIZE_MAX - 7) {
        return std::unexpected(ObjectError::decompress("predictor row too large"));
    }
    return RowShape{
        .row_bytes = static_cast<std::size_t>((bits + 7) / 8),
        .pixel_bytes = static_cast<std::size_t>((pixel_bits + 7) / 8),
        .samples_per_row = static_cast<std::size_t>(samples),
        .bits = static_cast<unsigned>(bpc),
        .colors = static_cast<std::size_t>(colors),
    };
}

std::uint8_t paeth(std::uint8_t a, std::uint8_t b, std::uint8_t c) noexcept {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return a;
    }
    return pb <= pc ? b : c;
}

std::expected<std::string, ObjectError>
undo_png(std::string_view data, const RowShape& shape, std::size_t cap) {
    // Each row of up to row_bytes output bytes costs one more input byte.
    const std::size_t rows =
        data.size() / (shape.row_bytes + 1) + (data.size() % (shape.row_bytes + 1) != 0 ? 1 : 0);
    if (data.size() - rows > cap) {
        return std::unexpected(ObjectError::decode_limit(cap));
    }
    std::string out;
    out.reserve(data.size() - rows);
    const auto at = [&out](std::size_t i) { return static_cast<std::uint8_t>(out[i]); };
    std::size_t in = 0;
    for (std::size_t row = 0; in < data.size(); ++row) {
        const auto type = static_cast<std::uint8_t>(data[in++]);
        if (type > 4) {
            return std::unexpected(ObjectError::decompress("invalid PNG predictor row type"));
        }
        // A last row cut short is reconstructed as far as it goes.
        const std::size_t n = std::min(shape.row_bytes, data.size() - in);
        const std::size_t start = out.size();
        const std::size_t bpp = shape.pixel_bytes;
        for (std::size_t x = 0; x < n; ++x) {
            const auto raw = static_cast<std::uint8_t>(data[in + x]);
            const std::uint8_t a = x >= bpp ? at(start + x - bpp) : 0;
            const std::uint8_t b = row > 0 ? at(start - shape.row_bytes + x) : 0;
            const std::uint8_t c = row > 0 && x >= bpp ? at(start - shape.row_bytes + x - bpp) : 0;
            unsigned predicted = 0;
            switch (type) {
            case 1:
                predicted = a;
                break;
            case 2:
                predicted = b;
                break;
            case 3:
                predicted = (unsigned{a} + unsigned{b}) / 2;
                break;
            case 4:
                predicted = paeth(a, b, c);
                break;
            default:
                break;
            }
            out.push_back(static_cast<char>(static_cast<std::uint8_t>(raw + predicted)));
        }
        in += n;
    }
    return out;
}

// Adds to every component its left neighbour of the same colour, modulo
// 2^bits, along each row. Rows start fresh; a partial last row is done as far
// as whole components go.
void undo_tiff_row(std::uint8_t* row, std::size_t n, const RowShape& shape) {
    const std::size_t colors = shape.colors;
    if (shape.bits == 8) {
        for (std::size_t i = colors; i < n; ++i) {
            row[i] = static_cast<std::uint8_t>(row[i] + row[i - colors]);
        }
        return;
    }
    if (shape.bits == 16) {
        const std::size_t components = n / 2;
        for (std::size_t i = colors; i < components; ++i) {
            const auto left =
                static_cast<unsigned>((row[2 * (i - colors)] << 8) | row[2 * (i - colors) + 1]);
            const auto own = static_cast<unsigned>((row[2 * i] << 8) | row[2 * i + 1]);
            const unsigned sum = (left + own) & 0xFFFFu;
            row[2 * i] = static_cast<std::uint8_t>(sum >> 8);
            row[2 * i + 1] = static_cast<std::uint8_t>(sum & 0xFFu);
        }
        return;
    }
    const unsigned bits = shape.bits;
    const unsigned mask = (1u << bits) - 1u;
    const std::size_t samples = std::min(shape.samples_per_row, n * 8 / bits);
    const auto shift_of = [bits](std::size_t s) {
        return static_cast<unsigned>(8 - bits - (s * bits) % 8);
    };
    const auto get = [&](std::size_t s) {
        return (unsigned{row[s * bits / 8]} >> shift_of(s)) & mask;
    };
    for (std::size_t s = colors; s < samples; ++s) {
        const unsigned sum = (get(s) + get(s - colors)) & mask;
        std::uint8_t& byte = row[s * bits / 8];
        const unsigned shift = shift_of(s);
        byte = static_cast<std::uint8_t>((byte & ~(mask << shift)) | (sum << shift));
    }
}

} // namespace

std::expected<std::string, ObjectError>
apply_predictor(std::string data, const FilterParams& params, std::size_t cap) {
    const std::int64_t predictor = params.predictor;
    const bool png = predictor >= 10 && predictor <= 15;
    if (predictor != 1 && predictor != 2 && !png) {
        return std::unexpected(
            ObjectError::decompress("unsupported predictor " + std::to_string(predictor)));
    }
    if (predictor == 1) {
        if (data.size() > cap) {
            return std::unexpected(ObjectError::decode_limit(cap));
        }
        return data;
    }
    const auto shape = row_shape(params);
    if (!shape) {
        return std::unexpected(shape.error());
    }
    if (png) {
        // The row's own type byte decides; 10-15 differ only in the encoder's choice.
        return undo_png(data, *shape, cap);
    }
    if (data.size() > cap) {
        return std::unexpected(ObjectError::decode_limit(cap));
    }
    auto* bytes = reinterpret_cast<std::uint8_t*>(data.data());
    for (std::size_t pos = 0; pos < data.size(); pos += shape->row_bytes) {
        undo_tiff_row(bytes + pos, std::min(shape->row_bytes, data.size() - pos), *shape);
        if (shape->row_bytes > data.size() - pos) {
            break;
        }
    }
    return data;
}

} // namespace quorvane::core::pdf
