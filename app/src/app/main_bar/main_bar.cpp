#include "app/src/app/main_bar/main_bar.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/main_bar/mode_tabs.hpp"
#include "app/src/app/main_bar/mode_task_bar.hpp"
#include "app/src/app/main_bar/save_state_pill.hpp"
#include "app/src/app/main_bar/search_box.hpp"
#include "app/src/app/main_bar/top_bar_fit.hpp"
#include "app/src/app/main_bar/undo_redo.hpp"
#include "app/src/app/strip_commands.hpp"
#include "app/src/app/tool_finder/tool_finder.hpp"
#include "app/src/app/tool_commands/apply_tool_spec.hpp"
#include "app/src/app/tool_commands/command_checked_state.hpp"
#include "app/src/app/window_view.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/fonts.hpp"
#include "app/src/ui/galley.hpp"
#include "app/src/ui/memory.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/src/widgets/icon_button.hpp"
#include "app/src/widgets/theme_colors.hpp"

#include <cmath>

namespace quorvane::app::app::main_bar {

namespace {

namespace colors = widgets::colors;

constexpr std::string_view all_tools_glyph = "\uE296";
constexpr std::string_view help_glyph = "\uE3E8";
constexpr float wide_screen = 1280.0f;

const ui::FontFamily& medium_family() {
    static const ui::FontFamily family = ui::FontFamily::named("medium");
    return family;
}
const ui::FontFamily& semibold_family() {
    static const ui::FontFamily family = ui::FontFamily::named("semibold");
    return family;
}

ui::Id right_block_width_key() {
    return ui::Id::of("quorvane.top-bar.right-block-width");
}

std::string document_display_name(const tabs::Tab& tab) {
    if (tab.path) {
        return path_display_name(*tab.path);
    }
    return std::string(i18n::tr("untitled"));
}

void add_separator(ui::Ui& ui) {
    auto [rect, response] = ui.allocate_exact_size({8.0f, 20.0f}, ui::Sense::hover());
    const float x = std::round(rect.center().x) + 0.5f;
    ui.painter().vline(x, rect.top(), rect.bottom(), ui::Stroke{1.0f, widgets::pick(ui.ctx(), colors::border)});
}

std::shared_ptr<const ui::Galley> cut_name(ui::Context& ctx, const std::string& name, float max_width, ui::Color32 color) {
    return ctx.layout(ui::LayoutJob::single_row(name, ui::FontId{13.0f, semibold_family()}, color, max_width));
}

void show_document_name(App& app, ui::Ui& ui, float width) {
    if (width <= 0.0f) {
        return;
    }
    const tabs::Tab& tab = *app.active_tab;
    const std::string name = document_display_name(tab);
    const ui::Color32 color = widgets::pick(ui.ctx(), colors::strong_text);
    const auto galley = cut_name(ui.ctx(), name, width, color);
    auto [rect, response] = ui.allocate_exact_size({galley->size().x, 28.0f}, ui::Sense::hover());
    ui.painter().galley_with_color({rect.left(), rect.center().y - galley->size().y / 2.0f}, galley, color);
    const std::string label = document_actions::tab_has_unsaved_changes(tab)
                                  ? i18n::tr_args("toolbar-name-modified", {{"name", name}})
                                  : name;
    widgets::publish_label_node(ui, response, label, {});
    if (tab.path) {
        response.on_hover_text(*tab.path);
    }
    ui.add_space(4.0f);
}

void toggle_tool_finder(App& app) {
    if (app.tool_finder_open) {
        tool_finder::close_tool_finder(app);
    } else {
        tool_finder::open_tool_finder(app);
    }
}

void show_all_tools_button(App& app, ui::Ui& ui, bool labelled) {
    const std::string_view tip = i18n::tr("toolbar-all-tools-tip");
    const std::string_view label = i18n::tr("toolbar-all-tools");
    ui::Response r;
    if (labelled) {
        r = widgets::add_labeled_icon_button(
            ui, {.hover = tip, .glyph = all_tools_glyph, .label = label, .selected = app.tool_finder_open});
    } else {
        r = widgets::add_icon_button(
            ui,
            {.tooltip = tip,
             .glyph = all_tools_glyph,
             .label = label,
             .size = 32.0f,
             .glyph_size = 16.0f,
             .selected = app.tool_finder_open});
    }
    widgets::set_accessibility_author_id(ui.ctx(), r.id.value(), widgets::qualify_message_id("cmd.tools.all-tools", widgets::toolbar_area));
    app.all_tools_rect = r.rect;
    if (r.clicked()) {
        toggle_tool_finder(app);
    }
}

TopBarFit measure_and_fit(App& app, ui::Ui& ui) {
    const tabs::Tab& tab = *app.active_tab;
    TopBarMeasures m;
    m.row_width = ui.available_width();
    m.screen_width = ui.ctx().screen_rect().width();
    for (const std::string_view id : save_state_text_ids) {
        m.widest_status_text =
            std::max(m.widest_status_text, measure_label_width(ui, i18n::tr(id), ui::FontFamily::proportional(), 12.0f));
    }
    std::string name;
    if (tab.document) {
        name = document_display_name(tab);
        m.name_width = measure_label_width(ui, name, semibold_family(), 13.0f);
    }
    m.search_label_width = measure_label_width(ui, i18n::tr("toolbar-search"), medium_family(), 13.0f);
    m.all_tools_label_width = measure_label_width(ui, i18n::tr("toolbar-all-tools"), medium_family(), 13.0f);
    for (std::size_t i = 0; i < mode_tabs().size(); ++i) {
        m.mode_label_widths[i] = measure_label_width(ui, i18n::tr(mode_tabs()[i].label), medium_family(), 13.0f);
    }
    m.search_open = tab.search.active;
    m.shortened_name_width = [&](float max_width) {
        return cut_name(ui.ctx(), name, max_width, ui::Color32{})->size().x;
    };
    return fit_top_bar(m);
}

} // namespace

float measure_label_width(ui::Ui& ui, std::string_view text, const ui::FontFamily& family, float size) {
    return ui.ctx().layout_no_wrap(std::string(text), ui::FontId{size, family}, ui::Color32{})->size().x;
}

bool top_bar_shown(const App& app) {
    return app.active_tab->document != nullptr && !on_screen_tool_active(app);
}

void show_main_bar(App& app, ui::Ui& ui) {
    tabs::Tab& tab = *app.active_tab;
    const TopBarFit fit = measure_and_fit(app, ui);
    show_document_name(app, ui, fit.name_width);
    show_save_state_pill(tab, fit.status_text, ui);
    show_save_button(app, ui);
    add_separator(ui);
    show_mode_tabs(app, ui, fit.tab_icons || fit.overflow > 0.0f, fit.tight_tabs, fit.overflow > 0.0f);
    add_separator(ui);
    show_all_tools_button(app, ui, fit.all_tools_label);

    ui::Memory& memory = ui.ctx().memory();
    const float stored = memory.get_temp<float>(right_block_width_key()) != nullptr
                             ? *memory.get_temp<float>(right_block_width_key())
                             : 0.0f;
    const float spacer = std::max(0.0f, ui.available_width() - stored);
    ui.add_space(std::round(spacer * 32.0f) / 32.0f);
    const float block_start = ui.cursor().x;

    show_search_box(tab.search, fit.search_width, ui.ctx().screen_rect().width() >= wide_screen, ui);
    show_undo_redo(app, ui);
    const std::optional<catalogue::CatalogCommand> chosen = show_more_button(app, ui);

    if (chosen) {
        run_catalog_command(app, *chosen, document_actions::CommandOrigin::ToolBar, ui.ctx());
    }
    // The cursor has passed the last control even where the row clipped it.
    const float block_end = std::max(ui.min_rect().right(), ui.cursor().x - ui.spacing().item_spacing.x);
    const float width = block_end - block_start;
    if (std::abs(width - stored) > 0.5f) {
        memory.insert_temp<float>(right_block_width_key(), width);
        ui.ctx().request_repaint();
    }
}

void add_help_button(App& app, ui::Ui& ui) {
    const ui::Response r = widgets::add_icon_button(
        ui, {.glyph = help_glyph, .label = i18n::tr("menu-help-page"), .size = 32.0f, .glyph_size = 16.0f});
    widgets::set_accessibility_author_id(ui.ctx(), r.id.value(), widgets::qualify_message_id("cmd.help.page", widgets::toolbar_area));
    if (r.clicked()) {
        app.help_window_open = true;
    }
}

void show_help_only_row(App& app, ui::Ui& ui) {
    ui.with_layout(ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& row) { add_help_button(app, row); });
}

