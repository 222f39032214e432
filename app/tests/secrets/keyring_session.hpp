// A private session bus with a real, unlocked GNOME keyring on it, for the
// keyring tests: `dbus-run-session` runs a shell that unlocks a fresh
// keyring (its files in a temporary folder) with a known test password,
// prints the bus address and then waits on its standard input. The test
// process points DBUS_SESSION_BUS_ADDRESS at that bus. Closing the pipe ends
// the session; the whole process group is killed when the object goes.
#pragma once

#include "app/tests/support/child_process.hpp"
#include "tests/support/temp_folder.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace quorvane::testing {

class KeyringSession {
public:
    KeyringSession() {
        if (!have_program("dbus-run-session") || !have_program("gnome-keyring-daemon")) {
            return;
        }
        int to_child[2];
        int from_child[2];
        if (pipe(to_child) != 0 || pipe(from_child) != 0) {
            return;
        }
        const std::string home = folder_.path().string();
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            dup2(to_child[0], 0);
            dup2(from_child[1], 1);
            close(to_child[1]);
            close(from_child[0]);
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
            setenv("KEYRING_TEST_PASSWORD", "mot-de-passe-du-test", 1);
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
            const char* script =
                "printf '%s' \"$KEYRING_TEST_PASSWORD\" | "
                "gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; "
                "echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec cat >/dev/null";
            execlp("dbus-run-session", "dbus-run-session", "--", "sh", "-c", script, nullptr);
            _exit(127);
        }
        close(to_child[0]);
        close(from_child[1]);
        stdin_ = to_child[1];
        FILE* out = fdopen(from_child[0], "r");
        char line[1024] = {};
        if (out != nullptr && std::fgets(line, sizeof line, out) != nullptr) {
            std::string address(line);
            while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) {
                address.pop_back();
            }
            if (!address.empty()) {
                address_ = address;
                setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
            }
        }
        if (out != nullptr) {
            std::fclose(out);
        }
    }
    KeyringSession(const KeyringSession&) = delete;
    KeyringSession& operator=(const KeyringSession&) = delete;
    ~KeyringSession() {
        if (stdin_ >= 0) {
            close(stdin_);
        }
        if (pid_ > 0) {
            kill(-pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    [[nodiscard]] bool ready() const { return address_.has_value(); }

private:
    TempFolder folder_{"keyring"};
    pid_t pid_ = -1;
    int stdin_ = -1;
    std::optional<std::string> address_;
};

} // namespace quorvane::testing
