// Keeping the graphics memory file up to date: the back-end that showed the
// first frame under the automatic choice is retained for the next start,
// written on a thread named "réglage du moteur graphique"; the last pending
// (choice, retained) pair is written again at exit.
#pragma once

#include "app/src/graphics/watch.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace quorvane::app::graphics {

// Thread bodies: write the file, log "moteur graphique non mémorisé : {}" on failure.
void store_graphics_choice(GraphicsChoice choice, std::filesystem::path path);
void store_retained_backend(GraphicsChoice choice, std::filesystem::path path);

// Starts one of the bodies above on the thread "réglage du moteur graphique".
void start_graphics_store(
    void (*body)(GraphicsChoice, std::filesystem::path),
    GraphicsChoice choice,
    std::filesystem::path path);

// The first-frame action: retains the back-end that worked under the
// automatic choice, and starts the simulated loss when asked for.
std::function<void(std::optional<GraphicsBackend>)> confirm_graphics_backend(
    const GraphicsStartup& startup,
    std::shared_ptr<GraphicsWatch> watch,
    ui::RepaintHandle repaint);

// At exit: the pending store, written on the calling thread.
void write_pending_graphics_store(
    const GraphicsWatch& watch, const std::optional<std::filesystem::path>& memory_path);

} // namespace quorvane::app::graphics
