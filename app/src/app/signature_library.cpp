#include "app/src/app/signature_library.hpp"

#include "app/src/i18n/unicode_text.hpp"
#include "core/src/update/base64.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace quorvane::app::app {
namespace {

constexpr std::string_view library_header = "quorvane-signatures 1";

// The next line of `rest` (advanced past its line feed), without a carriage
// return before the line feed.
std::optional<std::string_view> next_line(std::string_view& rest) {
    if (rest.empty()) {
        return std::nullopt;
    }
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

std::vector<std::string_view> split_on(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = text.find(separator, at);
        pieces.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) {
            return pieces;
        }
        at = end + 1;
    }
}

std::optional<float> parse_float(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::string unescape_name(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) {
            break; // a backslash at the very end is dropped
        }
        switch (text[i]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: out += text[i]; break;
        }
    }
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The first six characters as red, green and blue.
std::optional<std::array<std::uint8_t, 3>> parse_colour(std::string_view text) {
    if (text.size() < 6) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 3> rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        const int high = hex_digit(text[2 * i]);
        const int low = hex_digit(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        rgb[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return rgb;
}

std::optional<SignatureRecord> record_of_line(std::string_view line) {
    const auto fields = split_on(line, '\t');
    if (fields[0] != "ink" && fields[0] != "png") {
        return std::nullopt;
    }
    if (fields.size() < 3) {
        return std::nullopt;
    }
    SignatureRecord record;
    record.name = unescape_name(fields[1]);
    if (fields[0] == "png") {
        auto png = core::update::decode_base64_standard(fields[2]);
        if (!png) {
            return std::nullopt;
        }
        record.kind = ImageSignature{std::move(*png)};
        return record;
    }
    if (fields.size() < 5) {
        return std::nullopt;
    }
    const auto width = parse_float(fields[2]);
    const auto rgb = parse_colour(fields[3]);
    auto strokes = parse_strokes(fields[4]);
    if (!width || !std::isfinite(*width) || *width <= 0 || !rgb || !strokes) {
        return std::nullopt;
    }
    record.kind = InkSignature{std::move(*strokes), *width, *rgb};
    return record;
}

} // namespace

std::optional<std::vector<Stroke>> parse_strokes(std::string_view text) {
    std::vector<Stroke> strokes;
    for (const auto piece : split_on(text, ';')) {
        Stroke stroke;
        for (const auto point : split_on(piece, ' ')) {
            if (point.empty()) {
                continue;
            }
            const std::size_t comma = point.find(',');
            if (comma == std::string_view::npos) {
                return std::nullopt;
            }
            const auto x = parse_float(point.substr(0, comma));
            const auto y = parse_float(point.substr(comma + 1));
            if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
                return std::nullopt;
            }
            stroke.push_back({*x, *y});
        }
        if (!stroke.empty()) {
            strokes.push_back(std::move(stroke));
        }
    }
    if (strokes.empty()) {
        return std::nullopt;
    }
    return strokes;
}

std::optional<SignatureRecord> parse_signature_record(std::string_view& lines) {
    while (auto line = next_line(lines)) {
        if (auto record = record_of_line(*line)) {
            return record;
        }
    }
    return std::nullopt;
}

SignatureLibrary parse_signature_store(std::optional<std::string_view> text) {
    SignatureLibrary library;
    if (!text) {
        return library;
    }
    std::string_view rest = *text;
    const auto header = next_line(rest);
    if (!header || *header != library_header) {
        return library;
    }
    std::vector<SignatureRecord> records;
    while (auto record = parse_signature_record(rest)) {
        records.push_back(std::move(*record));
    }
    // Identifiers count from the last record backwards.
    const std::uint64_t count = records.size();
    for (std::uint64_t i = 0; i < count; ++i) {
        library.entries.push_back({std::move(records[i]), count - 1 - i});
    }
    library.next_id = count;
    return library;
}

std::string unique_library_name(const std::vector<SignatureLibraryEntry>& entries, std::string_view wanted) {
    const auto taken = [&](std::string_view name) {
        for (const auto& entry : entries) {
            if (entry.record.name == name) {
                return true;
            }
        }
        return false;
    };
    if (!taken(wanted)) {
        return std::string(wanted);
    }
    for (std::uint64_t n = 2;; ++n) {
        std::string candidate = fmt::format("{} {}", wanted, n);
        if (!taken(candidate)) {
            return candidate;
        }
    }
}

bool rename_library_entry(std::vector<SignatureLibraryEntry>& entries, std::uint64_t id, std::string_view new_name) {
    const std::string_view trimmed = i18n::trim_unicode_space(new_name);
    for (auto& entry : entries) {
        if (entry.id != id) {
            continue;
        }
        if (trimmed.empty() || trimmed == entry.record.name) {
            return false;
        }
        entry.record.name = std::string(trimmed);
        return true;
    }
    return false;
}

} // namespace quorvane::app::app
