#include "app/src/app/whats_new/whats_new.hpp"

#include "app/src/i18n/unicode_text.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace quorvane::app::app::whats_new {

namespace fs = std::filesystem;
using core::update::fmt_release_version;
using core::update::parse_release_version;

void remove_stale_version_folders(const fs::path& update_folder, const core::update::ReleaseVersion& current) {
    std::error_code error;
    for (fs::directory_iterator it(update_folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code status_error;
        if (!i18n::is_valid_utf8(name) || name == updates::previous_folder_name || !fs::is_directory(it->path(), status_error)) {
            continue;
        }
        const auto version = parse_release_version(name);
        if (version && !(*version == current)) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}

std::optional<updates::InstallRecord> read_install_record(const fs::path& update_folder) {
    std::ifstream in(update_folder / updates::install_record_name, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!i18n::is_valid_utf8(text)) {
        return std::nullopt;
    }
    auto record = updates::parse_install_record(text);
    if (!record || !record->from || !record->to) {
        return std::nullopt;
    }
    return record;
}

std::optional<RollbackOffer> rollback_offer(const updates::InstallRecord& record, const core::update::ReleaseVersion& current) {
    if (!record.from || !record.to || !record.previous || !(*record.to == current) || !(current > *record.from)) {
        return std::nullopt;
    }
    // Symbolic links are followed: the package itself must still exist.
    std::error_code error;
    if (!fs::exists(fs::status(*record.previous, error)) || error) {
        return std::nullopt;
    }
    return RollbackOffer{*record.from, *record.previous};
}

std::string_view changelog_for(
    i18n::UiLanguage language, std::string_view french_changelog, std::optional<std::string_view> english_changelog) {
    return language == i18n::UiLanguage::French || !english_changelog ? french_changelog : *english_changelog;
}

std::optional<WhatsNew> pick_whats_new(
    std::string_view french_changelog,
    std::optional<std::string_view> english_changelog,
    i18n::UiLanguage language,
    const std::optional<core::update::ReleaseVersion>& last_run,
    const core::update::ReleaseVersion& current) {
    if (!last_run || !(current > *last_run)) {
        return std::nullopt;
    }
    auto releases =
        core::update::parse_changelog(changelog_for(language, french_changelog, english_changelog)).releases;
    std::erase_if(releases, [&](const core::update::ChangelogRelease& r) {
        return !r.version || !(*r.version > *last_run) || *r.version > current;
    });
    std::stable_sort(releases.begin(), releases.end(), [](const auto& a, const auto& b) { return *a.version > *b.version; });
    std::erase_if(releases, [](const core::update::ChangelogRelease& r) {
        return std::none_of(r.groups.begin(), r.groups.end(), [](const auto& g) { return !g.entries.empty(); });
    });
    if (releases.empty()) {
        return std::nullopt;
    }
    core::support::logger("quorvane_app::app::whats_new")
        ->info("nouveautés depuis {} : {} version(s)", fmt_release_version(*last_run), releases.size());
    return WhatsNew{std::move(releases), *last_run};
}

} // namespace quorvane::app::app::whats_new
