#include "core/src/xref_guard/xref_guard.hpp"

#include "core/src/support/utf8.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace quorvane::core::xref_guard {

namespace {

constexpr std::size_t header_window = 1024;
constexpr std::size_t text_window = 4096;

bool is_line_space(std::uint8_t byte) {
    return byte == 0x09 || byte == 0x0A || byte == 0x0C || byte == 0x0D || byte == 0x20;
}

std::size_t count_non_overlapping(Bytes region, std::string_view needle) {
    std::size_t count = 0;
    for (std::size_t at = find_bytes(region, needle); at != npos;
         at = find_bytes(region, needle, at + needle.size())) {
        ++count;
    }
    return count;
}

// Follows one "xref" keyword's subsections; true when the table is flagged.
bool table_is_out_of_range(Bytes data, std::size_t after_keyword) {
    const std::uint64_t total_limit = data.size() / 20;
    std::uint64_t total = 0;
    std::size_t pos = after_keyword;
    for (;;) {
        const auto first = next_pdf_token(data, pos);
        if (!first || !is_numeric_token(token_text(data, *first))) {
            return false;
        }
        const std::uint64_t start = lenient_u32(token_text(data, *first));
        if (start > engine_max_object_number) {
            return false;
        }
        const auto second = next_pdf_token(data, first->end);
        if (!second || !is_numeric_token(token_text(data, *second))) {
            if (!second) {
                return false;
            }
            // Not a count: the token after it is read as a new first object number.
            pos = skip_white_space_and_comments(data, second->end);
            continue;
        }
        const std::uint64_t count = lenient_u32(token_text(data, *second));
        pos = skip_white_space_and_comments(data, second->end);
        if (count == 0) {
            continue;
        }
        total += count;
        if (total > total_limit) {
            return false;
        }
        const std::uint64_t entries_end = std::uint64_t{pos} + 20 * count;
        if (entries_end > data.size()) {
            return false;
        }
        pos = static_cast<std::size_t>(entries_end);
        if (start + count - 1 > engine_max_object_number) {
            return true;
        }
    }
}

// A sequence merely cut at the end of the window still counts as valid.
bool valid_utf8_prefix(Bytes data) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    const std::size_t valid = support::valid_utf8_prefix_length(text);
    return valid == text.size() || support::decode_utf8_at(text, valid).truncated;
}

bool starts_with(Bytes data, std::string_view prefix, std::size_t at = 0) {
    return data.size() >= at + prefix.size() &&
           std::memcmp(data.data() + at, prefix.data(), prefix.size()) == 0;
}

} // namespace

std::vector<std::size_t> find_all_xref_keywords(Bytes data) {
    std::vector<std::size_t> positions;
    for (std::size_t at = find_bytes(data, "xref"); at != npos;
         at = find_bytes(data, "xref", at + 1)) {
        positions.push_back(at);
    }
    return positions;
}

std::vector<std::size_t> find_out_of_range_xref_tables(Bytes data) {
    std::vector<std::size_t> flagged;
    for (const std::size_t at : find_all_xref_keywords(data)) {
        const std::size_t after = at + 4;
        if (after < data.size() && !is_white_space(data[after]) && !is_delimiter(data[after])) {
            continue;
        }
        if (table_is_out_of_range(data, after)) {
            flagged.push_back(at);
        }
    }
    return flagged;
}

void disable_xref_keywords(
    std::vector<std::uint8_t>& data, const std::vector<std::size_t>& positions) {
    for (const std::size_t at : positions) {
        if (at + 3 < data.size()) {
            data[at + 3] = 'F';
        }
    }
}

bool has_pdf_header(Bytes data) {
    return contains_within(data.first(std::min(data.size(), header_window)), "%PDF-");
}

