// A font program opened with FreeType over shared, read-only bytes: the
// look-ups the font loaders need (cmap subtables, glyph names, advances,
// outlines, CFF encodings and CID charsets). One face may be shared by several
// threads: every call takes the face's own lock, since FreeType faces are not
// thread-safe.
#pragma once

#include "core/src/font_mapping/font_bytes.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::core::text_edit::fonts {

struct CharmapInfo {
    std::uint16_t platform = 0;
    std::uint16_t encoding = 0;
    long format = -1; // -1 for a charmap FreeType builds itself (no 'cmap' table)
};

// Font bytes are shared, never copied, between the font-file cache, parsed
// faces and font programs.
using font_mapping::font_bytes_built_in;
using font_mapping::font_bytes_of_file;
using font_mapping::font_bytes_of_text;
using font_mapping::FontBytes;

class FontFace {
public:
    // Nothing when FreeType cannot open face `face_index` of the bytes. The
    // face keeps a share of the bytes, not a copy.
    [[nodiscard]] static std::shared_ptr<FontFace>
    open(FontBytes bytes, std::uint32_t face_index = 0);
    [[nodiscard]] static std::shared_ptr<FontFace>
    open(std::string bytes, std::uint32_t face_index = 0);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    [[nodiscard]] std::uint32_t glyph_count() const { return glyph_count_; }
    [[nodiscard]] std::uint32_t units_per_em() const { return units_per_em_; }
    [[nodiscard]] bool is_sfnt() const { return sfnt_; }
    [[nodiscard]] bool has_cff() const { return cff_; }
    [[nodiscard]] bool has_glyf() const { return glyf_; }
    [[nodiscard]] bool has_post() const { return post_; }
    [[nodiscard]] bool has_hmtx() const { return hmtx_; }
    [[nodiscard]] bool has_cmap_table() const { return cmap_; }
    [[nodiscard]] bool cid_keyed() const { return cid_keyed_; }
    [[nodiscard]] const std::vector<CharmapInfo>& charmaps() const { return charmaps_; }
    // The font file the face was opened from.
    [[nodiscard]] const FontBytes& bytes() const;

    // Glyph of `code` in charmap `index`; 0 when unmapped.
    [[nodiscard]] std::uint32_t charmap_glyph(std::size_t index, std::uint32_t code) const;
    // Every (code, glyph) of charmap `index`, glyph 0 left out.
    [[nodiscard]] std::vector<std::pair<std::uint32_t, std::uint32_t>>
    charmap_entries(std::size_t index) const;
    // Glyph of a name in 'post' or the CFF charset.
    [[nodiscard]] std::optional<std::uint32_t> glyph_by_name(std::string_view name) const;
    [[nodiscard]] std::optional<std::string> glyph_name(std::uint32_t glyph) const;
    // Advance in thousandths of the em.
    [[nodiscard]] std::optional<float> advance(std::uint32_t glyph) const;
    // Font units, unscaled.
    [[nodiscard]] std::optional<long> raw_advance(std::uint32_t glyph) const;
    [[nodiscard]] bool has_outline(std::uint32_t glyph) const;
    // The glyph whose CID is `cid` in a CID-keyed CFF font.
    [[nodiscard]] std::optional<std::uint32_t> glyph_of_cid(std::uint32_t cid) const;
    // Ascender, descender, cap height in thousandths of the em.
    [[nodiscard]] float ascender() const { return ascender_; }
    [[nodiscard]] float descender() const { return descender_; }

private:
    FontFace() = default;
    struct State;
    std::unique_ptr<State> state_;
    std::uint32_t glyph_count_ = 0;
    std::uint32_t units_per_em_ = 1000;
    bool sfnt_ = false;
    bool cff_ = false;
    bool glyf_ = false;
    bool post_ = false;
    bool hmtx_ = false;
    bool cmap_ = false;
    bool cid_keyed_ = false;
    float ascender_ = 0;
    float descender_ = 0;
    std::vector<CharmapInfo> charmaps_{};
};

} // namespace quorvane::core::text_edit::fonts
