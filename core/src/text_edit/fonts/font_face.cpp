#include "core/src/text_edit/fonts/font_face.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CID_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_ADVANCES_H
#include FT_FONT_FORMATS_H

#include <mutex>
#include <unordered_map>

namespace quorvane::core::text_edit::fonts {

struct FontFace::State {
    FontBytes bytes{};
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    mutable std::mutex mutex{};
    mutable std::optional<std::unordered_map<std::uint32_t, std::uint32_t>> cid_glyphs{};
};

namespace {

bool has_table(FT_Face face, FT_ULong tag) {
    FT_ULong length = 0;
    return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

} // namespace

std::shared_ptr<FontFace> FontFace::open(std::string bytes, std::uint32_t face_index) {
    return open(font_bytes_of_text(std::move(bytes)), face_index);
}

const FontBytes& FontFace::bytes() const {
    return state_->bytes;
}

std::shared_ptr<FontFace> FontFace::open(FontBytes bytes, std::uint32_t face_index) {
    auto state = std::make_unique<State>();
    state->bytes = std::move(bytes);
    if (FT_Init_FreeType(&state->library) != 0) {
        return nullptr;
    }
    if (FT_New_Memory_Face(
            state->library,
            state->bytes.data.data(),
            static_cast<FT_Long>(state->bytes.data.size()),
            static_cast<FT_Long>(face_index),
            &state->face) != 0) {
        FT_Done_FreeType(state->library);
        return nullptr;
    }
    std::shared_ptr<FontFace> face(new FontFace());
    FT_Face f = state->face;
    face->glyph_count_ = f->num_glyphs > 0 ? static_cast<std::uint32_t>(f->num_glyphs) : 0;
    face->units_per_em_ = f->units_per_EM > 0 ? f->units_per_EM : 1000;
    face->sfnt_ = FT_IS_SFNT(f);
    const char* format = FT_Get_Font_Format(f);
    const std::string_view format_name = format != nullptr ? format : "";
    face->cff_ = format_name == "CFF" || has_table(f, TTAG_CFF) || has_table(f, TTAG_CFF2);
    face->glyf_ = has_table(f, TTAG_glyf);
    face->post_ = has_table(f, TTAG_post);
    face->hmtx_ = has_table(f, TTAG_hmtx) || !face->sfnt_;
    face->cmap_ = has_table(f, TTAG_cmap);
    FT_Bool internally_cid = 0;
    face->cid_keyed_ =
        FT_Get_CID_Is_Internally_CID_Keyed(f, &internally_cid) == 0 && internally_cid != 0;
    face->ascender_ =
        static_cast<float>(f->ascender) * 1000.0f / static_cast<float>(face->units_per_em_);
    face->descender_ =
        static_cast<float>(f->descender) * 1000.0f / static_cast<float>(face->units_per_em_);
    for (int i = 0; i < f->num_charmaps; ++i) {
        FT_CharMap map = f->charmaps[i];
        CharmapInfo info;
        info.platform = map->platform_id;
        info.encoding = map->encoding_id;
        info.format = face->cmap_ ? FT_Get_CMap_Format(map) : -1;
        face->charmaps_.push_back(info);
    }
    face->state_ = std::move(state);
    return face;
}

FontFace::~FontFace() {
    if (state_) {
        FT_Done_Face(state_->face);
        FT_Done_FreeType(state_->library);
    }
}

std::uint32_t FontFace::charmap_glyph(std::size_t index, std::uint32_t code) const {
    const std::lock_guard lock(state_->mutex);
    FT_Face f = state_->face;
    if (index >= static_cast<std::size_t>(f->num_charmaps) ||
        FT_Set_Charmap(f, f->charmaps[index]) != 0) {
        return 0;
    }
    return FT_Get_Char_Index(f, code);
}

std::vector<std::pair<std::uint32_t, std::uint32_t>>
FontFace::charmap_entries(std::size_t index) const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
    const std::lock_guard lock(state_->mutex);
    FT_Face f = state_->face;
    if (index >= static_cast<std::size_t>(f->num_charmaps) ||
        FT_Set_Charmap(f, f->charmaps[index]) != 0) {
        return entries;
    }
    FT_UInt glyph = 0;
    FT_ULong code = FT_Get_First_Char(f, &glyph);
    // A damaged table could cycle: the walk is bounded by the code space.
    for (std::size_t steps = 0; glyph != 0 && steps < 0x110000; ++steps) {
        entries.emplace_back(static_cast<std::uint32_t>(code), glyph);
        const FT_ULong next = FT_Get_Next_Char(f, code, &glyph);
        if (next <= code) {
            break;
        }
        code = next;
    }
    return entries;
}

std::optional<std::uint32_t> FontFace::glyph_by_name(std::string_view name) const {
    const std::lock_guard lock(state_->mutex);
    FT_Face f = state_->face;
    if (!FT_HAS_GLYPH_NAMES(f)) {
        return std::nullopt;
    }
    const std::string key(name);
    const FT_UInt glyph = FT_Get_Name_Index(f, key.c_str());
    if (glyph != 0) {
        return glyph;
    }
    char buffer[64] = {};
    if (FT_Get_Glyph_Name(f, 0, buffer, sizeof buffer) == 0 && key == buffer) {
        return 0;
    }
    return std::nullopt;
}

std::optional<std::string> FontFace::glyph_name(std::uint32_t glyph) const {
    const std::lock_guard lock(state_->mutex);
    FT_Face f = state_->face;
    if (!FT_HAS_GLYPH_NAMES(f) || glyph >= glyph_count_) {
        return std::nullopt;
    }
    char buffer[128] = {};
    if (FT_Get_Glyph_Name(f, glyph, buffer, sizeof buffer) != 0 || buffer[0] == '\0') {
        return std::nullopt;
    }
    return std::string(buffer);
}

std::optional<long> FontFace::raw_advance(std::uint32_t glyph) const {
    const std::lock_guard lock(state_->mutex);
    if (glyph >= glyph_count_) {
        return std::nullopt;
    }
    FT_Fixed value = 0;
    if (FT_Get_Advance(state_->face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &value) != 0) {
        return std::nullopt;
    }
    return static_cast<long>(value);
}

std::optional<float> FontFace::advance(std::uint32_t glyph) const {
    const auto raw = raw_advance(glyph);
    if (!raw) {
        return std::nullopt;
    }
    return static_cast<float>(*raw) * 1000.0f / static_cast<float>(units_per_em_);
}

bool FontFace::has_outline(std::uint32_t glyph) const {
    const std::lock_guard lock(state_->mutex);
    if (glyph >= glyph_count_) {
        return false;
    }
    FT_Face f = state_->face;
    if (FT_Load_Glyph(f, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        return false;
    }
    return f->glyph->format == FT_GLYPH_FORMAT_OUTLINE && f->glyph->outline.n_contours > 0 &&
           f->glyph->outline.n_points > 0;
}

std::optional<std::uint32_t> FontFace::glyph_of_cid(std::uint32_t cid) const {
    const std::lock_guard lock(state_->mutex);
    if (!state_->cid_glyphs) {
        std::unordered_map<std::uint32_t, std::uint32_t> map;
        for (std::uint32_t g = 0; g < glyph_count_; ++g) {
            FT_UInt c = 0;
            if (FT_Get_CID_From_Glyph_Index(state_->face, g, &c) == 0) {
                map.try_emplace(c, g);
            }
        }
        state_->cid_glyphs = std::move(map);
    }
    const auto found = state_->cid_glyphs->find(cid);
    if (found == state_->cid_glyphs->end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace quorvane::core::text_edit::fonts
