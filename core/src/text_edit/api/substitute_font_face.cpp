#include "core/src/text_edit/api/substitute_font_face.hpp"

#include "core/src/font_mapping/installed_font_scan.hpp"
#include "core/src/font_mapping/sfnt_tables.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/fonts/font_face.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace quorvane::core::text_edit::api {

namespace fm = font_mapping;

namespace {

// The tables of face `face_index` that the record reads.
struct FaceTables {
    std::optional<std::vector<std::uint8_t>> os2{};
    std::optional<std::vector<std::uint8_t>> post{};
};

FaceTables read_face_tables(std::span<const std::uint8_t> bytes, std::uint32_t face_index) {
    const fm::ByteRangeReader read = fm::memory_range_reader(bytes);
    const std::vector<std::uint32_t> offsets = fm::sfnt_face_offsets(read);
    if (face_index >= offsets.size()) {
        return {};
    }
    const auto tables = fm::sfnt_table_directory(read, offsets[face_index]);
    if (!tables) {
        return {};
    }
    return {fm::read_sfnt_table(read, *tables, "OS/2"), fm::read_sfnt_table(read, *tables, "post")};
}

std::int16_t signed16(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::int16_t>(fm::be16_at(data, at));
}

std::optional<fonts::DecorationMetrics>
decorations_of(const FaceTables& tables, float units_per_em) {
    if (!tables.post) {
        return std::nullopt;
    }
    const auto scaled = [&](int value) {
        return std::round(float(value) * 1000.0f / units_per_em);
    };
    fonts::DecorationMetrics m;
    m.underline_thickness = std::max(1.0f, scaled(signed16(*tables.post, 10)));
    m.underline_position = scaled(signed16(*tables.post, 8)) - m.underline_thickness / 2;
    float strike_size = 0;
    float strike_position = 0;
    if (tables.os2 && tables.os2->size() >= 30) {
        strike_size = scaled(signed16(*tables.os2, 26));
        strike_position = scaled(signed16(*tables.os2, 28));
    }
    m.strikeout_thickness = std::max(1.0f, strike_size);
    m.strikeout_position = strike_position - m.strikeout_thickness / 2;
    if (!(m.strikeout_position > 0)) {
        return std::nullopt;
    }
    return m;
}

void set_style_flags(
    const FaceKey& key,
    const fm::InstalledFace* record,
    const FaceTables& tables,
    fonts::FontInfo& info) {
    if (const auto* builtin = std::get_if<BuiltinFaceKey>(&key.value)) {
        info.bold = builtin->bold;
        info.italic = builtin->italic;
        info.fixed_pitch = builtin->family == 2;
        info.serif = builtin->family == 1 || builtin->family == 4;
        return;
    }
    if (record != nullptr) {
        info.bold = record->weight >= 600;
        info.italic = record->italic;
        info.fixed_pitch = record->monospace;
        info.serif = record->serif;
        return;
    }
    const std::uint16_t selection =
        tables.os2 && tables.os2->size() >= 64 ? fm::be16_at(*tables.os2, 62) : 0;
    info.bold = (selection & 0x20U) != 0;
    info.italic = (selection & 1U) != 0 ||
                  (tables.post && tables.post->size() >= 8 && fm::be32_at(*tables.post, 4) != 0);
    info.fixed_pitch =
        tables.post && tables.post->size() >= 16 && fm::be32_at(*tables.post, 12) != 0;
    info.serif = false;
}

} // namespace

bool operator==(const FaceKey& a, const FaceKey& b) {
    const auto* ia = std::get_if<InstalledFaceKey>(&a.value);
    const auto* ib = std::get_if<InstalledFaceKey>(&b.value);
    if (ia != nullptr || ib != nullptr) {
        return ia != nullptr && ib != nullptr && ia->face_index == ib->face_index &&
               (ia->path.native() == ib->path.native() ||
                fm::compare_path_components(ia->path, ib->path) == 0);
    }
    const auto& ba = std::get<BuiltinFaceKey>(a.value);
    const auto& bb = std::get<BuiltinFaceKey>(b.value);
    return ba.bold == bb.bold && ba.italic == bb.italic && ba.family == bb.family;
}

std::size_t FaceKeyHash::operator()(const FaceKey& key) const noexcept {
    if (const auto* installed = std::get_if<InstalledFaceKey>(&key.value)) {
        // hash_value agrees with component-wise equality of paths.
        return fm::hash_path_components(installed->path) ^
               (std::hash<std::uint32_t>{}(installed->face_index) * 31U);
    }
    const auto& builtin = std::get<BuiltinFaceKey>(key.value);
    return 0x9e3779b9U + builtin.family * 4U + (builtin.bold ? 1U : 0U) +
           (builtin.italic ? 2U : 0U);
}

std::vector<fonts::DecodedGlyph> SubstituteFontFace::decode(std::string_view bytes) const {
    std::vector<fonts::DecodedGlyph> glyphs;
    for (std::size_t at = 0; at < bytes.size(); at += 2) {
        const bool single = at + 1 == bytes.size();
        const std::uint32_t glyph = (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 8) |
                                    (single ? 0U : static_cast<unsigned char>(bytes[at + 1]));
        const auto advance = face_->raw_advance(glyph);
        const float width =
            advance ? std::round(static_cast<float>(*advance) * 1000.0f / units_per_em_) : 0.0f;
        glyphs.push_back(fonts::DecodedGlyph{{}, single ? 1U : 2U, glyph, width, false});
    }
    return glyphs;
}

std::expected<std::string, fonts::EncodeError>
SubstituteFontFace::encode(std::string_view text) const {
    std::string out;
    for (const char32_t ch : fonts::utf8_characters(text)) {
        const auto glyph = fonts::unicode_cmap_glyph(*face_, ch);
        if (!glyph || *glyph == 0) {
            return std::unexpected(fonts::EncodeError{ch, false});
        }
        out += static_cast<char>(*glyph >> 8);
        out += static_cast<char>(*glyph & 0xFF);
    }
    return out;
}

std::shared_ptr<const SubstituteFontFace> build_face(
    const FaceKey& key, fonts::FontBytes bytes, std::string name, const fm::InstalledFace* record) {
    const auto* installed = std::get_if<InstalledFaceKey>(&key.value);
    const std::uint32_t face_index = installed != nullptr ? installed->face_index : 0;
    const std::span<const std::uint8_t> data = bytes.data;
    auto face = fonts::FontFace::open(std::move(bytes), face_index);
    if (!face) {
        return nullptr;
    }
    const FaceTables tables = read_face_tables(data, face_index);
    const float units_per_em = face->units_per_em() == 0 ? 1.0f : float(face->units_per_em());

    fonts::FontInfo info;
    info.name = name;
    info.ascent = std::round(face->ascender());
    info.descent = std::round(face->descender());
    if (tables.os2 && tables.os2->size() >= 90 && fm::be16_at(*tables.os2, 0) >= 2) {
        info.cap_height = std::round(float(signed16(*tables.os2, 88)) * 1000.0f / units_per_em);
    }
    set_style_flags(key, record, tables, info);
    std::optional<fm::InstalledFace> kept;
    if (record != nullptr) {
        kept = *record;
    }
    return std::make_shared<const SubstituteFontFace>(
        std::move(face),
        std::move(name),
        std::move(info),
        std::move(kept),
        key,
        decorations_of(tables, units_per_em),
        units_per_em);
}

} // namespace quorvane::core::text_edit::api
