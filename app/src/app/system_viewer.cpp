#include "app/src/app/system_viewer.hpp"

#include "core/src/support/thread.hpp"

#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace quorvane::app::app {

std::expected<void, std::string> open_with_system_viewer(const std::filesystem::path& path) {
    std::string program = "xdg-open";
    std::string argument = path.string();
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int status = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (status != 0) {
        return std::unexpected(std::string(std::strerror(status)));
    }
    // The opener is collected by a short-lived thread so that it leaves no
    // zombie; when no thread can be made the child is collected here.
    auto waiter = core::support::spawn_named("ouverture externe", [pid] {
        int ignored = 0;
        waitpid(pid, &ignored, 0);
    });
    if (waiter) {
        waiter->detach();
    } else {
        int ignored = 0;
        waitpid(pid, &ignored, 0);
    }
    return {};
}

} // namespace quorvane::app::app
