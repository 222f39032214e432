// FlateDecode (zlib inflate with a raw-deflate retry) and the Flate encoder.
#include "core/src/pdf/filter_output.hpp"
#include "core/src/pdf/filters.hpp"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <string>

namespace quorvane::core::pdf {
namespace {

// zlib counts in uInt: feed and drain in slices that fit.
constexpr std::size_t max_zlib_slice = std::size_t{1} << 30;
constexpr std::size_t first_zlib_slice = std::size_t{64} << 10;
constexpr int zlib_window_bits = 15;
constexpr int raw_window_bits = -15;

enum class InflateEnd : std::uint8_t { StreamEnd, Truncated, Damaged, LimitExceeded };

struct InflateOutcome {
    InflateEnd end = InflateEnd::StreamEnd;
    std::string message{}; // zlib's text for Damaged
};

class Inflater {
public:
    explicit Inflater(int window_bits) { ok_ = inflateInit2(&zs_, window_bits) == Z_OK; }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater() {
        if (ok_) {
            inflateEnd(&zs_);
        }
    }
    [[nodiscard]] bool ok() const noexcept { return ok_; }
    z_stream& stream() noexcept { return zs_; }

private:
    z_stream zs_{};
    bool ok_ = false;
};

std::string zlib_message(const z_stream& zs, int rc) {
    if (zs.msg != nullptr) {
        return zs.msg;
    }
    switch (rc) {
    case Z_NEED_DICT:
        return "preset dictionary required";
    case Z_MEM_ERROR:
        return "out of memory";
    default:
        return "invalid deflate data";
    }
}

// Inflates `input` into `out` until the stream ends, the input runs out, the
// data turn out damaged, or one byte more than the cap would be produced.
InflateOutcome inflate_into(std::string_view input, int window_bits, FilterOutput& out) {
    Inflater inflater(window_bits);
    if (!inflater.ok()) {
        return {InflateEnd::Damaged, "cannot start the zlib decoder"};
    }
    z_stream& zs = inflater.stream();
    std::size_t fed = 0;
    std::string& buffer = out.bytes();
    for (;;) {
        if (zs.avail_in == 0 && fed < input.size()) {
            const std::size_t slice = std::min(input.size() - fed, max_zlib_slice);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data() + fed));
            zs.avail_in = static_cast<uInt>(slice);
            fed += slice;
        }
        const bool input_done = zs.avail_in == 0 && fed == input.size();
        const uLong in_before = zs.total_in;
        const uLong out_before = zs.total_out;
        int rc = Z_OK;
        if (out.room() == 0) {
            // At the cap: one more byte, into a probe, decides between the end
            // of the stream and an output that is too large.
            unsigned char probe = 0;
            zs.next_out = &probe;
            zs.avail_out = 1;
            rc = inflate(&zs, Z_NO_FLUSH);
            if (zs.avail_out == 0) {
                return {InflateEnd::LimitExceeded, {}};
            }
        } else {
            const std::size_t used = buffer.size();
            const std::size_t grow =
                std::min({out.room(), std::max(first_zlib_slice, used), max_zlib_slice});
            buffer.resize(used + grow);
            zs.next_out = reinterpret_cast<Bytef*>(buffer.data() + used);
            zs.avail_out = static_cast<uInt>(grow);
            rc = inflate(&zs, Z_NO_FLUSH);
            buffer.resize(used + grow - zs.avail_out);
        }
        switch (rc) {
        case Z_STREAM_END:
            return {InflateEnd::StreamEnd, {}};
        case Z_OK:
        case Z_BUF_ERROR:
            // No progress with output room left: the input ran out.
            if (zs.total_in == in_before && zs.total_out == out_before) {
                if (input_done) {
                    return {InflateEnd::Truncated, {}};
                }
                return {InflateEnd::Damaged, "inflate made no progress"};
            }
            break;
        default:
            return {InflateEnd::Damaged, zlib_message(zs, rc)};
        }
    }
}

} // namespace

std::expected<std::string, ObjectError> flate_decode(std::string_view input, std::size_t cap) {
    if (input.empty()) {
        return std::string{};
    }
    const std::size_t guess = input.size() > SIZE_MAX / 3 ? SIZE_MAX : input.size() * 3;
    FilterOutput out(cap, guess);
    const InflateOutcome zlib = inflate_into(input, zlib_window_bits, out);
    if (zlib.end == InflateEnd::LimitExceeded) {
        return std::unexpected(out.limit_error());
    }
    // Viewers show what a damaged or cut stream gave before the damage.
    if (zlib.end == InflateEnd::StreamEnd || out.size() > 0) {
        return out.take();
    }
    // Nothing came out as zlib: some writers store raw deflate without the
    // two-byte header and the checksum.
    FilterOutput raw_out(cap, guess);
    const InflateOutcome raw = inflate_into(input, raw_window_bits, raw_out);
    if (raw.end == InflateEnd::LimitExceeded) {
        return std::unexpected(raw_out.limit_error());
    }
    if (raw.end == InflateEnd::StreamEnd || raw_out.size() > 0) {
        return raw_out.take();
    }
    return std::unexpected(ObjectError::decompress(
        zlib.end == InflateEnd::Truncated ? std::string("unexpected end of deflate data")
                                          : zlib.message));
}

std::expected<std::string, ObjectError> flate_encode(std::string_view input, int level) {
    if (level < Z_DEFAULT_COMPRESSION || level > Z_BEST_COMPRESSION) {
        return std::unexpected(ObjectError::write("invalid compression level"));
    }
    uLongf size = compressBound(static_cast<uLong>(input.size()));
    std::string out(size, '\0');
    const int rc = compress2(
        reinterpret_cast<Bytef*>(out.data()),
        &size,
        reinterpret_cast<const Bytef*>(input.data()),
        static_cast<uLong>(input.size()),
        level);
    if (rc != Z_OK) {
        return std::unexpected(ObjectError::write(
            rc == Z_MEM_ERROR ? "compression failed: out of memory" : "compression failed"));
    }
    out.resize(size);
    return out;
}

} // namespace quorvane::core::pdf
