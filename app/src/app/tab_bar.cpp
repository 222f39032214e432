#include "app/src/app/tab_bar.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/window_view.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/app/toasts.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/frame.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane::app::app {

namespace {

// The frame's view of the tabs; the texts live as long as `names` and `paths`.
struct TabEntries {
    std::vector<std::string> names;
    std::vector<std::string> paths;
    std::vector<widgets::TabEntry> entries;
};

TabEntries tab_entries(const App& app) {
    TabEntries out;
    const std::uint64_t n = tabs::tab_count(app);
    out.names.reserve(n);
    out.paths.reserve(n);
    for (std::uint64_t i = 0; i < n; ++i) {
        const tabs::Tab& tab = tabs::tab_at(app, i);
        const auto path = tabs::tab_match_path(tab);
        out.names.push_back(path ? path_display_name(*path) : std::string(i18n::tr("untitled")));
        out.paths.push_back(path.value_or(std::string{}));
    }
    for (std::uint64_t i = 0; i < n; ++i) {
        const tabs::Tab& tab = tabs::tab_at(app, i);
        widgets::TabEntry entry{
            .name = out.names[i],
            .tab_id = tab.id,
            .modified = tab.annotations_unsaved,
            .busy = tab.open_job.has_value(),
            .has_file = !out.paths[i].empty(),
        };
        if (entry.has_file) {
            entry.hover_text = out.paths[i];
        }
        out.entries.push_back(entry);
    }
    return out;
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
        for (std::uint64_t i = m.tab + 1; i < n; ++i) {
            ids.push_back(tabs::tab_at(app, i).id);
        }
        close_tabs(app, std::move(ids));
        return;
    case widgets::TabMenuCommand::CopyPath:
        if (const auto path = tabs::tab_match_path(tabs::tab_at(app, m.tab))) {
            ctx.copy_text(*path);
            push_toast(
                app.toasts,
                Toast{.text = i18n::tr_args(
                          "tabs-path-copied", {{"name", path_display_name(*path)}})});
        }
        return;
    case widgets::TabMenuCommand::ShowInFolder:
        return;
    }
}

} // namespace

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
        }
    }
}

void show_tab_bar(ui::Context& ctx, App& app) {
    const TabEntries frame = tab_entries(app);
    std::vector<widgets::TabStripAction> actions;
    const ui::TopBottomPanel panel{
        .id = ui::Id::of("tab-bar"),
        .exact_height = widgets::tab_strip_height,
        .frame = ui::Frame::none(),
        .show_separator_line = false};
    panel.show(ctx, [&](ui::Ui& ui) {
        actions =
            widgets::show_tab_strip(ui, app.tab_strip, frame.entries, app.active_tab_index, false);
    });
    apply_tab_strip_actions(ctx, app, actions);
}

} // namespace quorvane::app::app
