// The program's symbol: the window icon handed to the window options and
// the texture the about window and the welcome screen draw.
#pragma once

#include "app/src/icon/png_image.hpp"
#include "app/src/ui/textures.hpp"

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::icon {

// The 256-pixel window icon. The image is part of the program: a failure to
// decode it is an internal fault ("icône de fenêtre incorporée").
RgbaImage decode_window_icon();

// The 128-pixel symbol as the texture "quorvane-logo-symbol", decoded and
// uploaded once per context.
ui::TextureHandle embedded_window_icon(ui::Context& ctx);

} // namespace quorvane::app::icon
