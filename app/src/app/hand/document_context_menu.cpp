#include "app/src/app/hand/document_context_menu.hpp"

#include "app/src/catalogue/command_shortcut.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/menu_entry.hpp"
#include "app/src/widgets/menu_text.hpp"

#include <algorithm>

namespace quorvane::app::app::hand {

using catalogue::CatalogKind;

bool page_command_ready(CatalogKind kind) {
    return std::ranges::any_of(page_command_entries, [&](const PageCommandEntry& entry) { return entry.kind == kind; });
}

std::optional<std::string> page_command_reason(const PageMenuState& state, CatalogKind kind) {
    const std::optional<std::string>& reason = kind == CatalogKind::Extract ? state.extract_reason : state.rotate_reason;
    if (reason) {
        return reason;
    }
    if (!page_command_ready(kind)) {
        return std::string(i18n::tr(document_actions::command_not_ready_id));
    }
    return std::nullopt;
}

void add_page_command_entry(PageMenuState& state, ui::Ui& ui, const PageCommandEntry& entry) {
    const catalogue::CatalogCommand command = catalogue::command(entry.kind);
    const std::string author_id = widgets::qualify_message_id(catalogue::command_automation_id(command), "context");
    const std::optional<std::string> reason = page_command_reason(state, entry.kind);
    if (widgets::add_menu_command_entry(
            ui,
            author_id,
            entry.glyph,
            i18n::tr(entry.label_id),
            catalogue::command_shortcut(command),
            std::nullopt,
            reason ? std::optional<std::string_view>(*reason) : std::nullopt,
            std::nullopt)) {
        state.command = command;
    }
}

void show_document_context_menu(PageMenuState& state, ui::Ui& ui) {
    ui.set_min_width(220.0f);
    if (ui::A11yNode* node = ui.accessibility_node()) {
        node->label = std::string(i18n::tr("menu-context"));
    }
    if (state.selected_text) {
        const auto copy_shortcut = catalogue::command_shortcut(catalogue::command(CatalogKind::Copy));
        if (widgets::add_menu_command_entry(
                ui,
                "context.copy",
                "\uE1CA",
                i18n::tr("menu-copy"),
                copy_shortcut,
                std::nullopt,
                state.copy_reason ? std::optional<std::string_view>(*state.copy_reason) : std::nullopt,
                std::nullopt)) {
            state.copy_text = true;
        }
        const std::string search_label =
            i18n::tr_args("context-search-for", {{"text", widgets::shorten_for_menu(*state.selected_text)}});
        if (widgets::add_menu_command_entry(
                ui, "context.search-for", "\uE30C", search_label, std::nullopt, std::nullopt, std::nullopt, std::nullopt)) {
            state.search_selection = true;
        }
        ui.separator();
    }
    for (const PageCommandEntry& entry : page_command_entries) {
        add_page_command_entry(state, ui, entry);
    }
    ui.separator();
    if (widgets::add_menu_command_entry(
            ui,
            "context.select-page-text",
            "\uE6EE",
            i18n::tr("menu-select-page-text"),
            std::nullopt,
            std::nullopt,
            std::nullopt,
            std::nullopt)) {
        state.select_page_text = true;
    }
}

} // namespace quorvane::app::app::hand
