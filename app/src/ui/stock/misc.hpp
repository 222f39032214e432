// Small stock widgets: colour swatch button, progress bar, separator, image,
// spinner, hyperlink.
#pragma once

#include "app/src/ui/color.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/shapes.hpp"
#include "app/src/ui/stock/options.hpp"

#include <string_view>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::ui::stock {

// A button showing a colour (transparent parts over a checker pattern).
Response color_button(Ui& ui, Color32 color, Vec2 size);
// A bar filled to `fraction` (0..1, clamped).
Response progress_bar(Ui& ui, float fraction, const ProgressBarOptions& options = {});
// A line across the Ui (horizontal in a vertical layout and vice versa).
Response separator(Ui& ui);
Response image(Ui& ui, TextureId texture, Vec2 size, const ImageOptions& options = {});
// A turning arc; keeps the window repainting while shown.
Response spinner(Ui& ui, float size);
// A text that looks and acts like a link; opens nothing itself.
Response hyperlink(Ui& ui, std::string_view text);

} // namespace quorvane::app::ui::stock
