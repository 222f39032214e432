#include "app/src/app/main_bar/undo_redo.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/strip_commands.hpp"
#include "app/src/app/tool_commands/apply_tool_spec.hpp"
#include "app/src/app/tool_commands/command_checked_state.hpp"
#include "app/src/catalogue/command_shortcut.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/memory.hpp"
#include "app/src/ui/popup.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/src/widgets/icon_button.hpp"
#include "app/src/widgets/menu_entry.hpp"
#include "core/src/support/utf8.hpp"

namespace quorvane::app::app::main_bar {

namespace {

using catalogue::CatalogCommand;
using catalogue::CatalogKind;
using catalogue::FileToolKind;

struct MoreEntry {
    std::string_view label;
    char32_t glyph;
    CatalogCommand command;
};

const MoreEntry more_entries[] = {
    {"menu-properties", U'\uE2CE', catalogue::command(CatalogKind::File, FileToolKind::Document)},
    {"menu-print", U'\uE3DC', catalogue::command(CatalogKind::File, FileToolKind::Print)},
};

std::string qualified_for_toolbar(std::string_view id) {
    return widgets::qualify_message_id(id, widgets::toolbar_area);
}

void show_history_button(App& app, ui::Ui& ui, bool undo) {
    using document_actions::AppCommandOp;
    tabs::Tab& tab = *app.active_tab;
    const bool has_step = undo ? !tab.history.undo.empty() : !tab.history.redo.empty();
    const bool enabled = has_step && tab_document_free(tab);
    const ui::KeyboardShortcut shortcut =
        undo ? ui::KeyboardShortcut{ui::Modifiers::with_ctrl(), ui::Key::Z}
             : ui::KeyboardShortcut{ui::Modifiers::with_ctrl(), ui::Key::Y};
    const std::string shortcut_text = widgets::format_shortcut_label(ui::format_shortcut(shortcut));
    const std::string hover = undo_hover_text(tab, undo);
    ui::Response r = widgets::add_icon_button_maybe_disabled(
        widgets::IconButtonSpec{
            .tooltip = hover,
            .shortcut = shortcut_text,
            .glyph = undo ? "\uE08A" : "\uE08C",
            .label = i18n::tr(undo ? "menu-undo" : "menu-redo"),
            .size = 32.0f,
            .glyph_size = 16.0f},
        enabled,
        ui);
    widgets::set_accessibility_author_id(
        ui.ctx(), r.id.value(), qualified_for_toolbar(undo ? "cmd.edit.undo" : "cmd.edit.redo"));
    const auto reason = document_actions::app_command_unavailable_reason(
        app, document_actions::app_command(undo ? AppCommandOp::Undo : AppCommandOp::Redo));
    if (reason) {
        widgets::attach_disabled_reason(r, i18n::tr(document_actions::unavailable_reason_id(*reason)));
    }
    if (r.clicked() && enabled) {
        history::run_undo_command(app, undo);
    }
}

ui::Id more_menu_id() {
    return ui::Id::of("top-bar-more-menu");
}

} // namespace

bool tab_document_free(const tabs::Tab& tab) {
    return tab.document && !document_actions::tab_busy_with_work(tab);
}

std::string undo_hover_text(const tabs::Tab& tab, bool undo) {
    const auto& ring = undo ? tab.history.undo : tab.history.redo;
    if (ring.empty()) {
        return std::string(i18n::tr(undo ? "toolbar-nothing-to-undo" : "toolbar-nothing-to-redo"));
    }
    const std::string& step = ring.back().label;
    return i18n::tr_args(
        undo ? "menu-undo-action" : "menu-redo-action", {{"action", std::string(i18n::tr(step))}});
}

void show_undo_redo(App& app, ui::Ui& ui) {
    ui.add_space(8.0f);
    show_history_button(app, ui, true);
    show_history_button(app, ui, false);
}

void show_more_menu(App& app, ui::Ui& ui, std::optional<CatalogCommand>& chosen) {
    ui.set_min_width(220.0f);
    ui.style_mut().spacing.button_padding.y = 4.0f;
    for (const MoreEntry& entry : more_entries) {
        std::string glyph;
        core::support::append_utf8(glyph, entry.glyph);
        const auto reason = document_actions::check_command_available(app, entry.command, document_actions::CommandOrigin::Display);
        const std::string reason_text =
            reason ? std::string(i18n::tr(document_actions::unavailable_reason_id(*reason))) : std::string{};
        if (widgets::add_menu_command_entry(
                ui,
                qualified_for_toolbar(catalogue::command_automation_id(entry.command)),
                glyph,
                i18n::tr(entry.label),
                catalogue::command_shortcut(entry.command),
                std::nullopt,
                reason ? std::optional<std::string_view>(reason_text) : std::nullopt,
                std::nullopt)) {
            chosen = entry.command;
        }
    }
}

std::optional<CatalogCommand> show_more_button(App& app, ui::Ui& ui) {
    ui.add_space(4.0f);
    const ui::Response r = widgets::add_icon_button(
        ui,
        {.glyph = "\uE1FE", .label = i18n::tr("toolbar-more"), .size = 32.0f, .glyph_size = 16.0f});
    widgets::set_accessibility_author_id(ui.ctx(), r.id.value(), "toolbar.more");
    if (r.clicked()) {
        ui.ctx().memory().toggle_popup(more_menu_id());
    }
    std::optional<CatalogCommand> chosen;
    ui::popup_below(
        ui, more_menu_id(), r, [&](ui::Ui& menu) { show_more_menu(app, menu, chosen); },
        ui::PopupOptions{.min_width = 220.0f});
    if (chosen) {
        ui.ctx().memory().close_popup();
    }
    return chosen;
}

} // namespace quorvane::app::app::main_bar
