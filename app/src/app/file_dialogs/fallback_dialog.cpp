#include "app/src/app/file_dialogs/fallback_dialog.hpp"

#include "core/src/support/logging.hpp"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorvane::app::app::file_dialogs {

namespace fs = std::filesystem;

namespace {

// Where the chooser starts: the folder with the suggested name, the folder
// alone (a trailing separator makes it the folder to show), or the name.
std::optional<std::string> start_location(const DialogRequest& request) {
    if (request.folder) {
        std::string start = request.folder->string();
        if (start.empty() || start.back() != '/') {
            start += '/';
        }
        if (request.name) {
            start += *request.name;
        }
        return start;
    }
    return request.name;
}

std::string patterns(const FileFilter& filter) {
    std::string out;
    for (const std::string& extension : filter.extensions) {
        if (!out.empty()) {
            out += ' ';
        }
        out += "*." + extension;
    }
    return out;
}

std::vector<std::string> zenity_argv(const DialogRequest& request) {
    std::vector<std::string> argv{"zenity", "--file-selection", "--title=" + request.title};
    switch (request.kind) {
    case DialogKind::Several:
        argv.emplace_back("--multiple");
        argv.emplace_back("--separator=\n");
        break;
    case DialogKind::Folder:
        argv.emplace_back("--directory");
        break;
    case DialogKind::Save:
        argv.emplace_back("--save");
        argv.emplace_back("--confirm-overwrite");
        break;
    case DialogKind::One:
        break;
    }
    if (auto start = start_location(request)) {
        argv.push_back("--filename=" + *start);
    }
    for (const FileFilter& filter : request.filters) {
        argv.push_back("--file-filter=" + filter.name + " | " + patterns(filter));
    }
    return argv;
}

std::vector<std::string> kdialog_argv(const DialogRequest& request) {
    std::vector<std::string> argv{"kdialog", "--title", request.title};
    if (request.parent && request.parent->starts_with("x11:")) {
        argv.emplace_back("--attach");
        argv.push_back(request.parent->substr(4));
    }
    switch (request.kind) {
    case DialogKind::One:
        argv.emplace_back("--getopenfilename");
        break;
    case DialogKind::Several:
        argv.emplace_back("--getopenfilename");
        argv.emplace_back("--multiple");
        argv.emplace_back("--separate-output");
        break;
    case DialogKind::Folder:
        argv.emplace_back("--getexistingdirectory");
        break;
    case DialogKind::Save:
        argv.emplace_back("--getsavefilename");
        break;
    }
    argv.push_back(start_location(request).value_or(std::string()));
    if (!request.filters.empty() && request.kind != DialogKind::Folder) {
        std::string filters;
        for (const FileFilter& filter : request.filters) {
            if (!filters.empty()) {
                filters += '\n';
            }
            filters += filter.name + " (" + patterns(filter) + ")";
        }
        argv.push_back(std::move(filters));
    }
    return argv;
}

} // namespace

std::vector<std::string> fallback_argv(DialogProgram program, const DialogRequest& request) {
    return program == DialogProgram::Zenity ? zenity_argv(request) : kdialog_argv(request);
}

std::vector<fs::path> parse_fallback_output(const DialogRequest& request, const std::string& output) {
    std::vector<fs::path> paths;
    const auto keep = [&](std::string line) {
        if (!line.empty() && line.front() == '/') {
            paths.emplace_back(std::move(line));
        }
    };
    std::string text = output;
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    if (request.kind != DialogKind::Several) {
        keep(std::move(text));
        return paths;
    }
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t end = text.find('\n', begin);
        keep(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) {
            break;
        }
        begin = end + 1;
    }
    return paths;
}

ProgramRun run_program(const std::vector<std::string>& argv) {
    ProgramRun run;
    int pipe_fds[2];
    if (argv.empty() || ::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> owned = argv;
    std::vector<char*> args;
    for (std::string& arg : owned) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);
    pid_t child = 0;
    const int status = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    if (status != 0) {
        ::close(pipe_fds[0]);
        return run;
    }
    run.started = true;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
        if (got > 0) {
            run.output.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipe_fds[0]);
    int wait_status = 0;
    while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
    }
    run.exit_status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return run;
}

std::optional<std::vector<fs::path>> run_fallback_dialog(const DialogRequest& request) {
    for (DialogProgram program : {DialogProgram::Zenity, DialogProgram::Kdialog}) {
        const std::vector<std::string> argv = fallback_argv(program, request);
        const ProgramRun run = run_program(argv);
        if (!run.started) {
            continue;
        }
        // 0 chosen, 1 cancelled; anything else is a program that could not
        // show its dialog (no display, say): the next one is tried.
        if (run.exit_status == 0) {
            return parse_fallback_output(request, run.output);
        }
        if (run.exit_status == 1) {
            return std::vector<fs::path>{};
        }
        core::support::logger("quorvane_app::app")
            ->info("sélecteur de fichiers {} en échec : code {}", argv.front(), run.exit_status);
    }
    return std::nullopt;
}

} // namespace quorvane::app::app::file_dialogs
