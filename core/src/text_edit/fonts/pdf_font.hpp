// The one interface through which text code sees a PDF font: the content
// interpreter turns shown bytes into glyphs with it, the layout measures and
// re-encodes edited text with it. Fonts are immutable once built and shared
// through std::shared_ptr; every operation may run on several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::text_edit::fonts {

// One glyph of a shown string.
struct DecodedGlyph {
    std::string text{};         // its Unicode text, UTF-8; empty when the font cannot tell
    std::size_t code_len = 0;   // bytes of the string it consumed
    std::uint32_t code = 0;     // those bytes read big-endian
    float width = 0;            // thousandths of text space; 0 when the font gives none
    bool is_word_space = false; // a one-byte code 32: word spacing applies to it
    friend bool operator==(const DecodedGlyph&, const DecodedGlyph&) = default;
};

struct EncodeError {
    char32_t ch = 0;        // the first character that cannot be encoded
    bool has_codes = false; // codes map to it but none has a drawable glyph
    friend bool operator==(const EncodeError&, const EncodeError&) = default;
};

// Thousandths of the font size.
struct DecorationMetrics {
    float underline_position = 0;
    float underline_thickness = 0;
    float strikeout_position = 0;
    float strikeout_thickness = 0;
};

// What layout, font choice and the font inventory know of a font.
struct FontInfo {
    std::string name{};   // the base font name used to match installed fonts
    float cap_height = 0; // thousandths of text space
    float ascent = 0;
    float descent = 0;
    bool bold = false;
    bool italic = false;
    bool serif = false;
    bool fixed_pitch = false;
};

// One code per byte: empty text, code length 1, the byte as code, width 0,
// a word space exactly for byte 32.
[[nodiscard]] std::vector<DecodedGlyph> decode_codes_per_byte(std::string_view bytes);

// The font interface, its operations in their fixed order. The defaults are
// those of a font that knows nothing: per-byte decoding, nothing encodable,
// horizontal writing, no decoration metrics, not Type 3.
class PdfFont {
public:
    PdfFont() = default;
    PdfFont(const PdfFont&) = delete;
    PdfFont& operator=(const PdfFont&) = delete;
    virtual ~PdfFont() = default;

    [[nodiscard]] virtual std::string_view name() const = 0;
    [[nodiscard]] virtual const FontInfo& info() const = 0;
    // Glyphs in string order covering every byte.
    [[nodiscard]] virtual std::vector<DecodedGlyph> decode(std::string_view bytes) const {
        return decode_codes_per_byte(bytes);
    }
    // An empty text gives no bytes; any other text fails on its first character.
    [[nodiscard]] virtual std::expected<std::string, EncodeError>
    encode(std::string_view text) const;
    [[nodiscard]] virtual bool is_vertical() const { return false; }
    [[nodiscard]] virtual std::optional<std::string> problem() const = 0;
    [[nodiscard]] virtual std::optional<DecorationMetrics> decoration_metrics() const {
        return std::nullopt;
    }
    [[nodiscard]] virtual bool is_type3() const { return false; }
};

// The one process-wide font the content interpreter uses for a font name
// absent from the page resources: empty name and metrics, the interface's
// default operations, problem "police absente des ressources".
[[nodiscard]] std::shared_ptr<const PdfFont> missing_font();

// The first character of a UTF-8 text (U+FFFD for an invalid sequence), or
// nothing for an empty text.
[[nodiscard]] std::optional<char32_t> first_character(std::string_view utf8);

} // namespace quorvane::core::text_edit::fonts
