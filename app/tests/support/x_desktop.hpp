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
#include <thread>

namespace quorvane::testing {

struct XDesktop {
    std::optional<Xvfb> xvfb{};
    std::string display{};
    std::filesystem::path screen_dump{};
    // Declared last, so it ends before the display it runs on.
    std::unique_ptr<Child> window_manager{};

    // False when the X server did not start.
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
        window_manager = std::make_unique<Child>(
            std::vector<std::string>{"openbox", "--sm-disable"}, std::vector<std::string>{"DISPLAY=" + display},
            folder / "openbox.log");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return true;
    }
};

} // namespace quorvane::testing
