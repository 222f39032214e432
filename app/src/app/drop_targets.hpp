// The drop target of the document area: while files are dragged over the
// window, a pulsing frame over the whole area with a sentence that says what
// dropping them will do. Dropping itself is the frame update's (drop.hpp);
// this only announces it. Interface thread only; no state of its own.
#pragma once

#include "app/src/ui/color.hpp"
#include "app/src/ui/input.hpp"
#include "app/src/ui/layers.hpp"

#include <string_view>
#include <vector>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::app {

// The pulse of the frame at input time `t` (seconds): `phase` runs 0..1
// once every 1.5 s, `intensity` = 0.6 + 0.4 × phase.
struct DropPulse {
    float phase = 0.0f;
    float intensity = 0.6f;
};
[[nodiscard]] DropPulse drop_pulse(double t);

// The frame's stroke colour: the accent colour, each channel and the alpha
// scaled by `intensity`, rounded and clamped.
[[nodiscard]] ui::Color32 drop_stroke_color(bool dark, float intensity);

// A hovered file counts as an image when its name (valid UTF-8) holds a dot
// and the text after the last dot names a raster image kind, in any case.
[[nodiscard]] bool hovered_file_is_image(const ui::HoveredFile& file);

// The Fluent id of the sentence: one file that is not an image opens; any
// image, or several files, are chosen about afterwards, with insertion
// offered when the active document could take them (`insert_possible`).
[[nodiscard]] std::string_view
drop_target_message_id(const std::vector<ui::HoveredFile>& files, bool insert_possible);

// The foreground layer the drop target is painted on (above the panels,
// below tooltips).
[[nodiscard]] ui::LayerId drop_targets_layer();

// Draws the drop target over `ui`'s area while files hover over the window
// (on a foreground layer, asking for a repaint every frame for the pulse);
// nothing otherwise.
void show_drop_targets(ui::Ui& ui);

} // namespace quorvane::app::app
