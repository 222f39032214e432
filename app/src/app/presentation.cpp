#include "app/src/app/presentation.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/ui/context.hpp"

namespace quorvane::app::app {

namespace {

void note_presentation_start(ui::Context& ctx) {
    ctx.memory().insert_temp(presentation_started_id(), ctx.input().time);
}

void forget_presentation_start(ui::Context& ctx) {
    ctx.memory().remove_temp<double>(presentation_started_id());
}

void end_reading_mode(App& app, ui::Context& ctx) {
    app.presentation_active = false;
    app.reading_mode = false;
    app.presentation_pending = false;
    forget_presentation_start(ctx);
}

} // namespace

ui::Id presentation_started_id() {
    return ui::Id::of("presentation-started");
}

std::optional<double> presentation_started_at(const ui::Context& ctx) {
    if (const double* at = ctx.memory().get_temp<double>(presentation_started_id())) {
        return *at;
    }
    return std::nullopt;
}

void toggle_full_screen(App& app, ui::Context& ctx) {
    const bool in_full_screen = app.presentation_active && !app.reading_mode;
    app.reading_mode = false;
    app.presentation_pending = false;
    app.presentation_active = !in_full_screen;
    ctx.send_viewport_cmd(ui::ViewportCommand::fullscreen(!in_full_screen));
    if (in_full_screen) {
        forget_presentation_start(ctx);
    } else {
        note_presentation_start(ctx);
    }
}

void toggle_reading_mode(App& app, ui::Context& ctx) {
    if (app.reading_mode) {
        end_reading_mode(app, ctx);
        return;
    }
    if (!app.active_tab->document) {
        return;
    }
    if (app.presentation_active) {
        ctx.send_viewport_cmd(ui::ViewportCommand::fullscreen(false));
    }
    app.presentation_active = true;
    app.reading_mode = true;
    app.presentation_pending = false;
    note_presentation_start(ctx);
}

void leave_presentation(App& app, ui::Context& ctx) {
    const bool reading = app.reading_mode;
    app.presentation_active = false;
    app.reading_mode = false;
    app.presentation_pending = false;
    if (!reading) {
        ctx.send_viewport_cmd(ui::ViewportCommand::fullscreen(false));
    }
    forget_presentation_start(ctx);
}

void end_reading_mode_without_document(App& app, ui::Context& ctx) {
    if (app.reading_mode && !app.active_tab->document) {
        end_reading_mode(app, ctx);
    }
}

} // namespace quorvane::app::app
