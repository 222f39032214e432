// Updates as the window drives them: the update state of this run, the
// install slot shared with the program entry (which starts an armed
// installer after the window has closed), and what earlier updates left
// behind, looked at once at start (stale version folders, the install
// record and whether it can be undone, the releases new since the last run).
#pragma once

#include "app/src/app/updates/update_flow.hpp"
#include "app/src/app/whats_new/whats_new.hpp"

#include <filesystem>
#include <memory>
#include <optional>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::widgets {
struct ToastAction;
}

namespace quorvane::app::app {
struct App;
using widgets::ToastAction;
} // namespace quorvane::app::app

namespace quorvane::app::app::updates {

struct WindowUpdates {
    UpdateState state{};
    std::shared_ptr<PendingInstallSlot> pending_install = std::make_shared<PendingInstallSlot>();
    std::optional<InstallRecord> install_record{};
    std::optional<whats_new::RollbackOffer> rollback_offer{};
    std::optional<whats_new::WhatsNew> whats_new{};
};

struct UpdateStart {
    std::optional<std::filesystem::path> data_folder{};
    std::shared_ptr<PendingInstallSlot> pending_install{};
    std::string_view public_key{default_update_public_key};
    InstallKind install_kind{OtherInstall{}};
    std::optional<core::update::ReleaseVersion> last_run{};
    std::optional<std::int64_t> last_check{};
    std::string_view french_changelog{};
    std::optional<std::string_view> english_changelog{};
    i18n::UiLanguage language = i18n::UiLanguage::French;
};

// The update state of this run and the housekeeping of earlier updates, in
// order: stale version folders removed, the install record read with its
// rollback offer, the releases new since the last run picked.
WindowUpdates start_window_updates(const UpdateStart& start);

// The embedded change logs: the French one always, the English one when
// the program carries it.
std::string_view embedded_changelog_fr();
std::optional<std::string_view> embedded_changelog_en();

// Once a pass: the automatic check when due, then the jobs' replies, whose
// notices and reports become the window's toasts.
void drive_window_updates(App& app, ui::Context& ctx);

// The update buttons of the toasts: check again, download, restart to
// install (arms the installer and closes the window), open the notes.
void perform_update_action(App& app, const ToastAction& action, ui::Context& ctx);

} // namespace quorvane::app::app::updates
