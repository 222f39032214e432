#include "app/src/app/system_viewer.hpp"

#include "core/src/support/thread.hpp"

#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace quorvane::app::app {

std::expected<void, std::string> open_with_system_viewer(const std::filesystem::path& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {0, 1, 2}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    std::string program = "xdg-open";
    std::string target = path.string();
    std::vector<char*> argv{program.data(), target.data(), nullptr};
    pid_t child = 0;
    const int status = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0) {
        return std::unexpected(std::string(std::strerror(status)));
    }
    // The opener ends quickly; waiting for it keeps no finished process behind.
    auto waiter = core::support::spawn_named("xdg-open", [child] {
        int ignored = 0;
        waitpid(child, &ignored, 0);
    });
    if (waiter) {
        waiter->detach();
    } else {
        int ignored = 0;
        waitpid(child, &ignored, WNOHANG);
    }
    return {};
}

} // namespace quorvane::app::app
