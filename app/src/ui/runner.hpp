// The window's event loop: an SDL2 window (X11 or Wayland) with an OpenGL 3
// context, the application's frames, its save points and its close.
//
// The loop sleeps until input arrives or a repaint falls due (requested by a
// pass, or by any thread through a RepaintHandle, which wakes the loop with an
// SDL user event); nothing runs between frames. A frame runs one or two
// passes (see Context), draws the last one and applies the platform output:
// cursor, clipboard, web addresses, input method area and window commands.
// The close button and SIGTERM (the system's request that the program end)
// set the frame's close request; unless a pass cancels it, the loop ends
// after that frame. The application saves every auto-save interval and at
// exit, then its on_exit runs.
#pragma once

#include "app/src/ui/app.hpp"
#include "app/src/ui/gfx/backend.hpp"
#include "app/src/ui/storage.hpp"
#include "app/src/ui/textures.hpp"
#include "app/src/ui/types.hpp"

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quorvane::app::ui {

struct NativeOptions {
    std::string title = "Quorvane";
    std::string app_id = "Quorvane"; // the window class
    Vec2 inner_size{1200.0f, 850.0f};
    Vec2 min_inner_size{720.0f, 480.0f};
    std::optional<ColorImage> icon{};
    std::unique_ptr<Storage> storage{};
    // The back-end asked for; QUORVANE_GRAPHICS_BACKEND (else "auto") when absent.
    std::optional<gfx::BackendRequest> graphics{};
    bool vsync = true;
};

struct RunError {
    // "EventLoopError: …" when there is no display to open a window on (no
    // other back-end would do better); the back-end's failure otherwise.
    std::string text{};
    bool before_first_frame = true;
    [[nodiscard]] bool is_event_loop_error() const { return text.starts_with("EventLoopError"); }
};

using AppCreator = std::function<std::unique_ptr<App>(CreationContext&)>;

std::expected<void, RunError> run_native(NativeOptions options, const AppCreator& create);

} // namespace quorvane::app::ui
