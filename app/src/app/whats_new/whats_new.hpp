// What earlier updates left behind, looked at once at every start: stale
// version folders are removed, the install record tells whether the update
// can be undone, and the change log's releases new since the last run are
// picked for the what's-new window. Every failure here is silent.
#pragma once

#include "app/src/app/updates/install.hpp"
#include "app/src/i18n/ui_language.hpp"
#include "core/src/update/changelog.hpp"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvane::app::app::whats_new {

// Removes the folders of the update folder named after a version other than
// `current` ("precedente", files and other names stay).
void remove_stale_version_folders(const std::filesystem::path& update_folder, const core::update::ReleaseVersion& current);

// The install record of the update folder, when it reads and has both
// versions.
std::optional<updates::InstallRecord> read_install_record(const std::filesystem::path& update_folder);

struct RollbackOffer {
    core::update::ReleaseVersion previous_version{};
    std::filesystem::path previous_package{};
};

// An offer when this is the first start of `current` after an update from
// an older version whose package was kept and still exists.
std::optional<RollbackOffer> rollback_offer(const updates::InstallRecord& record, const core::update::ReleaseVersion& current);

struct WhatsNew {
    std::vector<core::update::ChangelogRelease> releases{}; // newest first
    std::optional<core::update::ReleaseVersion> since{}; // none for the running release alone
};

// The French change log for a French interface or when there is no English
// one, else the English one.
std::string_view changelog_for(
    i18n::UiLanguage language, std::string_view french_changelog, std::optional<std::string_view> english_changelog);

// The releases newer than `last_run` and not newer than `current` that have
// entries, from the French text for a French interface or when there is no
// English text, else the English one. Logs "nouveautés depuis {} : {}
// version(s)" when there is one.
std::optional<WhatsNew> pick_whats_new(
    std::string_view french_changelog,
    std::optional<std::string_view> english_changelog,
    i18n::UiLanguage language,
    const std::optional<core::update::ReleaseVersion>& last_run,
    const core::update::ReleaseVersion& current);

} // namespace quorvane::app::app::whats_new
