// Composite (Type0) fonts: an encoding CMap cuts shown bytes into codes and
// gives each its CID; the descendant CIDFont gives widths and glyphs; a
// /ToUnicode map, the Unicode form of the CMap or the program's own cmap give
// the text.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/text_edit/fonts/cmap.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/src/text_edit/fonts/font_program.hpp"
#include "core/src/text_edit/fonts/pdf_font.hpp"
#include "core/src/text_edit/fonts/predefined_cmap.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvane::core::text_edit::fonts {

struct CidWidthRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    float width = 0;
};

struct CompositeFontData {
    std::string name{};
    FontInfo info{};
    CMap encoding{};
    bool has_cid_mapping = false;
    std::optional<UnicodeForm> unicode_form{};
    std::optional<CMap> to_unicode{};
    std::optional<FontProgram> program{};
    bool program_unreadable = false;
    bool is_cid_font_type2 = false;
    std::optional<std::vector<std::uint16_t>> cid_to_gid{};
    std::unordered_map<std::uint16_t, char32_t> glyph_chars{};
    float default_width = 1000;
    std::unordered_map<std::uint32_t, float> widths{};
    std::vector<CidWidthRange> width_ranges{};
    std::optional<std::string> problem{};
};

class CompositeFont final : public PdfFont {
public:
    explicit CompositeFont(CompositeFontData data)
        : data_(std::move(data)) {}
    [[nodiscard]] std::string_view name() const override { return data_.name; }
    [[nodiscard]] const FontInfo& info() const override { return data_.info; }
    [[nodiscard]] std::vector<DecodedGlyph> decode(std::string_view bytes) const override;
    [[nodiscard]] std::expected<std::string, EncodeError>
    encode(std::string_view text) const override;
    [[nodiscard]] bool is_vertical() const override { return data_.encoding.vertical; }
    [[nodiscard]] std::optional<std::string> problem() const override { return data_.problem; }

    [[nodiscard]] const CompositeFontData& data() const { return data_; }
    [[nodiscard]] float cid_width(std::uint32_t cid) const;
    [[nodiscard]] std::string
    code_text(std::uint32_t code, std::string_view bytes, std::uint32_t cid) const;

private:
    [[nodiscard]] std::vector<std::pair<std::uint8_t, std::uint32_t>> candidates(char32_t ch) const;
    [[nodiscard]] bool usable(std::uint32_t cid, char32_t ch) const;
    CompositeFontData data_;
};

[[nodiscard]] std::size_t next_code_length(
    std::span<const CodespaceRange> codespace, std::string_view bytes, std::size_t fallback);
[[nodiscard]] std::optional<std::uint32_t>
code_to_cid(const CMap& encoding, std::uint32_t code, std::size_t length);
[[nodiscard]] bool
code_fits_codespace(const CMap& encoding, std::uint32_t code, std::size_t length);

// Reads /W of a descendant font.
void read_cid_widths(const pdf::Document& document, const pdf::Array& w, CompositeFontData& data);

} // namespace quorvane::core::text_edit::fonts
