#include "app/src/app/updates/install.hpp"

#include "app/src/i18n/unicode_text.hpp"
#include "core/src/atomic_write/atomic_write.hpp"
#include "core/src/support/logging.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace quorvane::app::app::updates {
namespace {

namespace fs = std::filesystem;
using core::update::fmt_release_version;
using core::update::parse_release_version;

bool starts_with_components(const fs::path& path, const fs::path& prefix) {
    auto p = path.begin();
    for (auto q = prefix.begin(); q != prefix.end(); ++q, ++p) {
        if (p == path.end() || *p != *q) {
            return false;
        }
    }
    return true;
}

void remove_anything(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// Keeps the current version's package in "precedente" (at most one version).
void keep_previous_package(const KeepPrevious& keep) {
    const fs::path dir = keep.to.parent_path();
    if (dir.empty()) {
        return;
    }
    const fs::path root = dir.parent_path();
    std::error_code error;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (it->path() != dir) {
            remove_anything(it->path());
        }
    }
    remove_anything(dir);
    std::string failure;
    fs::create_directories(dir, error);
    if (error) {
        failure = error.message();
    } else if (keep.how == KeepHow::CopyRunningAppImage) {
        fs::path part = keep.to;
        part.replace_extension("part");
        fs::copy_file(keep.from, part, fs::copy_options::overwrite_existing, error);
        if (!error) {
            fs::rename(part, keep.to, error);
        }
        if (error) {
            failure = error.message();
        }
    } else {
        fs::rename(keep.from, keep.to, error);
        if (error) {
            // Across file systems: copy, then remove the original.
            error.clear();
            fs::copy_file(keep.from, keep.to, fs::copy_options::overwrite_existing, error);
            if (!error) {
                fs::remove(keep.from, error);
            }
            if (error) {
                failure = error.message();
            }
        }
    }
    if (!failure.empty()) {
        core::support::logger("quorvane_app::updates")
            ->warn("version courante non gardée ({}) : {}", keep.to.string(), failure);
    }
}

} // namespace

InstallKind install_kind_for(std::optional<std::string> appimage_variable, const fs::path& executable_folder) {
    if (appimage_variable && !appimage_variable->empty() && i18n::is_valid_utf8(*appimage_variable)) {
        return AppImageInstall{fs::path(*appimage_variable)};
    }
    if (starts_with_components(executable_folder, "/usr/bin") ||
        starts_with_components(executable_folder, "/usr/lib/quorvane")) {
        return SystemPackageInstall{};
    }
    return OtherInstall{};
}

InstallKind detect_install_kind() {
    std::optional<std::string> appimage;
    if (const char* value = std::getenv("APPIMAGE")) {
        appimage = value;
    }
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return install_kind_for(appimage, error ? fs::path() : executable.parent_path());
}

std::optional<std::string> update_platform_key(const InstallKind& kind) {
    if (std::holds_alternative<AppImageInstall>(kind)) {
        return fmt::format("linux-{}-{}", "appimage", "x86_64");
    }
    if (std::holds_alternative<SystemPackageInstall>(kind)) {
        return fmt::format("linux-{}-{}", "deb", "x86_64");
    }
    return std::nullopt;
}

fs::path update_folder_of(const fs::path& data_folder) {
    return data_folder / "mises-a-jour";
}

fs::path version_folder(const fs::path& folder, const core::update::ReleaseVersion& version) {
    return folder / fmt_release_version(version);
}

std::optional<fs::path> find_downloaded_package(
    const fs::path& folder, const core::update::ReleaseVersion& version, std::string_view suffix) {
    std::error_code error;
    std::vector<fs::path> kept;
    for (fs::directory_iterator it(version_folder(folder, version), error), end; !error && it != end; it.increment(error)) {
        std::error_code status_error;
        if (!it->is_regular_file(status_error) || it->is_symlink(status_error)) {
            continue;
        }
        const std::string name = it->path().filename().string();
        if (!i18n::is_valid_utf8(name) || name.ends_with(".part") || !name.ends_with(suffix)) {
            continue;
        }
        kept.push_back(it->path());
    }
    if (kept.empty()) {
        return std::nullopt;
    }
    return *std::min_element(kept.begin(), kept.end());
}

std::string install_record_text(const InstallRecord& record) {
    std::string text = "quorvane-install 1\n";
    text += "from " + (record.from ? fmt_release_version(*record.from) : std::string()) + "\n";
    text += "to " + (record.to ? fmt_release_version(*record.to) : std::string()) + "\n";
    text += fmt::format("schema {}\n", record.schema.value_or(2));
    if (record.previous) {
        text += "previous " + record.previous->string() + "\n";
    }
    return text;
}

std::expected<void, std::string> write_install_record(const InstallRecord& record, const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return std::unexpected(error.message());
    }
    const std::string text = install_record_text(record);
    auto written = core::atomic_write::write_file_atomically(
        folder / install_record_name,
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!written) {
        return std::unexpected(core::error::to_string(written.error()));
    }
    return {};
}

