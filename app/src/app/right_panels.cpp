#include "app/src/app/right_panels.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/form_fields_panel/task_panels.hpp"
#include "app/src/app/redaction_panel/redaction_host.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/catalogue/command_catalogue.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/icon_button.hpp"
#include "app/src/widgets/theme_colors.hpp"

#include <string>

namespace quorvane::app::app {

namespace {

constexpr float right_panel_width = 300.0f;
constexpr float inspector_strip_width = 44.0f;
constexpr std::uint8_t file_tool_kind = 45;
constexpr std::string_view panel_close_glyph = "\uE4F6";
constexpr std::string_view inspector_glyph = "\uE136";

ui::Frame right_panel_frame(const ui::Context& ctx) {
    ui::Frame frame = ui::Frame::side_top_panel(ctx.style());
    frame.fill = widgets::pick(ctx, widgets::colors::surface);
    return frame;
}

// A right-hand panel with its title and a close button; true when closed.
bool titled_right_panel(ui::Context& ctx, std::string_view id, const std::string& title) {
    bool closed = false;
    ui::SidePanel{
        .id = ui::Id::of(id),
        .left = false,
        .default_width = right_panel_width,
        .frame = right_panel_frame(ctx),
    }.show(ctx, [&](ui::Ui& ui) {
        ui.horizontal([&](ui::Ui& row) {
            row.heading(title);
            closed = widgets::add_icon_button(
                         row,
                         {.glyph = panel_close_glyph, .label = i18n::tr("panel-close"), .size = 24.0f, .glyph_size = 14.0f})
                         .clicked();
        });
    });
    return closed;
}

// The label of the file tool `panel` in the command catalogue.
std::string file_tool_title(std::uint8_t panel) {
    for (const catalogue::CatalogEntry& entry : catalogue::command_catalogue()) {
        if (entry.command.kind == file_tool_kind && entry.command.argument == panel) {
            return std::string(i18n::tr(entry.label_id));
        }
    }
    return {};
}

} // namespace

void show_file_tool_panel(App& app, ui::Context& ctx) {
    if (titled_right_panel(ctx, "task-panel", file_tool_title(app.active_task_panel))) {
        close_task_panel(app);
    }
}

void show_redaction_task_panel(App& app, ui::Context& ctx) {
    redaction_panel::show_redaction_panel(app, ctx);
}

void show_edit_and_form_hints(App& app, ui::Context& ctx) {
    form_fields_panel::show_edit_and_form_panels(app, ctx);
}

void fill_sign_tool_state(App& app, ui::Context& ctx) {
    if (titled_right_panel(ctx, "fill-sign-panel", std::string(i18n::tr("panel-fill-sign")))) {
        app.inspector_shown = false;
    }
}

void show_inspector_panel(App& app, ui::Context& ctx) {
    bool closed = false;
    ui::SidePanel{
        .id = ui::Id::of("inspector"),
        .left = false,
        .default_width = right_panel_width,
        .frame = right_panel_frame(ctx),
    }.show(ctx, [&](ui::Ui& ui) {
        ui.horizontal([&](ui::Ui& row) {
            row.heading(i18n::tr("inspector-name-properties"));
            closed = widgets::add_icon_button(
                         row,
                         {.tooltip = i18n::tr_args(
                              "toolbar-hide-inspector", {{"panel", std::string(i18n::tr("inspector-name-properties"))}}),
                          .glyph = panel_close_glyph,
                          .label = i18n::tr("panel-close"),
                          .size = 24.0f,
                          .glyph_size = 14.0f})
                         .clicked();
        });
        ui.label(i18n::tr("inspector-empty"), {.color = widgets::pick(ui.ctx(), widgets::colors::secondary_text)});
    });
    if (closed) {
        app.inspector_shown = false;
    }
}

void inspector_toggle(App& app, ui::Context& ctx) {
    const std::string tip =
        i18n::tr_args("toolbar-show-inspector", {{"panel", std::string(i18n::tr("inspector-name-properties"))}});
    bool shown = false;
    ui::SidePanel{
        .id = ui::Id::of("inspector-strip"),
        .left = false,
        .exact_width = inspector_strip_width,
        .resizable = false,
        .frame = right_panel_frame(ctx),
    }.show(ctx, [&](ui::Ui& ui) {
        shown = widgets::add_icon_button(ui, {.tooltip = tip, .glyph = inspector_glyph, .label = tip}).clicked();
    });
    if (shown) {
        app.inspector_shown = true;
    }
}

} // namespace quorvane::app::app
