#include "app/src/app/frame_end.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/startup_probe.hpp"
#include "app/src/app/stored_writes.hpp"
#include "app/src/dialogs/blocking_dialogs.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/edit/focus_ring.hpp"
#include "app/src/ui/app.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/painter.hpp"
#include "app/src/ui/stock/text_edit.hpp"

#include <cmath>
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

bool usable_rect(const ui::Rect& rect) {
    return rect.width() > 0.0f && rect.height() > 0.0f && std::isfinite(rect.min.x) &&
           std::isfinite(rect.min.y) && std::isfinite(rect.max.x) && std::isfinite(rect.max.y);
}

} // namespace

void paint_fallback_focus_ring(ui::Context& ctx) {
    const std::optional<ui::Id> focused = ctx.focus().focused();
    if (!focused || edit::own_focus_ring_painted(ctx, *focused)) {
        return;
    }
    const bool text_field = ui::stock::load_text_edit_state(ctx, *focused).has_value();
    if (!text_field && !edit::keyboard_focus_visible(ctx)) {
        return;
    }
    const ui::WidgetRect* widget = nullptr;
    for (const bool previous : {false, true}) {
        const ui::WidgetRect* found = ctx.widget_rects(previous).get(*focused);
        if (found != nullptr && usable_rect(found->rect)) {
            widget = found;
            break;
        }
    }
    if (widget == nullptr) {
        return;
    }
    const ui::Color32 color = ctx.theme() == ui::Theme::Dark ? ui::Color32::rgb(0x7a, 0xa2, 0xff)
                                                             : ui::Color32::rgb(0x2f, 0x5f, 0xd0);
    ctx.layer_painter(widget->layer)
        .with_clip_rect(ctx.screen_rect())
        .rect_stroke(widget->rect, ui::CornerRadius::same(6.0f), ui::Stroke{2.0f, color}, ui::StrokeKind::Outside);
}

FrameSample sample_frame(const App& app) {
    return FrameSample{.page_target = page_target_page(*app.active_tab)};
}

std::string window_title_of(const App& app) {
    const tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return "Quorvane";
    }
    const bool modified = document_actions::tab_has_unsaved_changes(tab);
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

void end_frame(App& app, ui::Context& ctx, ui::WindowFrame& frame, const FrameSample& sample) {
    dialogs::show_blocking_dialogs(app, ctx);
    write_changed_stored_values(app, frame.storage);
    hand_render_requests(app);
    update_window_title(app, ctx);
    if (page_target_page(*app.active_tab) != sample.page_target) {
        ctx.request_repaint();
    }
    restart_toasts_after_long_frame(app, ctx);
    paint_fallback_focus_ring(ctx);
}

} // namespace quorvane::app::app
