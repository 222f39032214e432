#include "core/src/text_edit/fonts/pdf_font.hpp"

#include "core/src/support/utf8.hpp"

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
    std::size_t pos = 0;
    return support::next_code_point(utf8, pos);
}

std::expected<std::string, EncodeError> PdfFont::encode(std::string_view text) const {
    const std::optional<char32_t> first = first_character(text);
    if (!first) {
        return std::string();
    }
    return std::unexpected(EncodeError{.ch = *first, .has_codes = false});
}

} // namespace quorvane::core::text_edit::fonts
