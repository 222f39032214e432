// The state machine of software updates inside the running application:
// when an automatic check starts, what a check's answer or a download's end
// does to the status, and which notices, error reports, log and journal
// lines follow. The network work runs on the jobs "mise-a-jour" and
// "telechargement-mise-a-jour"; this flow only looks into their reply
// channels, once a frame, on the interface thread.
// Reduced for now (the notification list and error reports of the window
// come later): notices and reports go to the callbacks of UpdateSurface.
#pragma once

#include "app/src/app/updates/install.hpp"
#include "app/src/i18n/ui_language.hpp"
#include "core/src/support/channel.hpp"
#include "core/src/update/download.hpp"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>

namespace quorvane::app::app::updates {

struct StatusIdle {};
struct StatusChecking {};
struct StatusUpToDate {};
struct StatusFailed {
    std::string cause; // translated
};
struct StatusAvailable {
    core::update::UpdateOffer offer;
};
struct StatusAvailableElsewhere {
    core::update::UpdateManifest manifest;
};
struct StatusDownloading {
    core::update::UpdateOffer offer;
};
struct StatusReady {
    std::filesystem::path package;
    core::update::UpdateOffer offer;
};
using UpdateStatus = std::variant<StatusIdle, StatusChecking, StatusUpToDate, StatusFailed, StatusAvailable,
                                  StatusAvailableElsewhere, StatusDownloading, StatusReady>;

using CheckReply = std::expected<core::update::UpdateCheckOutcome, core::update::UpdateError>;
using DownloadReply = std::expected<std::filesystem::path, core::update::UpdateError>;

struct CheckJob {
    std::optional<core::support::Receiver<CheckReply>> reply{};
    bool manual = false;
};
struct DownloadJob {
    std::optional<core::support::Receiver<DownloadReply>> reply{};
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<std::uint64_t>> progress = std::make_shared<std::atomic<std::uint64_t>>(0);
};

// The built-in manifest address (its "{canal}" becomes "stable") and the
// update public key. The key is a setting; no maker's key is built into
// this build, so its default is empty and no check starts until one is set.
inline constexpr std::string_view default_manifest_url = "https://telechargements.quorvane.org/update/{canal}/manifest.txt";
inline constexpr std::string_view default_update_public_key = "";
inline constexpr std::string_view update_user_agent = "Quorvane/0.1.25";
inline constexpr std::chrono::seconds update_timeout{20};

struct UpdateState {
    std::optional<std::int64_t> last_check{}; // seconds since the Unix epoch
    std::optional<CheckJob> check_job{};
    std::optional<DownloadJob> download_job{};
    bool check_started = false;
    std::optional<core::update::UpdateOffer> kept_offer{};
    UpdateStatus status{StatusIdle{}};
    std::optional<std::string> public_key{}; // none when it does not read: no check ever starts
    std::string manifest_template{default_manifest_url};
    core::update::ReleaseVersion current{};
    InstallKind install_kind{OtherInstall{}};
    std::optional<std::filesystem::path> update_folder{};
    i18n::UiLanguage job_language = i18n::UiLanguage::French;
    std::function<void()> job_repaint{}; // asked by a job after it posts
};

// `key_text` is kept only when it reads as a minisign key.
UpdateState new_update_state(std::string_view key_text, InstallKind kind,
                             std::optional<std::filesystem::path> data_folder);

struct UpdatePreferences {
    bool updates = true;
    std::string update_url{};
    std::string update_skip{};
};

enum class UpdateAction : std::uint8_t { CheckUpdates, InstallUpdate, RestartToUpdate, OpenUrl };
struct UpdateButton {
    std::string label_id{};
    UpdateAction action = UpdateAction::CheckUpdates;
    std::string url{};
};
enum class NoticeKind : std::uint8_t { Information, Success, Warning, Error };
struct UpdateNotice {
    NoticeKind kind = NoticeKind::Information;
    std::string text_id{};
    std::string version{}; // the text's argument `version`
    std::optional<double> seconds{};
    std::vector<UpdateButton> buttons{};
};
struct UpdateErrorReport {
    std::string title_id{};
    std::string cause{};
    std::string details{};
    std::optional<UpdateButton> second_button{};
    double seconds = 30;
};

// Where the flow's effects go.
struct UpdateSurface {
    std::function<void(UpdateNotice)> push_notice{};
    std::function<void(UpdateErrorReport)> report_error{};
    std::function<void()> remove_install_notices{};
    std::function<void(std::string_view)> journal_line{};
    std::function<void(std::chrono::milliseconds)> repaint_after{};
    std::function<std::string(std::string_view)> translate{};
};

// Starts a check (manual or automatic) unless the key is absent or a job runs.
void spawn_update_check_job(UpdateState& state, const UpdatePreferences& preferences, const UpdateSurface& surface,
                            bool manual, std::int64_t now);

// Starts the download of the Available offer (or of the kept one after a
// failed download) into the version folder.
void spawn_update_download_job(UpdateState& state, const UpdateSurface& surface);

// Once a frame: the automatic check when due, then the replies of the jobs.
void update_check_and_download(UpdateState& state, const UpdatePreferences& preferences, const UpdateSurface& surface,
                               std::int64_t now, bool preferences_window_open);

// The manifest address: the preference when it is an http(s) address, else
// the built-in template; "{canal}" and "{channel}" become "stable".
std::string manifest_address(const UpdatePreferences& preferences, std::string_view manifest_template);

} // namespace quorvane::app::app::updates
