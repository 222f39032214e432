// Interpreted runs made directly for layout tests: one glyph per character,
// each advancing by half the size (or a given width), on a horizontal
// baseline unless a matrix is given.
#pragma once

#include "core/src/text_edit/fonts/pdf_font.hpp"
#include "core/src/text_edit/layout/interpreted_run.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace quorvane::core::text_edit::layout::testing {

class TestFont final : public fonts::PdfFont {
public:
    explicit TestFont(std::string name, bool bold = false, bool italic = false, bool word_space = true)
        : name_(std::move(name))
        , word_space_(word_space) {
        info_.name = name_;
        info_.ascent = 700;
        info_.descent = -200;
        info_.bold = bold;
        info_.italic = italic;
    }
    [[nodiscard]] std::string_view name() const override { return name_; }
    [[nodiscard]] const fonts::FontInfo& info() const override { return info_; }
    [[nodiscard]] std::vector<fonts::DecodedGlyph> decode(std::string_view bytes) const override {
        std::vector<fonts::DecodedGlyph> out;
        for (const char c : bytes) {
            out.push_back(fonts::DecodedGlyph{
                std::string(1, c), 1, static_cast<unsigned char>(c), 500, word_space_ && c == ' '});
        }
        return out;
    }
    [[nodiscard]] std::expected<std::string, fonts::EncodeError>
    encode(std::string_view text) const override {
        return std::string(text);
    }
    [[nodiscard]] std::optional<std::string> problem() const override { return std::nullopt; }

private:
    std::string name_;
    bool word_space_ = true;
    fonts::FontInfo info_;
};

inline std::shared_ptr<const fonts::PdfFont> test_font(
    std::string name = "Sans", bool bold = false, bool italic = false, bool word_space = true) {
    return std::make_shared<const TestFont>(std::move(name), bold, italic, word_space);
}

// `text` from (x, y), each character `width` wide (half the size when 0);
// UTF-8 texts of several bytes per character are kept whole per character.
inline InterpretedRun text_run(
    std::string_view text,
    float x,
    float y,
    float size = 10,
    std::shared_ptr<const fonts::PdfFont> font = test_font(),
    float width = 0) {
    InterpretedRun run;
    run.style.font = std::move(font);
    run.style.font_name = "F1";
    run.style.font_size = size;
    run.matrix = {1, 0, 0, 1};
    run.style.matrix = run.matrix;
    const float advance = width > 0 ? width : size / 2;
    std::size_t i = 0;
    float pen = x;
    while (i < text.size()) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        InterpretedGlyph glyph;
        glyph.text = std::string(text.substr(i, length));
        glyph.code = lead;
        glyph.byte_start = i;
        glyph.byte_end = i + length;
        glyph.position = {pen, y};
        glyph.advance = advance;
        glyph.is_word_space = glyph.text == " ";
        run.glyphs.push_back(std::move(glyph));
        pen += advance;
        i += length;
    }
    return run;
}

} // namespace quorvane::core::text_edit::layout::testing
