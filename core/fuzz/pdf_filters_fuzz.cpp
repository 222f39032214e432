// Fuzzes the stream filters. The first input byte picks the filter (or a
// chain) and its parameters; the rest is the encoded data. Checks that every
// decoder stays within the cap and that Flate round trips.
#include "core/src/pdf/filters.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using quorvane::core::pdf::FilterParams;
using quorvane::core::pdf::FilterStep;
using quorvane::core::pdf::ObjectError;

constexpr std::size_t cap = std::size_t{1} << 20;

constexpr std::array<std::string_view, 6> filters = {
    "FlateDecode",
    "LZWDecode",
    "ASCII85Decode",
    "ASCIIHexDecode",
    "RunLengthDecode",
    "BrotliDecode"};
constexpr std::array<std::int64_t, 4> predictors = {1, 2, 12, 15};
constexpr std::array<std::int64_t, 4> depths = {8, 1, 16, 4};

void check(const std::expected<std::string, ObjectError>& result) {
    if (result && result->size() > cap) {
        std::abort();
    }
    if (!result && result.error().code == ObjectError::Code::DecodeLimitExceeded &&
        result.error().detail != std::to_string(cap)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t selector = data[0];
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const FilterParams params{
        .predictor = predictors[(selector >> 3) & 3u],
        .colors = 1 + ((selector >> 5) & 1),
        .bits_per_component = depths[(selector >> 6) & 3u],
        .columns = 1 + (selector & 7),
        .early_change = (selector >> 5) & 1,
    };
    const unsigned pick = selector % 8;
    if (pick < filters.size()) {
        check(quorvane::core::pdf::decode_filter(filters[pick], params, input, cap));
    } else if (pick == 6) {
        const std::vector<FilterStep> steps = {
            {.name = "ASCIIHexDecode"}, {.name = "FlateDecode", .params = params}};
        check(quorvane::core::pdf::decode_filter_chain(steps, input, cap));
    } else {
        // The encoder's output must decode back to its input.
        const auto encoded = quorvane::core::pdf::flate_encode(input, (selector >> 4) % 10);
        if (!encoded) {
            std::abort();
        }
        const auto decoded = quorvane::core::pdf::flate_decode(*encoded, cap);
        if (input.size() <= cap && (!decoded || *decoded != input)) {
            std::abort();
        }
    }
    return 0;
}