std::optional<std::uint32_t> find_object_header_before(Bytes data, std::size_t end) {
    end = std::min(end, data.size());
    std::size_t search_end = end;
    std::size_t keyword = npos;
    while (search_end >= 3) {
        const std::size_t at = rfind_bytes(data.first(search_end), "obj");
        if (at == npos) {
            return std::nullopt;
        }
        if (at >= 3 && starts_with(data, "end", at - 3)) {
            search_end = at + 2; // keep searching before this "endobj"
            continue;
        }
        keyword = at;
        break;
    }
    if (keyword == npos) {
        return std::nullopt;
    }
    std::size_t pos = keyword;
    while (pos > 0 && is_line_space(data[pos - 1])) {
        --pos;
    }
    const std::size_t generation_end = pos;
    while (pos > 0 && !is_white_space(data[pos - 1])) {
        --pos;
    }
    const std::string_view generation(
        reinterpret_cast<const char*>(data.data()) + pos, generation_end - pos);
    while (pos > 0 && is_white_space(data[pos - 1])) {
        --pos;
    }
    const std::size_t number_end = pos;
    while (pos > 0 && !is_white_space(data[pos - 1])) {
        --pos;
    }
    const std::string_view number(
        reinterpret_cast<const char*>(data.data()) + pos, number_end - pos);
    if (!is_all_digits(generation) || !is_all_digits(number)) {
        return std::nullopt;
    }
    return parse_u32(number);
}

std::optional<std::vector<std::uint8_t>> rebuild_trailer_for_engine(Bytes data) {
    const bool header = has_pdf_header(data);
    if (header) {
        const std::size_t trailer = rfind_bytes(data, "trailer");
        if (trailer == npos) {
            return std::nullopt;
        }
        const std::size_t startxref = find_bytes(data, "startxref", trailer + 7);
        const Bytes region =
            data.subspan(trailer, (startxref == npos ? data.size() : startxref) - trailer);
        const std::size_t opens = count_non_overlapping(region, "<<");
        if (opens == 0 || count_non_overlapping(region, ">>") >= opens) {
            return std::nullopt; // no dictionary, or a readable one
        }
    }
    std::optional<std::uint32_t> catalog;
    for (std::size_t search_end = data.size(); !catalog;) {
        const std::size_t at = rfind_bytes(data.first(search_end), "/Catalog");
        if (at == npos) {
            return std::nullopt;
        }
        std::size_t before = at;
        while (before > 0 && is_line_space(data[before - 1])) {
            --before;
        }
        if (before >= 5 && starts_with(data, "/Type", before - 5)) {
            catalog = find_object_header_before(data, before - 5);
        }
        if (at == 0) {
            break;
        }
        search_end = at + std::string_view("/Catalog").size() - 1;
    }
    if (!catalog) {
        return std::nullopt;
    }
    constexpr std::string_view new_header = "%PDF-1.7\n";
    const std::string trailer_text =
        "\ntrailer\n<< /Root " + std::to_string(*catalog) + " 0 R >>\n%%EOF\n";
    const std::size_t shift = header ? 0 : new_header.size();
    std::vector<std::uint8_t> repaired;
    repaired.reserve(data.size() + 64);
    repaired.resize(shift + data.size() + trailer_text.size());
    std::memcpy(repaired.data(), new_header.data(), shift);
    if (!data.empty()) {
        std::memcpy(repaired.data() + shift, data.data(), data.size());
    }
    std::memcpy(repaired.data() + shift + data.size(), trailer_text.data(), trailer_text.size());
    std::vector<std::size_t> keywords = find_all_xref_keywords(data);
    for (std::size_t& k : keywords) {
        k += shift;
    }
    disable_xref_keywords(repaired, keywords);
    return repaired;
}

std::optional<error::FileKind> classify_non_pdf(Bytes data) {
    if (data.empty() || has_pdf_header(data)) {
        return std::nullopt;
    }
    static constexpr std::uint8_t png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF};
    const bool image =
        (data.size() >= 8 && std::equal(std::begin(png), std::end(png), data.begin())) ||
        (data.size() >= 3 && std::equal(std::begin(jpeg), std::end(jpeg), data.begin())) ||
        starts_with(data, "GIF87a") || starts_with(data, "GIF89a") ||
        starts_with(data, std::string_view("II*\0", 4)) ||
        starts_with(data, std::string_view("MM\0*", 4)) || starts_with(data, "BM") ||
        (data.size() >= 12 && starts_with(data, "RIFF") && starts_with(data, "WEBP", 8));
    if (image) {
        return error::FileKind::Image;
    }
    const Bytes window = data.first(std::min(data.size(), text_window));
    if (!valid_utf8_prefix(window) || std::find(window.begin(), window.end(), 0) != window.end()) {
        return error::FileKind::Other;
    }
    return error::FileKind::Text;
}

} // namespace quorvane::core::xref_guard
