#include "core/src/text_edit/api/forwarding_font.hpp"

#include "core/src/font_mapping/glyph_names.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"

namespace quorvane::core::text_edit::api {

std::vector<fonts::DecodedGlyph> ForwardingFont::decode(std::string_view bytes) const {
    if (space_width_ && bytes == space_marker) {
        return {fonts::DecodedGlyph{" ", space_marker.size(), 32, *space_width_, false}};
    }
    return inner_->decode(bytes);
}

std::expected<std::string, fonts::EncodeError> ForwardingFont::encode(std::string_view text) const {
    if (text == " " && space_width_) {
        return std::string(space_marker);
    }
    std::string out;
    for (const char32_t ch : fonts::utf8_characters(text)) {
        std::string key;
        support::append_utf8(key, ch);
        if (const auto found = code_by_text_.find(key); found != code_by_text_.end()) {
            out += found->second;
            continue;
        }
        auto codes = inner_->encode(key);
        if (!codes) {
            return std::unexpected(codes.error());
        }
        const auto glyphs = inner_->decode(*codes);
        bool drawable = !glyphs.empty();
        if (drawable && !fonts::is_white_space_char(ch)) {
            for (const fonts::DecodedGlyph& glyph : glyphs) {
                drawable = drawable && glyph.width > 0;
            }
        }
        if (!drawable) {
            return std::unexpected(fonts::EncodeError{ch, true});
        }
        out += *codes;
    }
    return out;
}

} // namespace quorvane::core::text_edit::api
