// A one-byte font for writer tests whose characters, codes and widths the
// test chooses; by default a character encodes to its own byte.
#pragma once

#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/fonts/pdf_font.hpp"

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::text_edit::writer::testing {

class TableFont final : public fonts::PdfFont {
public:
    struct Glyph {
        std::uint8_t code = 0;
        float width = 0;
    };

    TableFont(std::string name, const std::map<char, float>& widths) : name_(std::move(name)) {
        for (const auto& [c, width] : widths) {
            glyphs_[static_cast<unsigned char>(c)] = Glyph{static_cast<std::uint8_t>(c), width};
        }
        info_.name = name_;
    }
    TableFont(std::string name, std::map<char32_t, Glyph> glyphs)
        : name_(std::move(name)), glyphs_(std::move(glyphs)) {
        info_.name = name_;
    }

    std::string_view name() const override { return name_; }
    const fonts::FontInfo& info() const override { return info_; }
    std::vector<fonts::DecodedGlyph> decode(std::string_view bytes) const override {
        std::vector<fonts::DecodedGlyph> out;
        for (const char c : bytes) {
            fonts::DecodedGlyph decoded{
                .text = {}, .code_len = 1, .code = static_cast<unsigned char>(c), .width = 0, .is_word_space = c == ' '};
            for (const auto& [ch, glyph] : glyphs_) {
                if (glyph.code == static_cast<unsigned char>(c)) {
                    support::append_utf8(decoded.text, ch);
                    decoded.width = glyph.width;
                    break;
                }
            }
            out.push_back(std::move(decoded));
        }
        return out;
    }
    std::expected<std::string, fonts::EncodeError> encode(std::string_view text) const override {
        std::string out;
        for (const char32_t ch : support::decode_utf8(text)) {
            const auto it = glyphs_.find(ch);
            if (it == glyphs_.end()) {
                return std::unexpected(fonts::EncodeError{ch, false});
            }
            out += static_cast<char>(it->second.code);
        }
        return out;
    }
    std::optional<std::string> problem() const override { return std::nullopt; }

private:
    std::string name_;
    std::map<char32_t, Glyph> glyphs_;
    fonts::FontInfo info_{};
};

} // namespace quorvane::core::text_edit::writer::testing
