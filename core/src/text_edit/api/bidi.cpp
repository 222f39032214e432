#include "core/src/text_edit/api/bidi.hpp"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <memory>

namespace quorvane::core::text_edit::api {

namespace {

struct BidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

bool has_right_to_left(std::span<const layout::LayoutGlyph> glyphs) {
    for (const layout::LayoutGlyph& glyph : glyphs) {
        const auto direction = u_charDirection(static_cast<UChar32>(glyph.code_point));
        if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::pair<std::size_t, char32_t>>
reorder_glyphs_bidi(std::span<const layout::LayoutGlyph> glyphs, bool always) {
    std::vector<std::pair<std::size_t, char32_t>> logical;
    logical.reserve(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        logical.emplace_back(i, glyphs[i].code_point);
    }
    if (glyphs.empty() || (!always && !has_right_to_left(glyphs))) {
        return logical;
    }
    std::u16string text;
    std::vector<std::size_t> glyph_of_unit;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        char32_t ch = glyphs[i].code_point;
        if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
            ch = 0xFFFD;
        }
        UChar units[2];
        int32_t length = 0;
        U16_APPEND_UNSAFE(units, length, static_cast<UChar32>(ch));
        for (int32_t u = 0; u < length; ++u) {
            text.push_back(units[u]);
            glyph_of_unit.push_back(i);
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_openSized(static_cast<int32_t>(text.size()), 0, &status));
    if (U_FAILURE(status)) {
        return logical;
    }
    ubidi_setPara(bidi.get(), text.data(), static_cast<int32_t>(text.size()), UBIDI_DEFAULT_LTR, nullptr, &status);
    if (U_FAILURE(status)) {
        return logical;
    }
    std::vector<int32_t> visual(text.size());
    ubidi_getVisualMap(bidi.get(), visual.data(), &status);
    if (U_FAILURE(status)) {
        return logical;
    }
    std::vector<std::pair<std::size_t, char32_t>> out;
    out.reserve(glyphs.size());
    std::size_t last = SIZE_MAX;
    for (const int32_t unit : visual) {
        if (unit < 0) {
            continue;
        }
        const std::size_t glyph = glyph_of_unit[static_cast<std::size_t>(unit)];
        if (glyph != last) {
            out.emplace_back(glyph, glyphs[glyph].code_point);
            last = glyph;
        }
    }
    return out;
}

} // namespace quorvane::core::text_edit::api
