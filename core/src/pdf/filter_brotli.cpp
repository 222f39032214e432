// BrotliDecode (RFC 7932) on libbrotli's streaming decoder, so the cap stops
// the output as it is produced.
#include "core/src/pdf/filter_output.hpp"
#include "core/src/pdf/filters.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace quorvane::core::pdf {
namespace {

struct BrotliRelease {
    void operator()(BrotliDecoderState* state) const noexcept {
        BrotliDecoderDestroyInstance(state);
    }
};
using BrotliDecoder = std::unique_ptr<BrotliDecoderState, BrotliRelease>;

constexpr std::size_t first_brotli_slice = std::size_t{64} << 10;

} // namespace

std::expected<std::string, ObjectError> brotli_decode(std::string_view input, std::size_t cap) {
    if (input.empty()) {
        return std::string{}; // an empty stream, as with every other filter
    }
    const BrotliDecoder decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) {
        return std::unexpected(ObjectError::decompress("cannot start the Brotli decoder"));
    }
    FilterOutput out(cap, input.size() * 3);
    std::string& buffer = out.bytes();
    const auto* next_in = reinterpret_cast<const std::uint8_t*>(input.data());
    std::size_t available_in = input.size();
    for (;;) {
        BrotliDecoderResult result = BROTLI_DECODER_RESULT_ERROR;
        if (out.room() == 0) {
            // At the cap: one more byte, into a probe, tells the end of the
            // stream from an output that is too large.
            std::uint8_t probe = 0;
            std::uint8_t* next_out = &probe;
            std::size_t available_out = 1;
            result = BrotliDecoderDecompressStream(
                decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
            if (available_out == 0 || result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
                return std::unexpected(out.limit_error());
            }
        } else {
            const std::size_t used = buffer.size();
            const std::size_t grow = std::min(out.room(), std::max(first_brotli_slice, used));
            buffer.resize(used + grow);
            auto* next_out = reinterpret_cast<std::uint8_t*>(buffer.data() + used);
            std::size_t available_out = grow;
            result = BrotliDecoderDecompressStream(
                decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
            buffer.resize(used + grow - available_out);
            if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT && available_out == grow) {
                return std::unexpected(ObjectError::decompress("Brotli decoder made no progress"));
            }
        }
        switch (result) {
        case BROTLI_DECODER_RESULT_SUCCESS:
            return out.take();
        case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
            break;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            return std::unexpected(ObjectError::decompress("unexpected end of Brotli data"));
        case BROTLI_DECODER_RESULT_ERROR:
            return std::unexpected(ObjectError::decompress(
                std::string("invalid Brotli data (") +
                BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())) + ")"));
        }
    }
}

} // namespace quorvane::core::pdf
