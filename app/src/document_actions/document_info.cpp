#include "app/src/document_actions/document_info.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/textures/texture_cache.hpp"
#include "core/src/engine/page_queries.hpp"

#include <algorithm>

namespace quorvane::app::document_actions {

void refresh_tab_document_info(
    app::App& app, const ChangedPages& changed, std::optional<std::uint64_t> count_before) {
    app::tabs::Tab& tab = *app.active_tab;
    // The sizes cached for the layout are still those from before the change.
    const std::uint64_t count = count_before.value_or(tab.view.page_sizes.size());
    tab.view.sizes_known = false;
    texture_render_job(app, expand_page_selection(changed, count));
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
    text_selection::reset_page_data_and_selection(tab.text_selection);
    const std::uint64_t count = tab.document ? core::engine::document_page_count(*tab.document) : 0;
    std::erase_if(tab.page_selection, [&](std::uint64_t page) { return page >= count; });
    if (count == 0) {
        tab.current_page.reset();
    } else {
        tab.current_page = std::min(tab.current_page.value_or(0), count - 1);
    }
    tab.anchor_page = std::min(tab.anchor_page, count == 0 ? 0 : count - 1);
    jobs::request_repaint_from_job(app.repaint_handle);
}

} // namespace quorvane::app::document_actions
