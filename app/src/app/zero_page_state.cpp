#include "app/src/app/zero_page_state.hpp"

#include "app/src/app/page_changes.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <cmath>

namespace quorvane::app::app {

namespace {

constexpr float inset = 32.0f;

// Rounded to the physical pixel grid, so the content does not blur.
ui::Rect on_pixel_grid(ui::Rect rect, float pixels_per_point) {
    const auto snap = [&](float v) { return std::round(v * pixels_per_point) / pixels_per_point; };
    return {{snap(rect.min.x), snap(rect.min.y)}, {snap(rect.max.x), snap(rect.max.y)}};
}

} // namespace

void show_zero_page_state(App& app, ui::Ui& ui) {
    const ui::Rect rect = on_pixel_grid(ui.available_rect().shrink(inset), ui.ctx().pixels_per_point());
    bool insert_blank = false;
    ui.child_at(rect, std::nullopt, [&](ui::Ui& inner) {
        inner.vertical_centered([&](ui::Ui& column) {
            column.heading(i18n::tr("organize-empty-title"));
            column.label(i18n::tr("organize-empty-text"));
            insert_blank = column.button(i18n::tr("organize-insert-blank")).clicked();
        });
    });
    if (insert_blank) {
        edit_job_insert_blank(app, 0, zero_page_blank_width, zero_page_blank_height);
    }
}

} // namespace quorvane::app::app
