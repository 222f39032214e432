// The wrapper page-layout building puts around every font of a page: text the
// page already shows is encoded with exactly the page's codes, and a space
// the wrapped font cannot show becomes a marker that the content writer turns
// into a positioning adjustment of the space width.
#pragma once

#include "core/src/text_edit/fonts/pdf_font.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorvane::core::text_edit::api {

// FF FE FD FC "space" 00: stands for a space of `space_width` in encoded text.
inline constexpr std::string_view space_marker{
    "\xFF\xFE\xFD\xFC"
    "space\x00",
    10};

class ForwardingFont final : public fonts::PdfFont {
public:
    ForwardingFont(
        std::optional<float> space_width,
        std::shared_ptr<const fonts::PdfFont> inner,
        std::unordered_map<std::string, std::string> code_by_text)
        : space_width_(space_width)
        , inner_(std::move(inner))
        , code_by_text_(std::move(code_by_text)) {}

    [[nodiscard]] std::string_view name() const override { return inner_->name(); }
    [[nodiscard]] const fonts::FontInfo& info() const override { return inner_->info(); }
    [[nodiscard]] std::vector<fonts::DecodedGlyph> decode(std::string_view bytes) const override;
    [[nodiscard]] std::expected<std::string, fonts::EncodeError>
    encode(std::string_view text) const override;
    [[nodiscard]] bool is_vertical() const override { return inner_->is_vertical(); }
    [[nodiscard]] std::optional<std::string> problem() const override { return inner_->problem(); }
    [[nodiscard]] std::optional<fonts::DecorationMetrics> decoration_metrics() const override {
        return inner_->decoration_metrics();
    }
    [[nodiscard]] bool is_type3() const override { return inner_->is_type3(); }

private:
    std::optional<float> space_width_;
    std::shared_ptr<const fonts::PdfFont> inner_;
    std::unordered_map<std::string, std::string> code_by_text_;
};

} // namespace quorvane::core::text_edit::api