std::optional<InstallRecord> parse_install_record(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        while (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == text.size()) {
            break;
        }
        at = end + 1;
    }
    if (lines.empty() || i18n::trim_unicode_space(lines.front()) != "quorvane-install 1") {
        return std::nullopt;
    }
    InstallRecord record;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t space = lines[i].find(' ');
        if (space == std::string_view::npos) {
            continue;
        }
        const std::string_view key = lines[i].substr(0, space);
        const std::string_view value = i18n::trim_unicode_space(lines[i].substr(space + 1));
        if (key == "from") {
            record.from = parse_release_version(value);
        } else if (key == "to") {
            record.to = parse_release_version(value);
        } else if (key == "schema") {
            std::string_view digits = value;
            if (digits.starts_with('+')) {
                digits.remove_prefix(1);
            }
            std::uint32_t schema = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), schema);
            record.schema = error == std::errc() && end == digits.data() + digits.size() && !digits.empty()
                                ? std::optional<std::uint32_t>(schema)
                                : std::nullopt;
        } else if (key == "previous") {
            record.previous = fs::path(std::string(value));
        }
    }
    return record;
}

void arm_update_install(const ArmRequest& request, PendingInstallSlot& slot,
                        const std::function<void(std::string_view)>& journal_line,
                        const std::function<void()>& close_window) {
    std::optional<KeepPrevious> previous;
    if (request.update_folder) {
        const fs::path kept_folder = version_folder(*request.update_folder / previous_folder_name, request.current);
        if (const auto* appimage = std::get_if<AppImageInstall>(&request.kind)) {
            previous = KeepPrevious{KeepHow::CopyRunningAppImage, appimage->path,
                                    kept_folder / fmt::format("quorvane-{}.AppImage", fmt_release_version(request.current))};
        } else if (std::holds_alternative<SystemPackageInstall>(request.kind)) {
            if (auto package = find_downloaded_package(*request.update_folder, request.current, ".deb")) {
                previous = KeepPrevious{KeepHow::MovePackage, *package, kept_folder / package->filename()};
            }
        }
        InstallRecord record{request.current, request.new_version, 2, std::nullopt};
        if (previous) {
            record.previous = previous->to;
        }
        if (auto written = write_install_record(record, *request.update_folder); !written) {
            core::support::logger("quorvane_app::app::updates")->warn("relevé d'installation non écrit : {}", written.error());
        }
    }
    PendingInstall plan;
    plan.previous = previous;
    plan.kind = request.kind;
    if (const auto* appimage = std::get_if<AppImageInstall>(&request.kind)) {
        plan.target = appimage->path;
    }
    plan.package = request.package;
    {
        std::lock_guard guard(slot.mutex);
        slot.plan = std::move(plan);
    }
    if (journal_line) {
        journal_line("mise à jour à la fermeture");
    }
    if (close_window) {
        close_window();
    }
}

std::optional<std::vector<std::string>> installer_command(const PendingInstall& plan, pid_t waited_process) {
    const std::string wait = fmt::format("while kill -0 {} 2>/dev/null; do sleep 0.2; done", waited_process);
    if (std::holds_alternative<AppImageInstall>(plan.kind)) {
        const std::string script = wait + "\n" +
                                   "cp \"$1\" \"$2.new\" && chmod 755 \"$2.new\" && mv -f \"$2.new\" \"$2\"\n" +
                                   "exec \"$2\"";
        return std::vector<std::string>{"/bin/sh", "-c", script, "sh", plan.package.string(), plan.target.string()};
    }
    if (std::holds_alternative<SystemPackageInstall>(plan.kind)) {
        const std::string script = wait + "\n" +
                                   "if command -v pkexec >/dev/null 2>&1 && pkexec /usr/bin/dpkg -i \"$1\"; then\n" +
                                   "  exec /usr/bin/quorvane\n" + "else\n" + "  exec xdg-open \"$1\"\n" + "fi";
        return std::vector<std::string>{"/bin/sh", "-c", script, "sh", plan.package.string()};
    }
    return std::nullopt;
}

std::expected<void, std::string> run_pending_install(const PendingInstall& plan) {
    if (plan.previous) {
        keep_previous_package(*plan.previous);
    }
    auto command = installer_command(plan, ::getpid());
    if (!command) {
        return {};
    }
    std::string joined;
    for (std::size_t i = 1; i < command->size(); ++i) {
        joined += (i > 1 ? " " : "") + (*command)[i];
    }
    core::support::logger("quorvane_app::updates")->info("mise à jour : {} {}", command->front(), joined);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {0, 1, 2}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group: the installer outlives this process.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> argv;
    for (auto& argument : *command) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int status = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (status != 0) {
        return std::unexpected(std::string(std::strerror(status)));
    }
    return {};
}

} // namespace quorvane::app::app::updates
