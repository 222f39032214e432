#include "core/src/text_edit/fonts/encodings.hpp"

#include "core/src/font_mapping/glyph_names.hpp"

#include <charconv>
#include <utility>

namespace quorvane::core::text_edit::fonts {

namespace {

constexpr std::array<std::string_view, 4> base_encoding_names = {
    "StandardEncoding", "MacRomanEncoding", "WinAnsiEncoding", "MacExpertEncoding"};

// The compiled-in tables hold the encodings as the PDF reference prints them;
// the notes under those tables add the codes below.
void apply_table_notes(std::array<GlyphNames, 4>& tables) {
    GlyphNames& mac = tables[1];
    mac[202] = "space";
    constexpr std::pair<int, std::string_view> mac_os_roman[] = {
        {173, "notequal"},
        {176, "infinity"},
        {178, "lessequal"},
        {179, "greaterequal"},
        {182, "partialdiff"},
        {183, "summation"},
        {184, "product"},
        {185, "pi"},
        {186, "integral"},
        {189, "Omega"},
        {195, "radical"},
        {197, "approxequal"},
        {198, "Delta"},
        {215, "lozenge"},
        {240, "apple"}};
    for (const auto& [code, name] : mac_os_roman) {
        mac[static_cast<std::size_t>(code)] = std::string(name);
    }
    GlyphNames& win = tables[2];
    win[160] = "space";
    win[173] = "hyphen";
    for (const int code : {127, 129, 141, 143, 144, 157}) {
        win[static_cast<std::size_t>(code)] = "bullet";
    }
}

std::array<GlyphNames, 4> build_tables() {
    std::array<GlyphNames, 4> tables{};
    const auto bytes = font_mapping::embedded_font_data("encodings");
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t first = line.find(' ');
        const std::size_t second = line.find(' ', first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos) {
            continue;
        }
        const std::string_view table = line.substr(0, first);
        const std::string_view code_text = line.substr(first + 1, second - first - 1);
        int code = -1;
        std::from_chars(code_text.data(), code_text.data() + code_text.size(), code);
        for (std::size_t t = 0; t < base_encoding_names.size(); ++t) {
            if (base_encoding_names[t] == table && code >= 0 && code <= 255) {
                tables[t][static_cast<std::size_t>(code)] = std::string(line.substr(second + 1));
            }
        }
    }
    apply_table_notes(tables);
    return tables;
}

} // namespace

const std::array<GlyphNames, 4>& base_encoding_tables() {
    static const std::array<GlyphNames, 4> tables = build_tables();
    return tables;
}

std::optional<GlyphNames> standard_encoding_glyph_names(std::string_view name) {
    for (std::size_t t = 0; t < base_encoding_names.size(); ++t) {
        if (base_encoding_names[t] == name) {
            return base_encoding_tables()[t];
        }
    }
    return std::nullopt;
}

} // namespace quorvane::core::text_edit::fonts
