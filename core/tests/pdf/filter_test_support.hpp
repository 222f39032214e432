// Encoders and data makers for the filter tests. They are written independently
// of the decoders under test (zlib and libbrotli do the compression; LZW,
// run-length and the predictors are small forward encoders of their own) so a
// round trip checks the decoder against a second implementation.
#pragma once

#include "core/src/pdf/error.hpp"

#include <brotli/encode.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::core::pdf::filter_test {

// An output limit no test input comes near.
inline constexpr std::size_t unlimited = std::size_t{1} << 30;

// Deterministic bytes: text-like when `text`, else the full byte range.
inline std::string sample_bytes(std::size_t n, std::uint32_t seed, bool text = true) {
    static constexpr std::string_view words[] = {
        "BT ",
        "/F1 ",
        "12 ",
        "Tf ",
        "(Hello) ",
        "Tj ",
        "ET\n",
        "q ",
        "1 0 0 1 ",
        "cm ",
        "Q\n",
        "re f "};
    std::string out;
    out.reserve(n);
    std::uint32_t x = seed * 2654435761u + 1u;
    while (out.size() < n) {
        x = x * 1664525u + 1013904223u;
        if (text) {
            out += words[(x >> 16) % std::size(words)];
        } else {
            out.push_back(static_cast<char>(x >> 24));
        }
    }
    out.resize(n);
    return out;
}

inline std::string zlib_compress(std::string_view in, int level = Z_BEST_COMPRESSION) {
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    std::string out(size, '\0');
    compress2(
        reinterpret_cast<Bytef*>(out.data()),
        &size,
        reinterpret_cast<const Bytef*>(in.data()),
        static_cast<uLong>(in.size()),
        level);
    out.resize(size);
    return out;
}

// Inflates with zlib itself; nullopt-like empty pair on failure.
inline std::pair<bool, std::string> zlib_uncompress(std::string_view in, std::size_t size) {
    std::string out(size, '\0');
    uLongf out_size = size;
    const int rc = uncompress(
        reinterpret_cast<Bytef*>(out.data()),
        &out_size,
        reinterpret_cast<const Bytef*>(in.data()),
        static_cast<uLong>(in.size()));
    out.resize(out_size);
    return {rc == Z_OK, out};
}

