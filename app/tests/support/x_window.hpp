// The program's window on an X display, for end-to-end tests: commands run
// with that display, the id of the Quorvane window, its title, and waiting
// for a condition while the program runs. Header-only.
#pragma once

#include "app/tests/support/child_process.hpp"
#include "app/tests/support/xvfb_screen.hpp"

#include <signal.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>

namespace quorvane::testing {

class XWindow {
public:
    explicit XWindow(std::string display) : display_(std::move(display)) {}

    // The output of `command` run with this display (errors dropped).
    [[nodiscard]] std::string run(const std::string& command) const {
        return run_capture("DISPLAY=" + display_ + " " + command + " 2>/dev/null");
    }

    // The id of the program's top-level window, empty while there is none.
    [[nodiscard]] std::string quorvane_window_id() const {
        const std::string tree = run("xwininfo -root -tree");
        const std::regex line(R"((0x[0-9a-f]+) .*\("Quorvane" "Quorvane"\))");
        std::smatch m;
        return std::regex_search(tree, m, line) ? m[1].str() : std::string();
    }

    // The window's title property as xprop prints it.
    [[nodiscard]] std::string title(const std::string& id) const {
        return run("LC_ALL=C.UTF-8 xprop -id " + id + " _NET_WM_NAME");
    }

    [[nodiscard]] const std::string& display() const { return display_; }

private:
    std::string display_;
};

// The first program that driving a window under Xvfb with a window manager
// needs and this machine lacks, or none.
inline std::optional<std::string> missing_window_tool() {
    for (const char* tool : {"Xvfb", "xwininfo", "xprop", "openbox", "xdotool", "wmctrl"}) {
        if (!have_program(tool)) {
            return tool;
        }
    }
    return std::nullopt;
}

// Looks at `done` until it holds, at most `limit`, while `program` runs;
// once the program has ended, `done` is asked one last time.
inline bool wait_while_running(
    Child& program,
    const std::function<bool()>& done,
    std::chrono::milliseconds limit,
    std::chrono::milliseconds step = std::chrono::milliseconds(100)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) {
            return true;
        }
        if (program.wait_for(step).has_value()) {
            return done();
        }
    }
    return false;
}

// The screen in `dump` once it has stopped changing (two looks 400 ms apart
// agree), at most 20 s, while `program` runs.
inline std::optional<ScreenImage> settled_screen(Child& program, const std::filesystem::path& dump) {
    std::optional<ScreenImage> last = read_xvfb_screen(dump);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end && !program.wait_for(std::chrono::milliseconds(400)).has_value()) {
        std::optional<ScreenImage> now = read_xvfb_screen(dump);
        if (now && last && now->rgb == last->rgb) {
            return now;
        }
        last = std::move(now);
    }
    return last;
}

// The screen in `dump` once it differs from `before` (the window has taken
// the keys sent since) and has then stopped changing, while `program` runs;
// none when it did not change within 30 s. A key that moves the focus is
// only applied by the frame that reads it: what is typed next must wait.
inline std::optional<ScreenImage>
changed_screen(Child& program, const std::filesystem::path& dump, const ScreenImage& before) {
    const bool changed = wait_while_running(program, [&] {
        const auto now = read_xvfb_screen(dump);
        return now && now->rgb != before.rgb;
    }, std::chrono::seconds(30));
    return changed ? settled_screen(program, dump) : std::nullopt;
}

// Asks the program to end as the system would (SIGTERM), waits for it at
// most 20 s, and lets it go.
inline void end_program(std::unique_ptr<Child>& program) {
    if (program) {
        kill(program->pid(), SIGTERM);
        (void)program->wait_for(std::chrono::seconds(20));
    }
    program.reset();
}

} // namespace quorvane::testing
