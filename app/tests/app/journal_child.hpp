// The session journal belongs to the process: a test of journal lines sets
// it up in a child process, runs its actions there on a fresh App and
// reports back through the child's exit status.
#pragma once

#include "app/src/app/app_state.hpp"
#include "app/src/diagnostics/session_diagnostics.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace quorvane::testing {

// Runs `act` in a child with the journal set up in a temporary folder, then
// `check` with the actions the journal recorded; true when the check passed.
inline bool journal_check_passes(
    const std::function<void(app::app::App&, app::ui::Context&)>& act,
    const std::function<bool(const app::app::App&, const std::vector<std::string>&)>& check) {
    TempFolder folder("journal-child");
    const pid_t pid = fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        app::diagnostics::init_logging(folder.path(), app::i18n::UiLanguage::French);
        MemoryStorage storage;
        app::app::App app = app::app::build_app_state(app::app::AppStart{}, &storage);
        app::ui::Context ctx;
        act(app, ctx);
        const app::diagnostics::DiagnosticsState* state = app::diagnostics::diagnostics_state();
        if (state == nullptr) {
            _exit(2);
        }
        const std::lock_guard guard(state->recent_actions_mutex);
        const std::vector<std::string> lines(state->recent_actions.begin(), state->recent_actions.end());
        _exit(check(app, lines) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace quorvane::testing
