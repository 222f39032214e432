#include "app/src/app/tab_bar.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/window_view.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/app/toasts.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/frame.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "core/src/engine/page_queries.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace quorvane::app::app {

namespace {

// The name a label is made from: the document's path, else the path being
// opened; else the title of a document without a path.
struct LabelSource {
    std::optional<std::string> path{};
    std::optional<std::string> title{};
};

LabelSource label_source(const tabs::Tab& tab) {
    if (tab.document && tab.document->file_path) {
        return {.path = tab.document->file_path};
    }
    if (tab.path) {
        return {.path = tab.path};
    }
    if (tab.document && tab.document->display_name) {
        return {.title = tab.document->display_name};
    }
    return {};
}

bool tab_shows_modified(const tabs::Tab& tab) {
    return tab.document && (tab.document->modified || tab.annotations_unsaved);
}

// The frame's entries, one per tab in slot order; the texts live in the
// tabs' labels.
std::vector<widgets::TabEntry> tab_entries(App& app) {
    const std::uint64_t n = tabs::tab_count(app);
    std::vector<widgets::TabEntry> entries;
    for (std::uint64_t i = 0; i < n; ++i) {
        tabs::Tab& tab = tabs::tab_at(app, i);
        refresh_tab_label(tab);
        const tabs::TabLabel& label = *tab.label;
        widgets::TabEntry entry{
            .name = label.title,
            .tab_id = tab.id,
            .modified = tab_shows_modified(tab),
            .busy = tab.open_job.has_value(),
            .has_file = tab.document && tab.document->file_path,
            .accepts_pages = tab.document && tab.id != app.active_tab->id && !tab.save_job,
        };
        if (label.tooltip && !label.tooltip->empty()) {
            entry.hover_text = *label.tooltip;
        }
        entries.push_back(entry);
    }
    return entries;
}

std::optional<std::string> document_path(const tabs::Tab& tab) {
    if (!tab.document) {
        return std::nullopt;
    }
    return tab.document->file_path;
}

// The tabs close one after the other through the close sequence, which
// asks about each one with unsaved changes.
void close_tabs(App& app, std::vector<std::uint64_t> ids) {
    document_actions::handle_tab_list_request(app, ids);
}

void apply_tab_menu(ui::Context& ctx, App& app, const widgets::tab_action::TabMenu& m) {
    const std::uint64_t n = tabs::tab_count(app);
    if (m.tab >= n) {
        return;
    }
    const std::optional<std::string> path = document_path(tabs::tab_at(app, m.tab));
    std::vector<std::uint64_t> ids;
    switch (m.command) {
    case widgets::TabMenuCommand::CloseTab:
        document_actions::close_tab_request(app, m.tab, ctx);
        return;
    case widgets::TabMenuCommand::CloseOthers:
        for (std::uint64_t i = 0; i < n; ++i) {
            if (i != m.tab) {
                ids.push_back(tabs::tab_at(app, i).id);
            }
        }
        close_tabs(app, std::move(ids));
        return;
    case widgets::TabMenuCommand::CloseToTheRight:
        // The tab of the menu stays and becomes active when the active one
        // is among those that close.
        if (app.active_tab_index > m.tab) {
            tabs::switch_to_tab(app, m.tab);
        }
        for (std::uint64_t i = m.tab + 1; i < n; ++i) {
            ids.push_back(tabs::tab_at(app, i).id);
        }
        close_tabs(app, std::move(ids));
        return;
    case widgets::TabMenuCommand::CopyPath:
        if (path) {
            ctx.copy_text(*path);
            push_toast(
                app.toasts,
                Toast{
                    .text = i18n::tr_args(
                        "tabs-path-copied",
                        {{"name", document_actions::document_display_name(std::filesystem::path(*path))}}),
                    .kind = ToastKind::Success});
        }
        return;
    case widgets::TabMenuCommand::ShowInFolder:
        if (path) {
            const std::filesystem::path parent = std::filesystem::path(*path).parent_path();
            perform_toast_action(
                app,
                ToastAction{
                    .kind = ToastAction::Kind::ShowFolder,
                    .path = parent.empty() ? std::string(".") : parent.string()},
                ctx);
        }
        return;
    }
}

// Pages released over a tab go to the end of its document, which becomes
// the active one; the copy runs as a job and lands as one undo step.
void drop_pages_on_tab(App& app, std::uint64_t target) {
    if (target >= tabs::tab_count(app) || !app.pending_page_transfer) {
        return;
    }
    tabs::switch_to_tab(app, target);
    if (app.active_tab_index != target || !app.active_tab->document) {
        app.pending_page_transfer.reset(); // the drop found no document to take the pages
        return;
    }
    const std::uint64_t end = core::engine::document_page_count(*app.active_tab->document);
    insert_pages_from_tab_job(app, end);
}

// A page drag lasts while the primary button is held, up to the frame of
// its release.
bool page_drag_live(const ui::Context& ctx, const App& app) {
    const ui::InputState& in = ctx.input();
    return app.pending_page_transfer.has_value() &&
           (in.pointer.button_down(ui::PointerButton::Primary) || in.primary_released());
}

// Pages released anywhere but on a tab are no longer carried.
void forget_ended_page_drag(const ui::Context& ctx, App& app) {
    if (app.pending_page_transfer && !ctx.input().pointer.button_down(ui::PointerButton::Primary)) {
        app.pending_page_transfer.reset();
    }
}

} // namespace

