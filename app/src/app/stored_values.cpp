#include "app/src/app/stored_values.hpp"

#include "app/src/i18n/unicode_text.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace quorvane::app::app {

std::string_view trim_stored(std::string_view text) {
    return i18n::trim_unicode_space(text);
}

std::optional<float> parse_stored_float(std::string_view text) {
    const std::string_view trimmed = trim_stored(text);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    // Only plain decimal forms: digits, one point, a sign and an exponent.
    for (const char c : trimmed) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' ||
                             c == 'e' || c == 'E';
        if (!allowed) {
            return std::nullopt;
        }
    }
    const std::string_view digits = trimmed.front() == '+' ? trimmed.substr(1) : trimmed;
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    const auto narrowed = static_cast<float>(value);
    if (!std::isfinite(value) || !std::isfinite(narrowed)) {
        return std::nullopt;
    }
    return narrowed;
}

std::optional<std::uint64_t> parse_stored_u64(std::string_view text) {
    std::string_view digits = trim_stored(text);
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint32_t> parse_stored_u32(std::string_view text) {
    const auto value = parse_stored_u64(text);
    if (!value || *value > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

std::vector<std::string_view> stored_raw_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> stored_line_list(std::string_view text) {
    std::vector<std::string> lines;
    for (const std::string_view line : stored_raw_lines(text)) {
        const std::string_view trimmed = trim_stored(line);
        if (!trimmed.empty()) {
            lines.emplace_back(trimmed);
        }
    }
    return lines;
}

} // namespace quorvane::app::app
