#include "core/src/text_edit/fonts/text_mapping.hpp"

#include "core/src/font_mapping/glyph_names.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/fonts/encodings.hpp"
#include "core/src/text_edit/fonts/pdf_font.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <tuple>

namespace quorvane::core::text_edit::fonts {

namespace {

bool changed_by(const icu::Normalizer2* normalizer, char32_t ch) {
    if (normalizer == nullptr) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text(static_cast<UChar32>(ch));
    const UBool normal = normalizer->isNormalized(text, status);
    return U_SUCCESS(status) && !normal;
}

std::tuple<bool, bool, char32_t> preference_key(char32_t ch) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    return {changed_by(nfkc, ch), changed_by(nfc, ch), ch};
}

bool kept_for_unicode(const CharmapInfo& info) {
    return info.platform == 0 || (info.platform == 3 && info.encoding == 1) ||
           (info.platform == 3 && info.encoding == 10 && (info.format == 12 || info.format == 13));
}

bool has_subtable(const FontFace& face, std::uint16_t platform, std::uint16_t encoding) {
    for (const CharmapInfo& info : face.charmaps()) {
        if (info.platform == platform && info.encoding == encoding) {
            return true;
        }
    }
    return false;
}

std::optional<std::uint16_t> nonzero(std::uint32_t glyph) {
    if (glyph == 0 || glyph > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(glyph);
}

std::optional<char32_t> single_code_point(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const auto chars = utf8_characters(*text);
    if (chars.size() != 1) {
        return std::nullopt;
    }
    return chars.front();
}

} // namespace

std::vector<char32_t> utf8_characters(std::string_view text) {
    const std::u32string characters = support::decode_utf8(text);
    return {characters.begin(), characters.end()};
}

bool is_white_space_char(char32_t ch) {
    if (ch < 0x80) { // layout asks for every glyph: ASCII without ICU
        return (ch >= 9 && ch <= 13) || ch == U' ';
    }
    return u_hasBinaryProperty(static_cast<UChar32>(ch), UCHAR_WHITE_SPACE);
}

bool is_white_space_text(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char32_t ch : utf8_characters(text)) {
        if (!is_white_space_char(ch)) {
            return false;
        }
    }
    return true;
}

std::unordered_map<std::uint16_t, char32_t> glyph_unicode_map(const FontFace& face) {
    std::unordered_map<std::uint16_t, char32_t> map;
    if (!face.has_cmap_table()) {
        return map;
    }
    const auto& charmaps = face.charmaps();
    for (std::size_t i = 0; i < charmaps.size(); ++i) {
        if (!kept_for_unicode(charmaps[i])) {
            continue;
        }
        for (const auto& [code, glyph] : face.charmap_entries(i)) {
            if (glyph == 0 || glyph > 0xFFFF || !font_mapping::is_scalar_value(code)) {
                continue;
            }
            const auto ch = static_cast<char32_t>(code);
            const auto [it, inserted] = map.try_emplace(static_cast<std::uint16_t>(glyph), ch);
            if (!inserted && preference_key(ch) < preference_key(it->second)) {
                it->second = ch;
            }
        }
    }
    return map;
}

std::optional<std::uint16_t> cmap_subtable_glyph(
    const FontFace& face, std::uint16_t platform, std::uint16_t encoding, std::uint32_t code) {
    const auto& charmaps = face.charmaps();
    for (std::size_t i = 0; i < charmaps.size(); ++i) {
        const CharmapInfo& info = charmaps[i];
        if (info.platform != platform || info.encoding != encoding || info.format == 8 ||
            info.format == 14) {
            continue;
        }
        if (const auto glyph = nonzero(face.charmap_glyph(i, code))) {
            return glyph;
        }
    }
    return std::nullopt;
}

std::optional<std::uint16_t> unicode_cmap_glyph(const FontFace& face, char32_t code_point) {
    const auto& charmaps = face.charmaps();
    for (std::size_t i = 0; i < charmaps.size(); ++i) {
        if (!kept_for_unicode(charmaps[i])) {
            continue;
        }
        if (const auto glyph =
                nonzero(face.charmap_glyph(i, static_cast<std::uint32_t>(code_point)))) {
            return glyph;
        }
    }
    return std::nullopt;
}

std::optional<std::uint16_t> truetype_glyph_for_code(
    const FontFace& face,
    std::uint8_t code,
    std::optional<std::string_view> glyph_name,
    bool symbolic) {
    std::optional<char32_t> code_point;
    if (glyph_name) {
        code_point = single_code_point(font_mapping::glyph_name_to_unicode(*glyph_name, false));
    }
    if (has_subtable(face, 3, 1) && !symbolic) {
        if (code_point) {
            if (const auto glyph =
                    cmap_subtable_glyph(face, 3, 1, static_cast<std::uint32_t>(*code_point))) {
                return glyph;
            }
        }
        if (glyph_name) {
            const auto& mac = base_encoding_tables()[1];
            for (std::size_t c = 0; c < mac.size(); ++c) {
                if (mac[c] && *mac[c] == *glyph_name) {
                    if (const auto glyph =
                            cmap_subtable_glyph(face, 1, 0, static_cast<std::uint32_t>(c))) {
                        return glyph;
                    }
                    break;
                }
            }
        }
    }
    if (has_subtable(face, 3, 0)) {
        for (const std::uint32_t base : {0U, 0xF000U, 0xF100U, 0xF200U}) {
            if (const auto glyph = cmap_subtable_glyph(face, 3, 0, base + code)) {
                return glyph;
            }
        }
    }
    if (const auto glyph = cmap_subtable_glyph(face, 1, 0, code)) {
        return glyph;
    }
    if (glyph_name) {
        if (const auto glyph = face.glyph_by_name(*glyph_name); glyph && *glyph <= 0xFFFF) {
            return static_cast<std::uint16_t>(*glyph);
        }
    }
    if (code_point) {
        if (const auto glyph = unicode_cmap_glyph(face, *code_point)) {
            return glyph;
        }
    }
    if (symbolic) {
        if (const auto glyph = cmap_subtable_glyph(face, 3, 1, code)) {
            return glyph;
        }
    }
    return std::nullopt;
}

std::array<std::optional<std::uint16_t>, 256> resolve_simple_code_glyphs(
    const FontFace& face,
    const std::array<std::optional<std::string>, 256>& glyph_names,
    bool truetype_subtype,
    bool symbolic_flag) {
    std::array<std::optional<std::uint16_t>, 256> glyphs{};
    for (std::size_t c = 0; c < glyphs.size(); ++c) {
        const auto code = static_cast<std::uint8_t>(c);
        const std::optional<std::string_view> name =
            glyph_names[c] ? std::optional<std::string_view>(*glyph_names[c]) : std::nullopt;
        if (truetype_subtype || !face.has_cff()) {
            glyphs[c] = truetype_glyph_for_code(face, code, name, !name || symbolic_flag);
            continue;
        }
        if (name) {
            if (const auto glyph = face.glyph_by_name(*name); glyph && *glyph <= 0xFFFF) {
                glyphs[c] = static_cast<std::uint16_t>(*glyph);
                continue;
            }
        }
        glyphs[c] = truetype_glyph_for_code(face, code, name, true);
    }
    return glyphs;
}

} // namespace quorvane::core::text_edit::fonts
