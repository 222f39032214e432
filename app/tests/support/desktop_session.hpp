// A desktop for the program's window tests: the X desktop of x_desktop.hpp
// (its screen dumped to a file, read back as a screenshot, and a window
// manager), and the program started on it in French with a data folder and
// a runtime folder of the test's own. Header-only.
#pragma once

#include "app/tests/support/child_process.hpp"
#include "app/tests/support/x_desktop.hpp"
#include "app/tests/support/x_window.hpp"
#include "app/tests/support/xvfb.hpp"
#include "app/tests/support/xvfb_screen.hpp"

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quorvane::testing {

class DesktopSession {
public:
    // Folders under `folder`: run (the runtime folder), fb (the screen
    // dump), data (the data folder).
    explicit DesktopSession(std::filesystem::path folder) : folder_(std::move(folder)) {
        if (desktop_.start(folder_)) {
            display_ = desktop_.display;
        }
    }
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;
    // The program (when started) is asked to end first, then the desktop goes.
    ~DesktopSession() {
        if (program_) {
            kill(program_->pid(), SIGTERM);
            (void)program_->wait_for(std::chrono::seconds(20));
        }
        program_.reset();
    }

    [[nodiscard]] bool ready() const { return !display_.empty(); }
    [[nodiscard]] const std::string& display() const { return display_; }

    // Starts the program (the executable `program`) on `files`, its output
    // into `log`.
    Child& start_program(
        const std::string& program, const std::vector<std::string>& files, const std::filesystem::path& log) {
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), files.begin(), files.end());
        program_ = std::make_unique<Child>(
            argv,
            std::vector<std::string>{
                "DISPLAY=" + display_,
                "LIBGL_ALWAYS_SOFTWARE=1",
                "SPDLOG_LEVEL=info",
                "QUORVANE_LANG=fr",
                "XDG_DATA_HOME=" + (folder_ / "data").string(),
                "XDG_RUNTIME_DIR=" + (folder_ / "run").string()},
            log);
        return *program_;
    }
    [[nodiscard]] Child* program() const { return program_.get(); }

    // The output of an X command run on this desktop.
    [[nodiscard]] std::string x(const std::string& command) const { return XWindow(display_).run(command); }

    [[nodiscard]] std::optional<ScreenImage> screen() const { return read_xvfb_screen(desktop_.screen_dump); }

    // The screen once it has stopped changing (see settled_screen).
    [[nodiscard]] std::optional<ScreenImage> settled_screen() const {
        return program_ ? quorvane::testing::settled_screen(*program_, desktop_.screen_dump) : screen();
    }

    // The screen once it differs from `before` and has settled (see
    // changed_screen); none when it did not change or no program runs.
    [[nodiscard]] std::optional<ScreenImage> screen_after_change(const ScreenImage& before) const {
        return program_ ? changed_screen(*program_, desktop_.screen_dump, before) : std::nullopt;
    }

private:
    std::filesystem::path folder_;
    XDesktop desktop_;
    std::string display_;
    // Declared last, so the program ends before its desktop.
    std::unique_ptr<Child> program_;
};

} // namespace quorvane::testing