// Deflate without the zlib header and checksum (windowBits -15).
inline std::string raw_deflate(std::string_view in) {
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, static_cast<uLong>(in.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// A zlib stream of `chunks` MiB of zeros, made with zlib's streaming deflate.
// Every chunk is followed by a full flush, which makes the compressed form of
// each later chunk the same bytes: they are compressed once and repeated, so a
// gibibyte bomb costs milliseconds to build. The trailer carries the true Adler-32.
inline std::string zero_bomb(std::size_t chunks) {
    constexpr std::size_t chunk = std::size_t{1} << 20;
    const std::string zeros(chunk, '\0');
    z_stream zs{};
    deflateInit(&zs, Z_BEST_COMPRESSION);
    const auto run = [&zs, &zeros](int flush) {
        std::string out(deflateBound(&zs, static_cast<uLong>(zeros.size())) + 64, '\0');
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        zs.avail_in = flush == Z_FINISH ? 0u : static_cast<uInt>(zeros.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = static_cast<uInt>(out.size());
        deflate(&zs, flush);
        out.erase(out.size() - zs.avail_out);
        return out;
    };
    std::string bomb = run(Z_FULL_FLUSH); // header + first chunk
    const std::string repeated = run(Z_FULL_FLUSH);
    std::string tail = run(Z_FINISH); // final empty block + Adler-32 of two chunks
    deflateEnd(&zs);
    for (std::size_t i = 1; i < chunks; ++i) {
        bomb += repeated;
    }
    tail.resize(tail.size() - 4);
    const uLong one = adler32(
        adler32(0, nullptr, 0),
        reinterpret_cast<const Bytef*>(zeros.data()),
        static_cast<uInt>(zeros.size()));
    uLong total = one;
    for (std::size_t i = 1; i < chunks; ++i) {
        total = adler32_combine(total, one, static_cast<z_off_t>(chunk));
    }
    for (int shift = 24; shift >= 0; shift -= 8) {
        tail.push_back(static_cast<char>((total >> shift) & 0xFFu));
    }
    return bomb + tail;
}

inline std::string brotli_compress(std::string_view in, int quality = 6) {
    std::size_t size = BrotliEncoderMaxCompressedSize(in.size());
    std::string out(size + 16, '\0');
    size = out.size();
    BrotliEncoderCompress(
        quality,
        BROTLI_DEFAULT_WINDOW,
        BROTLI_MODE_GENERIC,
        in.size(),
        reinterpret_cast<const std::uint8_t*>(in.data()),
        &size,
        reinterpret_cast<std::uint8_t*>(out.data()));
    out.resize(size);
    return out;
}

// Packs codes most significant bit first, `width(i)` bits for the i-th code.
class BitWriter {
public:
    void write(std::uint32_t code, unsigned width) {
        for (unsigned b = width; b-- > 0;) {
            acc_ = static_cast<std::uint8_t>((acc_ << 1) | ((code >> b) & 1u));
            if (++n_ == 8) {
                out_.push_back(static_cast<char>(acc_));
                acc_ = 0;
                n_ = 0;
            }
        }
    }
    std::string finish() {
        if (n_ > 0) {
            out_.push_back(static_cast<char>(acc_ << (8 - n_)));
        }
        return out_;
    }

private:
    std::string out_;
    std::uint8_t acc_ = 0;
    unsigned n_ = 0;
};

inline std::string pack_codes(const std::vector<std::uint32_t>& codes, unsigned width) {
    BitWriter w;
    for (const std::uint32_t c : codes) {
        w.write(c, width);
    }
    return w.finish();
}

// A plain LZW encoder. It starts with a reset code; when its table is full it
// sends another reset, or with `reset_when_full` false goes on with a frozen table.
inline std::string lzw_encode(std::string_view in, int early_change, bool reset_when_full = true) {
    std::map<std::pair<int, unsigned char>, int> table;
    int next = 258;
    BitWriter w;
    // The decoder adds an entry one code later than the encoder, so the width
    // follows the decoder's table size: next - 1.
    const auto width = [&next, early_change] {
        const int reach = next - 1 + early_change;
        return reach >= 2048 ? 12u : reach >= 1024 ? 11u : reach >= 512 ? 10u : 9u;
    };
    w.write(256, 9);
    int current = -1;
    for (const char ch : in) {
        const auto byte = static_cast<unsigned char>(ch);
        if (current < 0) {
            current = byte;
            continue;
        }
        const auto found = table.find({current, byte});
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        w.write(static_cast<std::uint32_t>(current), width());
        if (next < 4096) {
            table[{current, byte}] = next++;
        }
        if (next == 4096 && reset_when_full) {
            w.write(256, width());
            table.clear();
            next = 258;
        }
        current = byte;
    }
    if (current >= 0) {
        w.write(static_cast<std::uint32_t>(current), width());
        // The decoder adds the entry of this last code before it reads the end
        // code, so the end code's width follows one more entry.
        if (next < 4096) {
            ++next;
        }
    }
    w.write(257, width());
    return w.finish();
}

inline std::string run_length_encode(std::string_view in) {
    std::string out;
    std::size_t i = 0;
    while (i < in.size()) {
        std::size_t run = 1;
        while (i + run < in.size() && run < 128 && in[i + run] == in[i]) {
            ++run;
        }
        if (run >= 2) {
            out.push_back(static_cast<char>(257 - run));
            out.push_back(in[i]);
            i += run;
            continue;
        }
        std::size_t lit = 1;
        while (i + lit < in.size() && lit < 128 &&
               !(i + lit + 1 < in.size() && in[i + lit] == in[i + lit + 1])) {
            ++lit;
        }
        out.push_back(static_cast<char>(lit - 1));
        out.append(in.substr(i, lit));
        i += lit;
    }
    out.push_back(static_cast<char>(128));
    return out;
}

template <class T>
ObjectError::Code error_code(const std::expected<T, ObjectError>& r) {
    return r ? static_cast<ObjectError::Code>(255) : r.error().code;
}

} // namespace quorvane::core::pdf::filter_test
