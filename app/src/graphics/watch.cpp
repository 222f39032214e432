#include "app/src/graphics/watch.hpp"

#include "app/src/ui/context.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/thread.hpp"

#include <stdexcept>
#include <thread>

namespace quorvane::app::graphics {

namespace {

auto watch_log() {
    return core::support::logger("quorvane_app::graphics::watch");
}

} // namespace

void record_device_loss(GraphicsWatch& watch, std::string text) {
    const std::lock_guard guard(watch.loss_reason_mutex);
    if (watch.loss_reason) {
        return;
    }
    watch_log()->error("périphérique graphique perdu : {}", text);
    watch.loss_reason = std::move(text);
}

std::optional<std::string> device_loss_reason(const GraphicsWatch& watch) {
    const std::lock_guard guard(watch.loss_reason_mutex);
    return watch.loss_reason;
}

bool is_device_lost_text(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower.find("device is lost") != std::string::npos ||
           lower.find("device lost") != std::string::npos ||
           lower.find("devicelost") != std::string::npos;
}

void on_graphics_error(GraphicsWatch& watch, const ui::RepaintHandle& repaint, std::string text) {
    if (!device_loss_reason(watch) && !is_device_lost_text(text)) {
        watch_log()->error("{}", text);
        // A programming fault: the crash hook reports it.
        throw std::logic_error(text);
    }
    record_device_loss(watch, std::move(text));
    repaint.request_repaint();
}

void on_device_lost(
    GraphicsWatch& watch,
    const ui::RepaintHandle& repaint,
    bool destroyed,
    std::string_view message) {
    if (destroyed) {
        return;
    }
    record_device_loss(watch, "Unknown : " + std::string(message));
    repaint.request_repaint();
}

void register_first_frame_watch(ui::Context& ctx, std::shared_ptr<GraphicsWatch> watch) {
    ctx.on_begin_pass("veille du moteur graphique", [watch](ui::Context& c) {
        // The pass of the second frame begins once the first has been drawn;
        // ask for that frame, since an idle window draws no other.
        if (c.frame_nr() < 1) {
            c.request_repaint();
            return;
        }
        if (watch->first_frame_seen.exchange(true)) {
            return;
        }
        std::function<void(std::optional<GraphicsBackend>)> action;
        {
            const std::lock_guard guard(watch->first_frame_action_mutex);
            action = std::exchange(watch->first_frame_action, nullptr);
        }
        std::optional<GraphicsBackend> adapter;
        {
            const std::lock_guard guard(watch->adapter_mutex);
            if (watch->adapter) {
                adapter = watch->adapter->first;
            }
        }
        if (action) {
            action(adapter);
        }
    });
}

void start_simulated_device_loss(std::shared_ptr<GraphicsWatch> watch, ui::RepaintHandle repaint) {
    auto thread = core::support::spawn_named("perte simulée", [watch, repaint] {
        // sleep_until resumes after an interruption for the time left.
        std::this_thread::sleep_until(
            std::chrono::steady_clock::now() + std::chrono::milliseconds(300));
        record_device_loss(*watch, "perte simulée du périphérique (Device lost)");
        repaint.request_repaint();
    });
    if (thread) {
        thread->detach();
    }
}

} // namespace quorvane::app::graphics
