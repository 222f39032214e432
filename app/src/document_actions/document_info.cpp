#include "app/src/document_actions/document_info.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/file_panels.hpp"
#include "app/src/app/status_bar/status_bar.hpp"
#include "app/src/app/tabs/scan_check.hpp"
#include "app/src/app/undo_snapshots.hpp"
#include "app/src/document_area/document_area.hpp"
#include "app/src/textures/texture_cache.hpp"
#include "core/src/document/form_fields.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/navigation/outline_tree.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>

namespace quorvane::app::document_actions {

namespace {

// What the tab computed from the old content and would show as current:
// the page data, the text selection and the search results.
void reset_transient_state(app::tabs::Tab& tab) {
    text_selection::reset_page_data_and_selection(tab.text_selection);
    for (search::TextSearch* search : {&tab.search, &tab.replace_search}) {
        search::reset_text_search(*search);
    }
}

void read_page_sizes(app::tabs::Tab& tab) {
    tab.view.sizes_known = false;
    if (tab.document) {
        document_area::refresh_page_sizes(tab.view, *tab.document, tab.document_serial);
    } else {
        tab.view.page_sizes.clear();
    }
}

// The field list; a listing error leaves the list as it was read last.
void read_form_fields(app::tabs::Tab& tab) {
    if (!tab.document) {
        tab.save_checks.form_fields.clear();
        return;
    }
    auto fields = core::document::list_form_fields(*tab.document);
    if (!fields) {
        core::support::logger("quorvane_app::document_actions")
            ->warn("champs du formulaire illisibles : {}", fields.error());
        return;
    }
    tab.save_checks.form_fields = std::move(*fields);
}

// The outline and the page labels; empty without a document. An outline
// that cannot be read is kept as it was.
void read_outline_and_labels(app::tabs::Tab& tab) {
    app::status_bar::refresh_page_labels(tab);
    if (!tab.document) {
        tab.outline.clear();
        return;
    }
    auto outline = core::navigation::read_outline_tree(*tab.document);
    if (!outline) {
        core::support::logger("quorvane_app::document_actions")->warn("signets illisibles : {}", outline.error());
        return;
    }
    tab.outline = std::move(*outline);
}

} // namespace

void refresh_tab_document_info(
    app::App& app, const ChangedPages& changed, std::optional<std::uint64_t> count_before) {
    app::tabs::Tab& tab = *app.active_tab;
    const bool nothing = std::holds_alternative<NothingChanged>(changed);
    const bool in_place = std::holds_alternative<ChangedInPlace>(changed);
    if (!nothing) {
        reset_transient_state(tab);
    }
    // The sizes cached for the layout are still those from before the change.
    const std::uint64_t count = count_before.value_or(tab.view.page_sizes.size());
    const std::optional<PageMap> page_map = expand_page_selection(changed, count);
    read_page_sizes(tab);
    if (!nothing && !in_place) {
        read_outline_and_labels(tab);
    }
    read_form_fields(tab);
    if (!nothing && !in_place) {
        app::tabs::restart_scan_check_after_change(app);
    }
    texture_render_job(app, page_map);
}

void refresh_tab_document_info(app::App& app) {
    refresh_tab_document_info(app, WholeDocument{});
}

void texture_render_job(app::App& app, const std::optional<PageMap>& page_map) {
    app::tabs::Tab& tab = *app.active_tab;
    ++tab.page_revision;
    if (page_map) {
        textures::texture_cache_follow_pages(tab.textures, *page_map);
    } else {
        textures::texture_cache_forget_document(tab.textures);
    }
    const std::uint64_t count = tab.document ? core::engine::document_page_count(*tab.document) : 0;
    std::erase_if(tab.page_selection, [&](std::uint64_t page) { return page >= count; });
    if (count == 0) {
        tab.current_page.reset();
    } else {
        tab.current_page = std::min(tab.current_page.value_or(0), count - 1);
    }
    tab.anchor_page = std::min(tab.anchor_page, count == 0 ? 0 : count - 1);
    app::reset_file_panels_for_document(app);
    // The next change finds the state it must keep already written out.
    app::start_undo_snapshot_job(app, tab);
    jobs::request_repaint_from_job(app.repaint_handle);
}

} // namespace quorvane::app::document_actions
