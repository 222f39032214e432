#include "app/src/app/view_rotation.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/render_worker/render_worker.hpp"
#include "app/src/textures/texture_cache.hpp"

namespace quorvane::app::app {

namespace {

void keep_current_page_in_view(tabs::Tab& tab) {
    if (tab.current_page) {
        tab.scroll_request = *tab.current_page;
        tab.anchor_page = *tab.current_page;
    }
}

} // namespace

void rotate_view(tabs::Tab& tab, bool clockwise) {
    tab.view_rotation = static_cast<std::uint8_t>((tab.view_rotation + (clockwise ? 1 : 3)) % 4);
    keep_current_page_in_view(tab);
}

void reset_view_rotation(tabs::Tab& tab) {
    tab.view_rotation = 0;
    keep_current_page_in_view(tab);
}

std::uint8_t effective_page_tone(const App& app) {
    if (app.mode != AppMode::Read || !app.preferences.night) {
        return render_worker::no_page_tone;
    }
    return static_cast<std::uint8_t>(app.preferences.night_tone);
}

void apply_page_tone(App& app) {
    tabs::Tab& tab = *app.active_tab;
    const std::uint8_t tone = effective_page_tone(app);
    if (tab.textures.page_tone != tone) {
        textures::texture_cache_set_page_tone(tab.textures, tone);
    }
}

} // namespace quorvane::app::app
