#include "core/src/image_edit/extract.hpp"

#include <array>

namespace quorvane::core::image_edit {

std::string expand_filter_abbreviation(std::string_view name) {
    struct Abbreviation {
        std::string_view short_name;
        std::string_view full_name;
    };
    static constexpr std::array<Abbreviation, 7> abbreviations = {{
        {"A85", "ASCII85Decode"},
        {"AHx", "ASCIIHexDecode"},
        {"CCF", "CCITTFaxDecode"},
        {"DCT", "DCTDecode"},
        {"LZW", "LZWDecode"},
        {"RL", "RunLengthDecode"},
        {"Fl", "FlateDecode"},
    }};
    for (const Abbreviation& abbreviation : abbreviations) {
        if (name == abbreviation.short_name) {
            return std::string(abbreviation.full_name);
        }
    }
    return std::string(name);
}

} // namespace quorvane::core::image_edit
