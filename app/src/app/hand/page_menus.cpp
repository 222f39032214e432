#include "app/src/app/hand/page_menus.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/page_commands/page_actions.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/diagnostics/journal_action.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/search/text_search.hpp"
#include "app/src/text_selection/selection_state.hpp"
#include "core/src/text/page_text.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/input.hpp"
#include "app/src/ui/memory.hpp"
#include "app/src/ui/popup.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/support/utf8.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace quorvane::app::app::hand {

namespace {

using catalogue::CatalogKind;

const ui::Id menu_popup = ui::Id::of("page-context-menu");
const ui::Id menu_page_key = ui::Id::of("page-context-menu.page");

struct OpenPageMenu {
    std::uint64_t page = 0;
    ui::Vec2 pos{};
};

std::optional<std::string> reason_text(const App& app, CatalogKind kind) {
    const auto reason = document_actions::app_command_unavailable_reason(
        app, document_actions::catalog_app_command(catalogue::command(kind)));
    if (!reason) {
        return std::nullopt;
    }
    return std::string(i18n::tr(document_actions::unavailable_reason_id(*reason)));
}

std::string first_chars(const std::string& text, std::size_t count) {
    std::u32string chars = core::support::decode_utf8(text);
    if (chars.size() > count) {
        chars.resize(count);
    }
    return core::support::to_utf8(chars);
}

void run_page_command(App& app, catalogue::CatalogCommand command, std::uint64_t page) {
    tabs::Tab& tab = *app.active_tab;
    const std::vector<std::uint64_t> pages = page_command_pages(tab.page_selection, page);
    tab.current_page = page;
    diagnostics::journal_action("commande {}", catalogue::command_text(command));
    const CatalogKind kind = catalogue::kind_of(command);
    const auto reason =
        document_actions::app_command_unavailable_reason(app, document_actions::catalog_app_command(command));
    if (reason) {
        toast_unavailable_reason(app, document_actions::unavailable_reason_id(*reason));
        return;
    }
    if (!page_command_ready(kind)) {
        toast_unavailable_reason(app, document_actions::command_not_ready_id);
        return;
    }
    switch (kind) {
    case CatalogKind::RotateRight: rotate_pages_action(app, pages, 90); break;
    case CatalogKind::RotateLeft: rotate_pages_action(app, pages, -90); break;
    case CatalogKind::Duplicate: duplicate_pages_action(app, pages); break;
    case CatalogKind::Extract: open_extract_for_pages(app, pages); break;
    case CatalogKind::Delete: delete_pages_action(app, pages); break;
    default: break;
    }
}

void select_page_text(App& app, std::uint64_t page) {
    tabs::Tab& tab = *app.active_tab;
    tab.current_page = page;
    if (!tab.document) {
        return;
    }
    text_selection::TextSelectionState& state = tab.text_selection;
    // The page's text, asked of the page-data thread when it is not loaded.
    state.repaint_handle = app.repaint_handle;
    state.document = tab.document;
    const core::text::PageText* text = text_selection::page_text_or_request(state, page);
    state.repaint_handle.reset();
    state.document.reset();
    if (text == nullptr) {
        return;
    }
    state.selection = text_selection::TextSelection{{page, 0}, {page, text->chars.size()}};
    state.word_range.reset();
    state.selected_object.reset();
    state.pending_object_press.reset();
    state.drag_selecting = false;
}

// The drawn page under `pos`, when a secondary click ended there on the page view.
std::optional<std::uint64_t> page_at(const tabs::Tab& tab, ui::Vec2 pos) {
    for (const viewer::VisiblePage& visible : tab.view.page_view.visible_pages) {
        if (visible.rect.contains(pos)) {
            return visible.page;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<std::uint64_t> page_command_pages(std::vector<std::uint64_t>& selection, std::uint64_t page) {
    if (std::ranges::find(selection, page) != selection.end()) {
        return selection;
    }
    selection.clear();
    return {page};
}

PageMenuState prepare_page_menu(const App& app) {
    PageMenuState state;
    state.copy_reason = reason_text(app, CatalogKind::Copy);
    state.rotate_reason = reason_text(app, CatalogKind::RotateRight);
    state.extract_reason = reason_text(app, CatalogKind::Extract);
    const std::optional<std::string> selected =
        text_selection::collect_selected_text(app.active_tab->text_selection, menu_selection_chars);
    if (selected) {
        state.selected_text = first_chars(*selected, menu_selection_chars);
    }
    return state;
}

void carry_out_page_menu(App& app, const PageMenuState& state, std::uint64_t page) {
    tabs::Tab& tab = *app.active_tab;
    if (state.copy_text) {
        app.copy_requested = true;
    }
    if (state.search_selection) {
        // The whole selection, not the menu's short text.
        const auto text =
            text_selection::collect_selected_text(tab.text_selection, std::numeric_limits<std::uint64_t>::max());
        if (text) {
            search::set_search_query(tab.search, *text);
        }
    }
    if (state.command) {
        run_page_command(app, *state.command, page);
    }
    if (state.select_page_text) {
        select_page_text(app, page);
    }
}

void run_page_context_menu(App& app, ui::Context& ctx) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document || app.presentation_active) {
        return;
    }
    for (const ui::Event& e : ctx.input().events) {
        if (e.kind != ui::Event::Kind::PointerButton || e.pressed || e.button != ui::PointerButton::Secondary ||
            !app.document_area_rect.contains(e.pos)) {
            continue;
        }
        const std::optional<ui::LayerId> layer = ctx.layer_id_at(e.pos);
        if (layer && layer->order != ui::Order::Background) {
            continue;
        }
        if (const auto page = page_at(tab, e.pos)) {
            ctx.memory().insert_temp(menu_page_key, OpenPageMenu{*page, e.pos});
            ctx.memory().open_popup(menu_popup);
        }
    }
    const OpenPageMenu* open = ctx.memory().get_temp<OpenPageMenu>(menu_page_key);
    if (open == nullptr || !ctx.memory().is_popup_open(menu_popup)) {
        return;
    }
    const OpenPageMenu menu = *open;
    PageMenuState state = prepare_page_menu(app);
    ui::popup_at(ctx, menu_popup, menu.pos, [&](ui::Ui& ui) { show_document_context_menu(state, ui); });
    carry_out_page_menu(app, state, menu.page);
}

} // namespace quorvane::app::app::hand
