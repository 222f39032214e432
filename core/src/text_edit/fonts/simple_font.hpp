// Simple fonts (Type1, MMType1, TrueType, Type3 and fonts without a usable
// /Subtype): one glyph per byte, everything decided once at load time in a
// table of 256 code entries.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/src/text_edit/fonts/font_program.hpp"
#include "core/src/text_edit/fonts/pdf_font.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvane::core::text_edit::fonts {

struct CodeEntry {
    std::string text{};
    float width = 0;
    bool text_guessed = false;
    bool glyph_missing = false;
};

class SimpleFont final : public PdfFont {
public:
    SimpleFont(
        std::string name,
        FontInfo info,
        std::array<CodeEntry, 256> codes,
        std::optional<std::string> problem,
        std::unordered_map<std::string, std::vector<std::uint8_t>> code_index,
        bool type3)
        : name_(std::move(name))
        , info_(std::move(info))
        , codes_(std::move(codes))
        , problem_(std::move(problem))
        , code_index_(std::move(code_index))
        , type3_(type3) {}

    [[nodiscard]] std::string_view name() const override { return name_; }
    [[nodiscard]] const FontInfo& info() const override { return info_; }
    [[nodiscard]] std::vector<DecodedGlyph> decode(std::string_view bytes) const override;
    [[nodiscard]] std::expected<std::string, EncodeError>
    encode(std::string_view text) const override;
    [[nodiscard]] std::optional<std::string> problem() const override { return problem_; }
    [[nodiscard]] bool is_type3() const override { return type3_; }

    [[nodiscard]] const std::array<CodeEntry, 256>& codes() const { return codes_; }
    [[nodiscard]] const std::unordered_map<std::string, std::vector<std::uint8_t>>&
    code_index() const {
        return code_index_;
    }

private:
    std::string name_;
    FontInfo info_;
    std::array<CodeEntry, 256> codes_;
    std::optional<std::string> problem_;
    std::unordered_map<std::string, std::vector<std::uint8_t>> code_index_;
    bool type3_;
};

[[nodiscard]] FontInfo font_info_from_descriptor(
    const pdf::Document& document, std::string_view name, const pdf::Dictionary& descriptor);

// What the encoding and text steps need of the font being loaded.
struct SimpleFontFacts {
    bool type3 = false;
    bool truetype = false;
    bool symbolic = false;
    bool dingbats = false;
    std::optional<std::uint8_t> standard14{};
    const FontProgram* program = nullptr;
};

struct SimpleFontText {
    std::array<std::optional<std::string>, 256> glyph_names{};
    std::array<std::optional<std::uint16_t>, 256> program_glyphs{}; // sfnt programs only
    std::array<std::string, 256> texts{};
    std::array<bool, 256> guessed{};
};

// Glyph names (built-in, /Encoding, /Differences), the encoding label, the
// per-code glyphs of an sfnt program, the texts and has_to_unicode.
[[nodiscard]] SimpleFontText simple_font_text(
    const pdf::Document& document,
    const pdf::Dictionary& font,
    const SimpleFontFacts& facts,
    LoadedFont& loaded);

[[nodiscard]] std::array<bool, 256> simple_font_glyph_missing(
    const pdf::Document& document,
    const pdf::Dictionary& font,
    const SimpleFontFacts& facts,
    const SimpleFontText& text,
    const LoadedFont& loaded);

[[nodiscard]] std::unordered_map<std::string, std::vector<std::uint8_t>>
build_code_index(const std::array<CodeEntry, 256>& codes);

// The CFF glyph of a code through the program's own encoding, else the
// standard one.
[[nodiscard]] std::optional<std::uint32_t> cff_code_glyph(const FontFace& face, std::uint8_t code);

} // namespace quorvane::core::text_edit::fonts
