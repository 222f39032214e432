// An X server for end-to-end tests: Xvfb picks a free display itself and
// tells it through a pipe once it accepts clients, so parallel tests never
// collide on a display number. Header-only, for every app test suite.
#pragma once

#include <poll.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvane::testing {

// An X server of our own: Xvfb picks a free display and tells it through a
// pipe once it accepts clients.
class Xvfb {
public:
    // `extra` arguments go to the server as given ("-dpi", "192").
    explicit Xvfb(std::vector<std::string> extra = {}) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // -noreset: by default the server resets whenever its last client
            // leaves, which every short-lived probe (xwininfo, xdotool) does
            // while the program is still connecting; a program that connects
            // during such a reset can draw on a server that no longer shows it.
            std::vector<std::string> words = {
                "Xvfb", "-displayfd", fd, "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"};
            words.insert(words.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            for (auto& w : words) {
                argv.push_back(w.data());
            }
            argv.push_back(nullptr);
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        close(fds[1]);
        pollfd p{fds[0], POLLIN, 0};
        std::string number;
        while (poll(&p, 1, 20000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') {
                break;
            }
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    [[nodiscard]] const std::optional<std::string>& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::optional<std::string> display_;
};

// Makes windows opened by this process go to `display` through X11 and
// Mesa's software renderer.
inline void draw_windows_on(const std::string& display) {
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
}

} // namespace quorvane::testing
