#include "app/src/app/frame_start.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/diagnostics/session_journal.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/ui/app.hpp"
#include "app/src/ui/context.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>

namespace quorvane::app::app {

namespace {

constexpr float narrow_width = 1280.0f;
constexpr double idle_after_seconds = 5.0;

// What the idle cursor rule remembers from pass to pass, in the toolkit's
// temporary memory.
struct IdleRecord {
    double last_activity = 0.0;
    std::optional<ui::Id> focused{};
    bool blinking_switched_off = false;
};

const ui::Id idle_record_id = ui::Id::of("frame-idle-cursor");

bool passive_event(const ui::Event& event) {
    return event.kind == ui::Event::Kind::PointerMoved || event.kind == ui::Event::Kind::PointerGone;
}

void set_blinking(ui::Context& ctx, bool blink) {
    for (const ui::Theme theme : {ui::Theme::Dark, ui::Theme::Light}) {
        ui::Style style = ctx.style_of(theme);
        style.visuals.text_cursor.blink = blink;
        ctx.set_style_of(theme, std::move(style));
    }
}

} // namespace

void start_pass(App& app, ui::Context& ctx) {
    if (ctx.pass_index() == 0) {
        app.frame_started_at = std::chrono::steady_clock::now();
        tabs::Tab& tab = *app.active_tab;
        tab.change_counter_at_frame_start = tab.document ? tab.document->edit_counter : 0;
    }
    app.narrow_window = ctx.input().screen_rect.width() < narrow_width;
}

void setup_ui_fonts(App& /*app*/, ui::Context& ctx) {
    ui::FontDefinitions definitions = ui::FontDefinitions::builtin();
    std::vector<std::string> semibold{"Inter-SemiBold"};
    if (const auto* proportional = definitions.faces_of(ui::FontFamily::proportional())) {
        for (const std::string& face : *proportional) {
            if (face != "Inter-Regular") {
                semibold.push_back(face);
            }
        }
    }
    definitions.families.emplace_back(ui::FontFamily::named("semibold"), std::move(semibold));
    ctx.set_fonts(std::move(definitions));
}

bool interface_fonts_ready(App& app, ui::Context& ctx) {
    if (app.fonts_ready) {
        return true;
    }
    if (ctx.font_definitions().has_family(ui::FontFamily::named("semibold"))) {
        app.fonts_ready = true;
        return true;
    }
    setup_ui_fonts(app, ctx);
    ctx.request_repaint();
    return false;
}

void attach_repaint_notifier(App& app, ui::Context& ctx) {
    bool attached = false;
    {
        const std::lock_guard guard(app.repaint_handle.slot->mutex);
        attached = app.repaint_handle.slot->context.has_value();
    }
    if (!attached) {
        jobs::attach_repaint_context(app.repaint_handle, ctx.repaint_handle());
    }
}

void keep_idle_cursor(ui::Context& ctx) {
    const ui::InputState& input = ctx.input();
    IdleRecord record = ctx.memory().get_temp_or_insert(
        idle_record_id, IdleRecord{.last_activity = input.time, .focused = ctx.focus().focused()});
    const bool active = std::any_of(input.events.begin(), input.events.end(), [](const ui::Event& e) {
        return !passive_event(e);
    });
    const std::optional<ui::Id> focused = ctx.focus().focused();
    if (active || focused != record.focused) {
        record.last_activity = input.time;
    }
    record.focused = focused;
    if (input.time - record.last_activity >= idle_after_seconds) {
        if (ctx.style().visuals.text_cursor.blink) {
            set_blinking(ctx, false);
            record.blinking_switched_off = true;
        }
    } else if (std::exchange(record.blinking_switched_off, false) &&
               !ctx.style().visuals.text_cursor.blink) {
        set_blinking(ctx, true);
    }
    ctx.memory().get_temp_or_insert(idle_record_id, IdleRecord{}) = record;
}

void show_startup_notices(App& app, ui::Context& ctx) {
    if (!app.startup_report_notice) {
        return;
    }
    if (auto report = diagnostics::take_session_report(*app.startup_report_notice, ctx.repaint_handle())) {
        core::support::logger("quorvane_app::app")
            ->info("rapport de la session précédente affiché : {}", report->path.string());
        app.previous_report = std::move(report);
    }
}

void replay_pending_save(App& app, ui::Context& /*ctx*/) {
    document_actions::replay_pending_save(app);
}

void attach_dialog_parent(App& app, const ui::WindowFrame& frame) {
    if (frame.native_handle.empty()) {
        app.file_dialog_host.window_handle.reset();
    } else {
        app.file_dialog_host.window_handle = frame.native_handle;
    }
}

void hand_over_clipboard_text(App& app, ui::Context& ctx) {
    if (auto text = std::exchange(app.pending_clipboard_text, std::nullopt)) {
        ctx.copy_text(std::move(*text));
    }
}

} // namespace quorvane::app::app