void show_main_bar_panel(App& app, ui::Ui& ui) {
    ui.style_mut().spacing.item_spacing.x = 4.0f;
    const ui::Rect area = ui.available_rect();
    ui.allocate_ui_with_layout(area.size(), ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& row) {
        if (top_bar_shown(app)) {
            show_main_bar(app, row);
        } else {
            show_help_only_row(app, row);
        }
    });
}

void show_main_bar_rows(App& app, ui::Context& ctx) {
    const ui::Frame frame{
        .inner_margin = ui::Margin::symmetric(8.0f, 0.0f), .fill = widgets::pick(ctx, colors::surface)};
    ui::TopBottomPanel{
        .id = ui::Id::of("main-bar"), .top = true, .exact_height = main_bar_height, .frame = frame}
        .show(ctx, [&](ui::Ui& ui) { show_main_bar_panel(app, ui); });
    if (top_bar_shown(app) && app.mode != AppMode::Read) {
        ui::TopBottomPanel{
            .id = ui::Id::of("mode-tool-strip"), .top = true, .exact_height = main_bar_height, .frame = frame}
            .show(ctx, [&](ui::Ui& ui) {
                ui.with_layout(ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& row) {
                    show_mode_task_bar(app, row, std::nullopt);
                });
            });
    }
    run_strip_commands(app, ctx);
}

} // namespace quorvane::app::app::main_bar
