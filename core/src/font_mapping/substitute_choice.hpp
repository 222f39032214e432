// What face a font without an embedded program should be drawn and measured
// with: its name normalised (subset tag, spaces, known aliases of the
// standard fonts, style words), a weight, a character set, pitch-and-family
// bits, an italic flag and a chain of fallbacks.
#pragma once

#include "core/src/font_mapping/font_mapping.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quorvane::core::font_mapping {

struct SubstituteChoice;

// A wanted face and what to try when no face answers it.
struct SubstituteRequestChoice {
    SubstituteRequest request{};
    std::shared_ptr<const SubstituteChoice> fallback{};
};

namespace choice {
struct Standard14 {
    std::uint8_t index = 0; // 0 Courier … 3 Courier-Oblique, 4 Helvetica …, 8 Times-Roman …, 12, 13
    friend bool operator==(const Standard14&, const Standard14&) = default;
};
struct Symbol {
    friend bool operator==(const Symbol&, const Symbol&) = default;
};
struct Dingbats {
    friend bool operator==(const Dingbats&, const Dingbats&) = default;
};
struct Generic {
    bool serif = false;
    friend bool operator==(const Generic&, const Generic&) = default;
};
} // namespace choice

struct SubstituteChoice {
    std::variant<
        SubstituteRequestChoice,
        choice::Standard14,
        choice::Symbol,
        choice::Dingbats,
        choice::Generic>
        value{};
};

// Names of the standard-14 indices of substitute choices (bold oblique
// before oblique).
[[nodiscard]] std::string_view substitute_standard14_name(std::uint8_t index);

struct StyleWord {
    std::size_t length = 0;
    bool bold = false;
    bool italic = false;
};
[[nodiscard]] std::optional<StyleWord> parse_style_word(std::string_view text, bool at_end);

struct DescriptorStyle {
    std::int32_t flags = 0;
    std::int32_t italic_angle = 0;
    std::int32_t stem_v = 0;
};
[[nodiscard]] DescriptorStyle
descriptor_style_numbers(const pdf::Document& document, const pdf::Dictionary& font);
[[nodiscard]] bool
widths_look_fixed_pitch(const pdf::Document& document, const pdf::Dictionary& font);
[[nodiscard]] bool font_is_embedded(const pdf::Document& document, const pdf::Dictionary& font);
[[nodiscard]] std::optional<std::uint8_t>
cjk_script_from_ordering(const pdf::Document& document, const pdf::Dictionary& dictionary);
[[nodiscard]] std::uint8_t cjk_script_of_composite_font(
    const pdf::Document& document, const pdf::Dictionary& type0, const pdf::Dictionary& descendant);

[[nodiscard]] SubstituteChoice lookup_known_font_family(
    std::string_view name,
    bool is_truetype,
    std::int32_t flags,
    std::int32_t weight,
    std::int32_t italic_angle,
    std::uint8_t script);

// Nothing for an embedded font or one of another kind than Type1, MMType1,
// TrueType and Type0.
[[nodiscard]] std::optional<SubstituteChoice>
map_font_to_substitute(const pdf::Document& document, const pdf::Dictionary& font);

} // namespace quorvane::core::font_mapping
