#include "app/src/document_actions/document_info.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/textures/texture_cache.hpp"

namespace quorvane::app::document_actions {

void refresh_tab_document_info(app::App& app) {
    app::tabs::Tab& tab = *app.active_tab;
    tab.view.sizes_known = false;
    textures::texture_cache_clear(tab.textures);
    ++tab.page_revision;
    jobs::request_repaint_from_job(app.repaint_handle);
}

} // namespace quorvane::app::document_actions
