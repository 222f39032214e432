#include "app/src/app/tabs/tab_list.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/file_panels.hpp"
#include "app/src/app/tabs/tab_rest.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quorvane::app::app::tabs {

namespace {

[[noreturn]] void broken_tab_list() {
    core::support::logger("quorvane_app::app")->critical("onglet inactif présent");
    std::abort();
}

} // namespace

std::uint64_t tab_count(const App& app) {
    return app.tabs.size();
}

Tab& tab_at(App& app, std::uint64_t index) {
    if (index == app.active_tab_index) {
        return *app.active_tab;
    }
    if (index >= app.tabs.size() || !app.tabs[index]) {
        broken_tab_list();
    }
    return *app.tabs[index];
}

const Tab& tab_at(const App& app, std::uint64_t index) {
    return tab_at(const_cast<App&>(app), index);
}

std::uint64_t insert_new_tab(App& app, std::uint64_t index) {
    const std::uint64_t position = std::min<std::uint64_t>(index, app.tabs.size());
    auto tab = assemble_tab(OrganizeState{}, app.view_defaults);
    // The new tab takes the window's organiser choices from the active tab.
    tab->organize.thumbnail_size = clamp_thumbnail_size(app.active_tab->organize.thumbnail_size);
    tab->organize.unit = app.active_tab->organize.unit;
    tab->organize.unit_chosen = app.active_tab->organize.unit_chosen;
    tab->organize.write_unit = false;
    app.tabs.insert(app.tabs.begin() + static_cast<std::ptrdiff_t>(position), std::move(tab));
    if (position <= app.active_tab_index) {
        ++app.active_tab_index;
    }
    return position;
}

void switch_to_tab(App& app, std::uint64_t n) {
    if (n == app.active_tab_index || n >= app.tabs.size() || app.tab_switch_held != 0 ||
        app.polling_background_tab) {
        return;
    }
    Tab& leaving = *app.active_tab;
    leaving.organize.refresh = false;
    if (!app.tabs[n]) {
        broken_tab_list();
    }
    std::unique_ptr<Tab> arriving = std::move(app.tabs[n]);
    // The organiser's thumbnail size belongs to the window, not the document.
    arriving->organize.thumbnail_size = clamp_thumbnail_size(leaving.organize.thumbnail_size);
    put_tab_to_rest(leaving);
    std::unique_ptr<Tab> rested = std::exchange(app.active_tab, std::move(arriving));
    app.tabs[app.active_tab_index] = std::move(rested);
    app.active_tab_index = n;
    if (app.mode == AppMode::Organize && app.active_tab->document) {
        app.active_tab->organize.refresh = true;
    }
    reset_file_panels_for_document(app);
    jobs::request_repaint_from_job(app.repaint_handle);
}

FoundTab find_tab_with_path(const App& app, const std::string& path) {
    for (std::uint64_t i = 0; i < tab_count(app); ++i) {
        const Tab& tab = tab_at(app, i);
        const auto shown = tab_match_path(tab);
        if (shown && same_path(*shown, path)) {
            return FoundTab{.index = i, .match = tab_busy(tab) ? TabMatch::Busy : TabMatch::Idle};
        }
    }
    return FoundTab{};
}

void start_open_job(
    App& app, Tab& tab, const std::string& path, std::optional<std::string> password) {
    if (tab.open_job) {
        // The earlier job's result is never applied; its thread is joined
        // once it has finished.
        tab.open_job->stop->store(true);
        app.abandoned_jobs.adopt(std::move(tab.open_job->thread));
        tab.open_job.reset();
    }
    tab.path = path;
    tab.open_failure.reset();
    tab.open_job = jobs::spawn_open_document_job(
        *app.engine.loaded, path, std::move(password), jobs::OpenMode::Normal, app.repaint_handle);
}

void open_path_in_tab(App& app, const std::string& path, std::optional<std::string> password) {
    if (!app.engine.loaded) {
        return;
    }
    const FoundTab found = find_tab_with_path(app, path);
    if (found.match == TabMatch::Busy) {
        add_recent_file(app.recent, path);
        switch_to_tab(app, found.index);
        return;
    }
    // The tab that reads the file; it becomes the active one unless
    // switching is held, and it is still the one that receives the file.
    Tab* target = app.active_tab.get();
    if (found.match == TabMatch::Idle) {
        switch_to_tab(app, found.index);
        target = &tab_at(app, found.index);
    } else if (tab_busy(*app.active_tab)) {
        const std::uint64_t position = insert_new_tab(app, app.active_tab_index + 1);
        switch_to_tab(app, position);
        target = &tab_at(app, position);
        target->close_if_open_fails = true;
    }
    start_open_job(app, *target, path, std::move(password));
}

