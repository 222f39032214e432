#include "app/src/app/app_menus.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tool_commands/command_checked_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/window_view.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/menu.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/src/widgets/menu_entry.hpp"
#include "app/src/widgets/menu_nav/menu_bar.hpp"
#include "app/src/widgets/menu_nav/menu_nav.hpp"
#include "core/src/support/utf8.hpp"

#include <array>

namespace quorvane::app::app {

namespace {

using document_actions::AppCommand;
using document_actions::AppCommandOp;
using tool_spec::MenuId;
using tool_spec::MenuItem;

constexpr std::array<std::string_view, 6> mode_label_ids{
    "mode-read", "mode-edit", "mode-annotate", "mode-organize", "mode-form", "mode-protect"};
constexpr std::array<std::string_view, 5> language_names{"Français", "English", "Deutsch", "Español", "Italiano"};

std::string glyph_text(char32_t icon) {
    std::string out;
    core::support::append_utf8(out, icon);
    return out;
}

std::string label_of(const MenuId& id) {
    switch (id.tag) {
    case MenuId::Tag::Message:
        return std::string(i18n::tr(id.id));
    case MenuId::Tag::MessageWithApp:
        return i18n::tr_args(id.id, {{"app", std::string(tool_spec::product_name)}});
    case MenuId::Tag::Mode:
        return std::string(i18n::tr(id.value < mode_label_ids.size() ? mode_label_ids[id.value] : "mode-read"));
    case MenuId::Tag::Language:
        return std::string(id.value < language_names.size() ? language_names[id.value] : "");
    case MenuId::Tag::AppMenu:
        return std::string(tool_spec::product_name);
    case MenuId::Tag::ScaleStep:
        return i18n::tr_args("prefs-scale-percent", {{"percent", 100.0 + 25.0 * id.value}});
    }
    return {};
}

std::optional<bool> checked_state(const App& app, const AppCommand& command) {
    switch (command.op) {
    case AppCommandOp::SwitchToTab:
        return command.index == app.active_tab_index;
    case AppCommandOp::SwitchMode:
        return static_cast<std::uint8_t>(app.mode) == command.parameter;
    case AppCommandOp::ToggleInspector:
        return app.inspector_shown;
    case AppCommandOp::ToggleFullscreen:
        if (!app.full_screen) {
            return std::nullopt;
        }
        return !app.reading_mode;
    case AppCommandOp::ToggleReadingMode:
        return app.reading_mode;
    case AppCommandOp::SetTheme:
        return app.theme_choice == command.parameter;
    case AppCommandOp::SetLanguage: {
        const bool chosen_system = app.language_preference == i18n::follow_system_language;
        const bool row_system = command.parameter == document_actions::system_language_choice;
        if (chosen_system != row_system) {
            return std::nullopt;
        }
        return app.language_preference == command.parameter;
    }
    case AppCommandOp::SetUiScale:
        return app.preferences.scale_step == command.parameter;
    case AppCommandOp::Catalog:
        return command_checked_state(app, command.catalog);
    default:
        return std::nullopt;
    }
}

// Whether a command is one that shows a check mark instead of an icon.
bool checkable(const AppCommand& command) {
    switch (command.op) {
    case AppCommandOp::SwitchToTab:
    case AppCommandOp::SwitchMode:
    case AppCommandOp::ToggleSidePanel:
    case AppCommandOp::ToggleInspector:
    case AppCommandOp::ToggleFullscreen:
    case AppCommandOp::ToggleReadingMode:
    case AppCommandOp::SetTheme:
    case AppCommandOp::SetLanguage:
    case AppCommandOp::SetUiScale:
        return true;
    case AppCommandOp::Catalog:
        // The view kinds and the fits, one of which is always in force.
        switch (catalogue::kind_of(command.catalog)) {
        case catalogue::CatalogKind::View:
        case catalogue::CatalogKind::FitWidth:
        case catalogue::CatalogKind::FitPage:
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

void run_row(App& app, ui::Ui& ui, const AppCommand& command) {
    (void)document_actions::execute_app_command(app, command, ui.ctx());
}

void command_row(App& app, ui::Ui& ui, const MenuItem& item) {
    const MenuRowState state = menu_row_state(app, item);
    const std::string icon = item.icon != 0 && !state.checked ? glyph_text(item.icon) : std::string{};
    const std::string author_id = document_actions::app_command_automation_id(item.command);
    const bool picked = widgets::add_menu_command_entry(
        ui,
        author_id,
        icon.empty() ? std::nullopt : std::optional<std::string_view>(icon),
        state.label,
        item.shortcut,
        state.checked,
        state.disabled_reason ? std::optional<std::string_view>(*state.disabled_reason) : std::nullopt,
        item.command.op == AppCommandOp::ReportProblem
            ? std::optional<std::string_view>(i18n::tr("menu-report-problem-tip"))
            : std::nullopt);
    if (picked) {
        run_row(app, ui, item.command);
    }
}

void submenu_row(App& app, ui::Ui& ui, const MenuItem& item) {
    const std::string label = label_of(item.label);
    const ui::MenuResponse shown =
        ui::menu_button(ui, label, [&](ui::Ui& inner) { show_app_menu_entries(app, inner, item.entries); });
    widgets::set_accessibility_author_id(ui.ctx(), shown.response.id.value(), tool_spec::menu_automation_id(item.label));
    widgets::register_menu_nav_entry(ui.ctx(), ui, shown.response, shown.popup.value());
}

void recent_files_row(App& app, ui::Ui& ui) {
    const ui::MenuResponse shown = ui::menu_button(ui, i18n::tr("menu-recent"), [&](ui::Ui& inner) {
        std::vector<MenuItem> rows;
        for (std::uint64_t i = 0; i < app.recent.paths.size(); ++i) {
            MenuItem row;
            row.kind = MenuItem::Kind::Command;
            row.command = AppCommand{AppCommandOp::OpenRecent, 0, {}, i};
            rows.push_back(row);
        }
        for (const MenuItem& row : rows) {
            const std::string name = path_display_name(app.recent.paths[row.command.index]);
            if (widgets::add_menu_command_entry(
                    inner, document_actions::app_command_automation_id(row.command), std::nullopt, name,
                    std::nullopt, std::nullopt, std::nullopt, std::nullopt)) {
                run_row(app, inner, row.command);
            }
        }
    });
    widgets::set_accessibility_author_id(ui.ctx(), shown.response.id.value(), "menu.recent");
    widgets::register_menu_nav_entry(ui.ctx(), ui, shown.response, shown.popup.value());
}

void open_documents_rows(App& app, ui::Ui& ui) {
    const std::uint64_t n = tabs::tab_count(app);
    for (std::uint64_t i = 0; i < n; ++i) {
        const tabs::Tab& tab = tabs::tab_at(app, i);
        const auto path = tabs::tab_match_path(tab);
        std::string name = path ? path_display_name(*path)
                                : std::string(i18n::tr(tab.document ? "untitled" : "tabs-welcome"));
        if (document_actions::tab_has_unsaved_changes(tab)) {
            name = i18n::tr_args("tabs-modified-entry", {{"title", name}});
        }
        const AppCommand command{AppCommandOp::SwitchToTab, 0, {}, i};
        std::optional<ui::KeyboardShortcut> shortcut;
        if (i < 8) {
            shortcut = ui::KeyboardShortcut{
                ui::Modifiers::with_alt(), static_cast<ui::Key>(static_cast<int>(ui::Key::Num1) + static_cast<int>(i))};
        }
        if (widgets::add_menu_command_entry(
                ui, document_actions::app_command_automation_id(command), std::nullopt, name, shortcut,
                i == app.active_tab_index, std::nullopt, std::nullopt)) {
            run_row(app, ui, command);
        }
    }
}

} // namespace

MenuRowState menu_row_state(const App& app, const MenuItem& item) {
    MenuRowState state;
    state.label = label_of(item.label);
    if (checkable(item.command)) {
        state.checked = checked_state(app, item.command);
    }
    if (!document_actions::app_command_implemented(item.command)) {
        state.disabled_reason = std::string(i18n::tr(document_actions::command_not_ready_id));
    } else if (const auto reason = document_actions::app_command_unavailable_reason(app, item.command)) {
        state.disabled_reason = std::string(i18n::tr(document_actions::unavailable_reason_id(*reason)));
    }
    return state;
}

std::vector<const MenuItem*> visible_menu_rows(std::span<const MenuItem> entries) {
    std::vector<const MenuItem*> rows;
    const MenuItem* pending_separator = nullptr;
    for (const MenuItem& item : entries) {
        if (item.kind == MenuItem::Kind::PlatformEntry) {
            continue;
        }
        if (item.kind == MenuItem::Kind::Separator) {
            if (!rows.empty()) {
                pending_separator = &item;
            }
            continue;
        }
        if (pending_separator != nullptr) {
            rows.push_back(pending_separator);
            pending_separator = nullptr;
        }
        rows.push_back(&item);
    }
    return rows;
}

void show_app_menu_entries(App& app, ui::Ui& ui, std::span<const MenuItem> entries) {
    for (const MenuItem* item : visible_menu_rows(entries)) {
        switch (item->kind) {
        case MenuItem::Kind::Separator:
            ui.separator();
            break;
        case MenuItem::Kind::Command:
            command_row(app, ui, *item);
            break;
        case MenuItem::Kind::Submenu:
            submenu_row(app, ui, *item);
            break;
        case MenuItem::Kind::RecentFiles:
            recent_files_row(app, ui);
            break;
        case MenuItem::Kind::OpenDocuments:
            open_documents_rows(app, ui);
            break;
        case MenuItem::Kind::PlatformEntry:
            break;
        }
    }
}

void show_app_menu_bar(App& app, ui::Context& ctx) {
    const tool_spec::ToolTable table = tool_spec::build_tool_table(false);
    std::vector<widgets::AppMenu> menus;
    menus.reserve(table.menus->size());
    for (const tool_spec::MenuBarMenu& menu : *table.menus) {
        tool_spec::MenuLabelSource title{tool_spec::MenuLabelSource::Kind::Message, menu.title.id, 0};
        if (menu.title.tag == MenuId::Tag::AppMenu) {
            title = tool_spec::MenuLabelSource{tool_spec::MenuLabelSource::Kind::ProductName, {}, 0};
        }
        menus.push_back(widgets::AppMenu{
            title,
            [&app, &menu](ui::Ui& dropdown, std::string_view, std::optional<float>) {
                show_app_menu_entries(app, dropdown, menu.entries);
            }});
    }
    const ui::TopBottomPanel panel{.id = ui::Id::of("quorvane.menu-bar"), .top = true};
    panel.show(ctx, [&](ui::Ui& ui) { widgets::show_menu_bar(ui, menus); });
}

} // namespace quorvane::app::app
