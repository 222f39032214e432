#include "core/src/text_edit/fonts/pdf_font.hpp"

namespace quorvane::core::text_edit::fonts {

namespace {

class MissingFont final : public PdfFont {
public:
    [[nodiscard]] std::string_view name() const override { return {}; }
    [[nodiscard]] const FontInfo& info() const override { return info_; }
    [[nodiscard]] std::optional<std::string> problem() const override {
        return std::string("police absente des ressources");
    }

private:
    FontInfo info_{};
};

} // namespace

std::shared_ptr<const PdfFont> missing_font() {
    static const std::shared_ptr<const PdfFont> font = std::make_shared<const MissingFont>();
    return font;
}

std::vector<DecodedGlyph> decode_codes_per_byte(std::string_view bytes) {
    std::vector<DecodedGlyph> glyphs;
    glyphs.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        glyphs.push_back(DecodedGlyph{
            .text = {}, .code_len = 1, .code = byte, .width = 0, .is_word_space = byte == 32});
    }
    return glyphs;
}

std::optional<char32_t> first_character(std::string_view utf8) {
    if (utf8.empty()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(utf8[0]);
    if (lead < 0x80) {
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        value = lead & 0x1FU;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        value = lead & 0x0FU;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        value = lead & 0x07U;
    } else {
        return U'\uFFFD';
    }
    if (utf8.size() < length) {
        return U'\uFFFD';
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(utf8[i]);
        if ((next & 0xC0U) != 0x80U) {
            return U'\uFFFD';
        }
        value = (value << 6U) | (next & 0x3FU);
    }
    const bool overlong = (length == 2 && value < 0x80) || (length == 3 && value < 0x800) ||
                          (length == 4 && value < 0x10000);
    if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return U'\uFFFD';
    }
    return value;
}

std::expected<std::string, EncodeError> PdfFont::encode(std::string_view text) const {
    const std::optional<char32_t> first = first_character(text);
    if (!first) {
        return std::string();
    }
    return std::unexpected(EncodeError{.ch = *first, .has_codes = false});
}

} // namespace quorvane::core::text_edit::fonts
