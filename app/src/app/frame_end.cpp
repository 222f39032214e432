#include "app/src/app/frame_end.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/startup_probe.hpp"
#include "app/src/ui/context.hpp"

#include <filesystem>

namespace quorvane::app::app {

namespace {

std::optional<std::uint64_t> page_target_page(const tabs::Tab& tab) {
    if (!tab.page_target) {
        return std::nullopt;
    }
    return tab.page_target->page;
}

// The document's file name: its own path's, else the tab's.
std::string document_file_name(const tabs::Tab& tab) {
    const std::optional<std::string> path =
        tab.document && tab.document->file_path ? tab.document->file_path : tab.path;
    if (!path) {
        return {};
    }
    const std::filesystem::path p(*path);
    return p.filename().empty() ? *path : p.filename().string();
}

void hand_render_requests(App& app) {
    tabs::Tab& active = *app.active_tab;
    if (!active.textures.previous.drawn.empty() || !active.textures.current.drawn.empty()) {
        document_shown_flag().store(true);
    }
    textures::texture_cache_end_frame(active.textures);
}

} // namespace

FrameSample sample_frame(const App& app) {
    return FrameSample{.page_target = page_target_page(*app.active_tab)};
}

std::string window_title_of(const App& app) {
    const tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return "Quorvane";
    }
    const bool modified = tab.document->modified || tab.annotations_unsaved;
    return (modified ? "• " : "") + document_file_name(tab) + " — Quorvane";
}

void update_window_title(App& app, ui::Context& ctx) {
    std::string title = window_title_of(app);
    if (title != app.window_title) {
        ctx.send_viewport_cmd(ui::ViewportCommand::title(title));
        app.window_title = std::move(title);
    }
}

void restart_toasts_after_long_frame(App& app, ui::Context& ctx) {
    if (std::chrono::steady_clock::now() - app.frame_started_at < std::chrono::seconds(1)) {
        return;
    }
    for (Toast& toast : app.toasts.shown) {
        toast.deadline.reset();
    }
    ctx.request_repaint();
}

void end_frame(App& app, ui::Context& ctx, ui::WindowFrame& /*frame*/, const FrameSample& sample) {
    hand_render_requests(app);
    update_window_title(app, ctx);
    if (page_target_page(*app.active_tab) != sample.page_target) {
        ctx.request_repaint();
    }
    restart_toasts_after_long_frame(app, ctx);
}

} // namespace quorvane::app::app