void refresh_tab_label(tabs::Tab& tab) {
    const LabelSource source = label_source(tab);
    if (tab.label) {
        const tabs::TabLabel& cached = *tab.label;
        if (source.path && cached.source_is_path && cached.source == *source.path) {
            return;
        }
        if (!source.path && !cached.source_is_path &&
            (!source.title || path_display_name(*source.title) == cached.title)) {
            return;
        }
    }
    tabs::TabLabel label;
    if (source.path) {
        label = {.title = path_display_name(*source.path),
                 .source = *source.path,
                 .source_is_path = true,
                 .tooltip = *source.path};
    } else if (source.title) {
        label = {.title = path_display_name(*source.title), .source = *source.title};
    } else if (tab.document) {
        label = {.title = std::string(i18n::tr("untitled"))};
    } else {
        label = {.title = std::string(i18n::tr("tabs-welcome"))};
    }
    tab.label = std::move(label);
}

void move_tab(App& app, std::uint64_t from, std::uint64_t to) {
    const std::uint64_t n = tabs::tab_count(app);
    if (from >= n || to >= n || from == to || app.tabs.size() != n) {
        return;
    }
    // The active tab's slot in the list is the empty one: it moves with the
    // rotation, and the active index is where it lands.
    auto first = app.tabs.begin();
    if (from < to) {
        std::rotate(
            first + static_cast<std::ptrdiff_t>(from),
            first + static_cast<std::ptrdiff_t>(from) + 1,
            first + static_cast<std::ptrdiff_t>(to) + 1);
    } else {
        std::rotate(
            first + static_cast<std::ptrdiff_t>(to),
            first + static_cast<std::ptrdiff_t>(from),
            first + static_cast<std::ptrdiff_t>(from) + 1);
    }
    const auto empty =
        std::ranges::find_if(app.tabs, [](const std::unique_ptr<tabs::Tab>& t) { return !t; });
    if (empty != app.tabs.end()) {
        app.active_tab_index = static_cast<std::uint64_t>(empty - app.tabs.begin());
    }
}

void apply_tab_strip_actions(
    ui::Context& ctx, App& app, std::span<const widgets::TabStripAction> actions) {
    namespace act = widgets::tab_action;
    for (const widgets::TabStripAction& action : actions) {
        if (const auto* a = std::get_if<act::Activate>(&action)) {
            tabs::switch_to_tab(app, a->tab);
        } else if (const auto* c = std::get_if<act::Close>(&action)) {
            document_actions::close_tab_request(app, c->tab, ctx);
        } else if (const auto* m = std::get_if<act::Move>(&action)) {
            move_tab(app, m->from, m->to);
        } else if (std::holds_alternative<act::NewTab>(action)) {
            if (tabs::tab_busy(*app.active_tab)) {
                const std::uint64_t at = tabs::insert_new_tab(app, app.active_tab_index + 1);
                tabs::switch_to_tab(app, at);
            }
        } else if (const auto* menu = std::get_if<act::TabMenu>(&action)) {
            apply_tab_menu(ctx, app, *menu);
        } else if (const auto* dwell = std::get_if<act::DwellSwitch>(&action)) {
            // The dragged pages stay with the window: the drag goes on over
            // the tab it rested on.
            tabs::switch_to_tab(app, dwell->tab);
        } else if (const auto* drop = std::get_if<act::DropPages>(&action)) {
            drop_pages_on_tab(app, drop->tab);
        }
    }
}

void show_tab_bar(ui::Context& ctx, App& app) {
    if (tabs::tab_count(app) < 2) {
        forget_ended_page_drag(ctx, app);
        return;
    }
    const std::vector<widgets::TabEntry> entries = tab_entries(app);
    std::vector<widgets::TabStripAction> actions;
    const ui::TopBottomPanel panel{
        .id = ui::Id::of("tab-bar"),
        .exact_height = widgets::tab_strip_height,
        .frame = ui::Frame::none(),
        .show_separator_line = false};
    widgets::TabStripState state = std::exchange(app.tab_strip, widgets::TabStripState{});
    panel.show(ctx, [&](ui::Ui& ui) {
        actions = widgets::show_tab_strip(ui, state, entries, app.active_tab_index, page_drag_live(ctx, app));
    });
    app.tab_strip = std::move(state);
    const std::uint64_t active_before = app.active_tab->id;
    apply_tab_strip_actions(ctx, app, actions);
    forget_ended_page_drag(ctx, app);
    if (app.active_tab->id != active_before) {
        ctx.request_discard("onglet changé");
    }
}

} // namespace quorvane::app::app
