#include "app/src/icon/icon.hpp"

#include "app/src/ui/context.hpp"

#include <stdexcept>
#include <string_view>

namespace quorvane::app::icon {

std::span<const std::uint8_t> embedded_image(std::string_view name);

namespace {

const ui::Id symbol_key = ui::Id::of("quorvane-logo-symbol");

} // namespace

RgbaImage decode_window_icon() {
    auto image = decode_png_rgba(embedded_image("window-icon"));
    if (!image) {
        throw std::logic_error("icône de fenêtre incorporée");
    }
    return std::move(*image);
}

ui::TextureHandle embedded_window_icon(ui::Context& ctx) {
    if (const auto* stored = ctx.memory().get_temp<ui::TextureHandle>(symbol_key)) {
        return *stored;
    }
    auto image = decode_png_rgba(embedded_image("symbol"));
    if (!image) {
        throw std::logic_error("symbole incorporé");
    }
    auto texture = ctx.load_texture(
        "quorvane-logo-symbol",
        ui::ColorImage{image->width, image->height, std::move(image->rgba)});
    if (!texture) {
        return {};
    }
    ctx.memory().insert_temp<ui::TextureHandle>(symbol_key, *texture);
    return *texture;
}

} // namespace quorvane::app::icon
