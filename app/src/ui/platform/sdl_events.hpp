// SDL's events as the toolkit's input: keys (logical and physical), typed
// and composed text, the system's copy, cut and paste requests, pointer,
// wheel, window focus, dropped files, close requests. Runner only.
#pragma once

#include "app/src/ui/input.hpp"

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>

namespace quorvane::app::ui::platform {

class SdlEventTranslator {
public:
    // `zoom` divides window coordinates into points; `clipboard` reads the
    // clipboard text for paste requests.
    explicit SdlEventTranslator(std::function<std::optional<std::string>()> clipboard)
        : clipboard_(std::move(clipboard)) {}

    // Adds what `e` means to `raw`; true when it was a close request.
    bool translate(const SDL_Event& e, Uint32 window_id, float zoom, RawInput& raw);

private:
    std::function<std::optional<std::string>()> clipboard_;
    Modifiers modifiers_{};
    bool in_drop_ = false;
};

} // namespace quorvane::app::ui::platform
