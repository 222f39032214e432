// Installing a downloaded, verified update: how the running program was
// installed, the update folder's layout, the install record read at the next
// start, the plan armed while the window is open and the work done after it
// has closed (keep the current version's package, then start a detached
// shell script that waits for this process to end and installs).
#pragma once

#include "core/src/update/release_version.hpp"

#include <sys/types.h>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quorvane::app::app::updates {

struct AppImageInstall {
    std::filesystem::path path{}; // the installed AppImage, the file an update replaces
};
struct SystemPackageInstall {};
struct OtherInstall {};
using InstallKind = std::variant<AppImageInstall, SystemPackageInstall, OtherInstall>;

// The program's own release version.
inline constexpr std::string_view program_version = "0.1.25";

// APPIMAGE (set, UTF-8, not empty) first, then the executable's folder:
// /usr/bin or anything under /usr/lib/quorvane (whole path components).
InstallKind install_kind_for(std::optional<std::string> appimage_variable, const std::filesystem::path& executable_folder);
InstallKind detect_install_kind();

// "linux-appimage-x86_64", "linux-deb-x86_64", none for other installations.
std::optional<std::string> update_platform_key(const InstallKind& kind);

// "mises-a-jour" in the data folder; its version folders, "precedente" and
// "derniere-installation.txt".
std::filesystem::path update_folder_of(const std::filesystem::path& data_folder);
std::filesystem::path version_folder(const std::filesystem::path& folder, const core::update::ReleaseVersion& version);
inline constexpr std::string_view previous_folder_name = "precedente";
inline constexpr std::string_view install_record_name = "derniere-installation.txt";

// The first (in path order) regular file of the version folder whose UTF-8
// name ends with `suffix` and not with ".part".
std::optional<std::filesystem::path> find_downloaded_package(
    const std::filesystem::path& folder, const core::update::ReleaseVersion& version, std::string_view suffix);

struct InstallRecord {
    std::optional<core::update::ReleaseVersion> from{};
    std::optional<core::update::ReleaseVersion> to{};
    std::optional<std::uint32_t> schema{};
    std::optional<std::filesystem::path> previous{};
};

// The text of the record: "quorvane-install 1", "from", "to", "schema" and,
// when known, "previous" lines.
std::string install_record_text(const InstallRecord& record);
// Writes the record into `folder` (created with its parents) by atomic
// replacement.
std::expected<void, std::string> write_install_record(const InstallRecord& record, const std::filesystem::path& folder);
// Reads the record tolerantly: a foreign first line ignores it whole; lines
// that do not read leave their field absent.
std::optional<InstallRecord> parse_install_record(std::string_view text);

enum class KeepHow : std::uint8_t { CopyRunningAppImage, MovePackage };
struct KeepPrevious {
    KeepHow how = KeepHow::MovePackage;
    std::filesystem::path from{};
    std::filesystem::path to{};
};

struct PendingInstall {
    std::optional<KeepPrevious> previous{};
    InstallKind kind{OtherInstall{}};
    std::filesystem::path target{};  // the installed AppImage (AppImage only)
    std::filesystem::path package{}; // the verified package
};

// The one shared slot, created at start: armed in the window, taken by the
// program entry after the event loop.
struct PendingInstallSlot {
    std::mutex mutex;
    std::optional<PendingInstall> plan;
};

struct ArmRequest {
    InstallKind kind{OtherInstall{}};
    std::optional<std::filesystem::path> update_folder{};
    core::update::ReleaseVersion current{};
    core::update::ReleaseVersion new_version{}; // the Ready manifest's
    std::filesystem::path package{};            // the Ready package
};

// Arms the installation of a Ready update: decides how the current version's
// package is kept, writes the install record (a failure is logged and arming
// goes on), replaces the slot's plan, writes the journal line and asks the
// window to close.
void arm_update_install(const ArmRequest& request, PendingInstallSlot& slot,
                        const std::function<void(std::string_view)>& journal_line,
                        const std::function<void()>& close_window);

// The installer: "/bin/sh", "-c", script, "sh", then the package (and the
// AppImage) as the script's arguments; none for other installations.
std::optional<std::vector<std::string>> installer_command(const PendingInstall& plan, pid_t waited_process);

// After the event loop: keeps the current version's package (a failure is
// logged), then starts the installer detached with its standard streams on
// the null device. The error text when it cannot be started.
std::expected<void, std::string> run_pending_install(const PendingInstall& plan);

} // namespace quorvane::app::app::updates