void close_tab(App& app, std::uint64_t index) {
    if (index >= app.tabs.size()) {
        return;
    }
    Tab& closing = tab_at(app, index);
    stop_tab_jobs(closing, app.abandoned_jobs);
    // A closed tab keeps no recovery copy.
    std::optional<std::filesystem::path> recovery_folder;
    if (app.app_data_dir && *app.app_data_dir) {
        recovery_folder = **app.app_data_dir / recovery::recovery_folder_name;
    }
    recovery::discard_recovery_copy(closing.recovery, recovery_folder);
    if (app.tabs.size() == 1) {
        // The window always shows a tab: the last one becomes blank.
        OrganizeState organize = app.active_tab->organize;
        organize.refresh = false;
        app.active_tab = assemble_tab(organize, app.view_defaults);
        jobs::request_repaint_from_job(app.repaint_handle);
        return;
    }
    if (index != app.active_tab_index) {
        app.tabs.erase(app.tabs.begin() + static_cast<std::ptrdiff_t>(index));
        if (index < app.active_tab_index) {
            --app.active_tab_index;
        }
        return;
    }
    // The tab after the closed one becomes active, or the one before it
    // when the last tab of the list closes.
    const std::uint64_t next = index + 1 < app.tabs.size() ? index + 1 : index - 1;
    const std::uint8_t held = std::exchange(app.tab_switch_held, 0);
    const bool background = std::exchange(app.polling_background_tab, false);
    switch_to_tab(app, next);
    app.tab_switch_held = held;
    app.polling_background_tab = background;
    app.tabs.erase(app.tabs.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < app.active_tab_index) {
        --app.active_tab_index;
    }
}

void install_document_in_tab(Tab& tab, core::document::OpenDocument document) {
    page_data::cancel_page_data_requests_and_wait(tab.text_selection.page_data);
    tab.document = std::make_shared<core::document::OpenDocument>(std::move(document));
    // Nothing read from the previous document stays; the searches run again.
    text_selection::reset_page_data_and_selection(tab.text_selection);
    for (search::TextSearch* search : {&tab.search, &tab.replace_search}) {
        search::reset_text_search(*search);
        search->last_search.reset();
    }
    tab.document_serial = next_document_serial();
    tab.file_identity = tab.document->file_path
                            ? core::atomic_write::file_identity_or_absent(*tab.document->file_path)
                            : core::atomic_write::FileIdentity{};
    tab.open_failure.reset();
    tab.scroll_x = 0;
    tab.scroll_y = 0;
    tab.current_page = 0;
    tab.anchor_page = 0;
    ++tab.page_revision;
    // A new document starts a new history, saved as it stands, and its own
    // notices; nothing prepared for the old one is kept.
    history::history_reset(tab.history);
    tab.prepared_undo_snapshot.reset();
    tab.signed_kept_notice_shown = false;
    tab.signed_broken_notice_shown = false;
    tab.certified_warning_shown = false;
    tab.save_over_signed_chosen = false;
    // The document as it came: its scans may be judged by its first pages,
    // and the fonts it misses are judged once for this installation.
    tab.document->quick_scan_counter = tab.document->edit_counter;
    tab.scanned_pages.reset();
    tab.scanned_pages_copy.clear();
    tab.scan_banner_visible = false;
    tab.scan_banner_closed = false;
    tab.scan_banner_requested = false;
    tab.font_check_pending = true;
    // A verdict on the page tree of the previous document says nothing of this one.
    tab.pending_page_tree_verdict.reset();
}

bool switch_to_tab_with_id(App& app, std::uint64_t id) {
    for (std::uint64_t i = 0; i < tab_count(app); ++i) {
        if (tab_at(app, i).id == id) {
            switch_to_tab(app, i);
            return app.active_tab->id == id;
        }
    }
    return false;
}

} // namespace quorvane::app::app::tabs
