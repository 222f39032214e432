#include "app/src/ui/platform/message_box.hpp"

#include <SDL.h>

#include <string>

namespace quorvane::app::ui::platform {

bool show_error_message_box(std::string_view title, std::string_view message) {
    const std::string t(title);
    const std::string m(message);
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, t.c_str(), m.c_str(), nullptr) == 0;
}

} // namespace quorvane::app::ui::platform
