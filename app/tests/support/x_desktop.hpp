// An X desktop for end-to-end tests: an Xvfb display that keeps its screen
// in <folder>/fb, a window manager (openbox) on it, and <folder>/run made
// ready as a private runtime folder. Header-only.
#pragma once

#include "app/tests/support/child_process.hpp"
#include "app/tests/support/xvfb.hpp"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::testing {

// Whether a window manager runs on `display`: an EWMH manager names its
// check window on the root window once it manages windows.
inline bool window_manager_ready(const std::string& display) {
    return run_capture("DISPLAY=" + display + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
               .find("window id #") != std::string::npos;
}

// Openbox started on `display` (its output in `log`), once it manages
// windows: a window mapped before that is never maximized, framed or given
// the focus by it. Empty when it ended or did not get ready within 60 s.
inline std::unique_ptr<Child> start_window_manager(const std::string& display, const std::filesystem::path& log) {
    auto manager = std::make_unique<Child>(
        std::vector<std::string>{"openbox", "--sm-disable"}, std::vector<std::string>{"DISPLAY=" + display}, log);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!window_manager_ready(display)) {
        if (std::chrono::steady_clock::now() >= end || manager->wait_for(std::chrono::milliseconds(50)).has_value()) {
            return nullptr;
        }
    }
    return manager;
}

struct XDesktop {
    std::optional<Xvfb> xvfb{};
    std::string display{};
    std::filesystem::path screen_dump{};
    // Declared last, so it ends before the display it runs on.
    std::unique_ptr<Child> window_manager{};

    // False when the X server or its window manager did not start.
    [[nodiscard]] bool start(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder / "run");
        std::filesystem::create_directories(folder / "fb");
        std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all);
        xvfb.emplace(std::vector<std::string>{"-fbdir", (folder / "fb").string()});
        if (!xvfb->display()) {
            return false;
        }
        display = *xvfb->display();
        screen_dump = folder / "fb" / "Xvfb_screen0";
        window_manager = start_window_manager(display, folder / "openbox.log");
        return window_manager != nullptr;
    }
};

} // namespace quorvane::testing
