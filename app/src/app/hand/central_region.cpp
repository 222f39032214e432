#include "app/src/app/hand/central_region.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/window_view.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/widgets/theme_colors.hpp"

namespace quorvane::app::app {

ui::Color32 central_region_fill(bool shows_document, bool dark) {
    return widgets::pick(dark, shows_document ? widgets::colors::page_area : widgets::colors::background);
}

void show_central_region(App& app, ui::Context& ctx) {
    app.central_rect = ctx.available_rect();
    const bool shows_document = app.active_tab->document != nullptr;
    show_central_area(app, ctx, central_region_fill(shows_document, widgets::dark_theme(ctx)));
}

} // namespace quorvane::app::app
