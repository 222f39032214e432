// The file chooser of a dialog program (zenity, else kdialog), for desktops
// where no portal answers. The program is started with an argument vector,
// never through a shell: titles, names and filters are data, whatever they
// hold. It blocks the caller until the user closes the dialog.
#pragma once

#include "app/src/app/file_dialogs/file_dialog_host.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::app::file_dialogs {

enum class DialogProgram : std::uint8_t { Zenity, Kdialog };

// The full argument vector (program name first) that shows `request`.
std::vector<std::string> fallback_argv(DialogProgram program, const DialogRequest& request);

// The paths a dialog program printed: one per line for several files, the
// whole output (less its final line break) otherwise; only absolute paths.
std::vector<std::filesystem::path> parse_fallback_output(const DialogRequest& request, const std::string& output);

// What a dialog program did: started or not; its exit status and output.
struct ProgramRun {
    bool started = false;
    int exit_status = -1;
    std::string output{};
};

// Runs `argv` (no shell), its standard output captured, input and errors
// to /dev/null, and waits for it.
ProgramRun run_program(const std::vector<std::string>& argv);

// Shows `request` with the first dialog program that runs: the chosen paths
// (none when cancelled); none at all when no program could show it.
std::optional<std::vector<std::filesystem::path>> run_fallback_dialog(const DialogRequest& request);

} // namespace quorvane::app::app::file_dialogs
