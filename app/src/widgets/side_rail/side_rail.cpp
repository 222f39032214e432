#include "app/src/widgets/side_rail/side_rail.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/scroll_area.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/theme_colors.hpp"
#include "core/src/engine/page_queries.hpp"

#include <string>

namespace quorvane::app::widgets {

namespace {

constexpr float rail_min_width = 160.0f;
constexpr float rail_max_width = 360.0f;

} // namespace

void show_side_rail(app::App& app, ui::Context& ctx) {
    app::SidePanel& rail = app.side_panel;
    app::tabs::Tab& tab = *app.active_tab;
    if (!rail.open || rail.selected != app::SidePanelKind::Thumbnails || !tab.document) {
        return;
    }
    ui::Frame frame = ui::Frame::side_top_panel(ctx.style());
    frame.fill = pick(ctx, colors::background);
    const ui::SidePanel panel{
        .id = ui::Id::of(rail.storage_name),
        .left = true,
        .default_width = rail.width,
        .min_width = rail_min_width,
        .max_width = rail_max_width,
        .frame = frame,
    };
    const std::uint64_t pages = core::engine::document_page_count(*tab.document);
    const std::uint64_t current = tab.current_page.value_or(0);
    const ui::PanelOutput out = panel.show(ctx, [&](ui::Ui& ui) {
        // Only the visible rows are laid out, so long documents cost nothing more.
        const float row = ui.style().spacing.interact_size.y + ui.style().spacing.item_spacing.y;
        ui::ScrollArea{.id = ui::Id::of(rail.storage_name).with("pages")}.show_rows(
            ui, row, static_cast<std::size_t>(pages), [&](ui::Ui& list, std::size_t first, std::size_t end) {
                for (std::uint64_t page = first; page < end; ++page) {
                    if (list.selectable(page == current, std::to_string(page + 1)).clicked()) {
                        tab.scroll_request = page;
                        tab.current_page = page;
                    }
                }
            });
    });
    rail.width = out.rect.width();
}

} // namespace quorvane::app::widgets
