#include "app/src/graphics/graphics_memory_store.hpp"

#include "core/src/support/logging.hpp"
#include "core/src/support/thread.hpp"

#include <algorithm>

namespace quorvane::app::graphics {

namespace fs = std::filesystem;

void store_graphics_choice(GraphicsChoice choice, fs::path path) {
    if (auto written = write_graphics_memory(choice, path); !written) {
        core::support::logger("quorvane_app::app::graphics")
            ->warn("moteur graphique non mémorisé : {}", written.error());
    }
}

void store_retained_backend(GraphicsChoice choice, fs::path path) {
    if (auto written = write_graphics_memory(choice, path); !written) {
        core::support::logger("quorvane_app::graphics")
            ->warn("moteur graphique non mémorisé : {}", written.error());
    }
}

void start_graphics_store(
    void (*body)(GraphicsChoice, fs::path), GraphicsChoice choice, fs::path path) {
    auto thread = core::support::spawn_named(
        "réglage du moteur graphique",
        [body, choice, path = std::move(path)] { body(choice, path); });
    if (thread) {
        thread->detach();
    }
}

std::function<void(std::optional<GraphicsBackend>)> confirm_graphics_backend(
    const GraphicsStartup& startup,
    std::shared_ptr<GraphicsWatch> watch,
    ui::RepaintHandle repaint) {
    return [backend = startup.state.backend,
            choice = startup.memory,
            override_backend = startup.override_backend,
            memory_path = startup.memory_path,
            lose = std::find(
                       startup.simulation.lose_on.begin(),
                       startup.simulation.lose_on.end(),
                       startup.state.backend) != startup.simulation.lose_on.end(),
            watch,
            repaint](std::optional<GraphicsBackend> /*adapter*/) {
        if (!override_backend && choice.choice == GraphicsBackend::Auto) {
            const bool keep_none = backend == GraphicsBackend::Auto;
            const bool unchanged = keep_none
                                       ? !choice.retained.has_value()
                                       : choice.retained.value_or(GraphicsBackend::Auto) == backend;
            if (!unchanged) {
                core::support::logger("quorvane_app::graphics")
                    ->info("moteur graphique retenu : {}", ui::gfx::backend_word(backend));
                GraphicsChoice pending;
                if (!keep_none) {
                    pending.retained.emplace(backend);
                }
                {
                    const std::lock_guard guard(watch->pending_store_mutex);
                    watch->pending_store = pending;
                }
                if (memory_path) {
                    start_graphics_store(&store_retained_backend, pending, *memory_path);
                }
            }
        }
        if (lose) {
            start_simulated_device_loss(watch, repaint);
        }
    };
}

void write_pending_graphics_store(
    const GraphicsWatch& watch, const std::optional<fs::path>& memory_path) {
    std::optional<GraphicsChoice> pending;
    {
        const std::lock_guard guard(watch.pending_store_mutex);
        pending = watch.pending_store;
    }
    if (!pending || !memory_path) {
        return;
    }
    if (auto written = write_graphics_memory(*pending, *memory_path); !written) {
        core::support::logger("quorvane")
            ->warn("moteur graphique non mémorisé : {}", written.error());
    }
}

} // namespace quorvane::app::graphics
