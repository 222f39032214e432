// The program's first window: one page image (or a message) in an SDL2 +
// OpenGL 3 window drawn with Dear ImGui, until the user or the system closes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::ui {

struct PageImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba{}; // width × height × 4, straight alpha
};

struct BootstrapContent {
    std::string title{};
    std::optional<PageImage> page{};
    std::string message{}; // shown above the page, or alone when there is none
};

// Runs the window until it is closed (window close button or SIGTERM).
// Returns the process exit code: 0 after a normal close, 1 when no window
// could be made (the reason is logged).
int run_bootstrap_window(const BootstrapContent& content);

} // namespace quorvane::app::ui
