// Filter names, one-filter decoding with its predictor, and the filter chain.
#include "core/src/pdf/filters.hpp"

#include <utility>

namespace quorvane::core::pdf {

FilterKind filter_kind(std::string_view name) noexcept {
    if (name == "FlateDecode" || name == "Fl") {
        return FilterKind::Flate;
    }
    if (name == "LZWDecode" || name == "LZW") {
        return FilterKind::Lzw;
    }
    if (name == "ASCII85Decode" || name == "A85") {
        return FilterKind::Ascii85;
    }
    if (name == "ASCIIHexDecode" || name == "AHx") {
        return FilterKind::AsciiHex;
    }
    if (name == "RunLengthDecode" || name == "RL") {
        return FilterKind::RunLength;
    }
    if (name == "BrotliDecode") {
        return FilterKind::Brotli;
    }
    if (name == "Crypt") {
        return FilterKind::Crypt;
    }
    if (name == "DCTDecode" || name == "DCT" || name == "JPXDecode" || name == "CCITTFaxDecode" ||
        name == "CCF" || name == "JBIG2Decode") {
        return FilterKind::Image;
    }
    return FilterKind::Unknown;
}

bool is_image_filter(std::string_view name) noexcept {
    return filter_kind(name) == FilterKind::Image;
}

std::expected<std::string, ObjectError> decode_filter(
    std::string_view filter_name,
    const FilterParams& params,
    std::string_view input,
    std::size_t cap) {
    std::expected<std::string, ObjectError> decoded;
    switch (filter_kind(filter_name)) {
    case FilterKind::Flate:
        decoded = flate_decode(input, cap);
        break;
    case FilterKind::Lzw:
        decoded = lzw_decode(input, params.early_change, cap);
        break;
    case FilterKind::Brotli:
        decoded = brotli_decode(input, cap);
        break;
    case FilterKind::Ascii85:
        return ascii85_decode(input, cap);
    case FilterKind::AsciiHex:
        return ascii_hex_decode(input, cap);
    case FilterKind::RunLength:
        return run_length_decode(input, cap);
    case FilterKind::Crypt:
        if (input.size() > cap) {
            return std::unexpected(ObjectError::decode_limit(cap));
        }
        return std::string(input);
    case FilterKind::Image:
    case FilterKind::Unknown:
        return std::unexpected(ObjectError::unsupported_filter(std::string(filter_name)));
    }
    if (!decoded) {
        return decoded;
    }
    return apply_predictor(std::move(*decoded), params, cap);
}

std::expected<std::string, ObjectError>
decode_filter_chain(std::span<const FilterStep> steps, std::string_view input, std::size_t cap) {
    // Refuse a chain with a filter we cannot run before spending work on it.
    for (const FilterStep& step : steps) {
        const FilterKind kind = filter_kind(step.name);
        if (kind == FilterKind::Image || kind == FilterKind::Unknown) {
            return std::unexpected(ObjectError::unsupported_filter(step.name));
        }
    }
    if (steps.empty()) {
        if (input.size() > cap) {
            return std::unexpected(ObjectError::decode_limit(cap));
        }
        return std::string(input);
    }
    std::string current;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string_view step_input = i == 0 ? input : std::string_view(current);
        auto decoded = decode_filter(steps[i].name, steps[i].params, step_input, cap);
        if (!decoded) {
            return decoded;
        }
        current = std::move(*decoded);
    }
    return current;
}

} // namespace quorvane::core::pdf
