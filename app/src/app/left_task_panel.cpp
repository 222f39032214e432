#include "app/src/app/left_task_panel.hpp"

#include "app/src/app/form_fields_panel/edit_host.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/frame.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/theme_colors.hpp"

namespace quorvane::app::app {

void show_left_task_panel(ui::Context& ctx, ui::Id id, ui::FunctionRef<void(ui::Ui&)> content) {
    const float width = form_fields_panel::task_panel_width(ctx.available_rect().width());
    ui::Frame frame = ui::Frame::side_top_panel(ctx.style());
    frame.fill = widgets::pick(ctx, widgets::colors::background);
    ui::SidePanel{
        .id = id,
        .left = true,
        .default_width = width,
        .min_width = width,
        .max_width = width,
        .exact_width = width,
        .resizable = false,
        .frame = frame,
    }.show(ctx, content);
}

TaskPanelHeader task_panel_header(ui::Ui& ui, std::string_view title_id, bool with_leave) {
    TaskPanelHeader header;
    ui.horizontal([&](ui::Ui& row) {
        row.heading(i18n::tr(title_id));
        if (with_leave) {
            header.leave = row.button(i18n::tr("task-panel-leave-tool")).clicked();
        }
        header.hide = row.button(i18n::tr("panel-close")).clicked();
    });
    return header;
}

} // namespace quorvane::app::app
