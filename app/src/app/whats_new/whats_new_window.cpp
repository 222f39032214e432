#include "app/src/app/whats_new/whats_new_window.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/updates/window_updates.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/scroll_area.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/ui/window.hpp"
#include "app/src/widgets/dialog_buttons.hpp"

#include <algorithm>

namespace quorvane::app::app::whats_new {

namespace {

using core::update::ChangelogRelease;
using core::update::fmt_release_version;

bool has_entries(const ChangelogRelease& release) {
    return std::ranges::any_of(release.groups, [](const auto& group) { return !group.entries.empty(); });
}

void release_list(ui::Ui& ui, const WhatsNew& notes) {
    const ui::Color32 secondary = ui.visuals().weak_text_color;
    if (std::ranges::none_of(notes.releases, has_entries)) {
        ui.label(i18n::tr("whats-new-empty"), {.color = secondary});
    }
    for (const ChangelogRelease& release : notes.releases) {
        ui.heading(release_heading(release));
        for (const auto& group : release.groups) {
            if (group.entries.empty()) {
                continue;
            }
            ui.add_space(4.0f);
            ui.label(group.name, {.color = secondary});
            for (const std::string& entry : group.entries) {
                std::string text = "• " + entry;
                std::ranges::replace(text, '\n', ' ');
                ui.label(text, {.wrap = ui::stock::LabelOptions::Wrap::Wrap});
            }
        }
        ui.add_space(8.0f);
    }
}

} // namespace

std::string release_heading(const ChangelogRelease& release) {
    if (!release.version) {
        return std::string(i18n::tr("whats-new-unreleased"));
    }
    const std::string version = fmt_release_version(*release.version);
    if (release.date) {
        return i18n::tr_args("whats-new-version-date", {{"version", version}, {"date", *release.date}});
    }
    return i18n::tr_args("whats-new-version", {{"version", version}});
}

WhatsNew current_release_notes(
    std::string_view french_changelog,
    std::optional<std::string_view> english_changelog,
    i18n::UiLanguage language,
    const core::update::ReleaseVersion& current) {
    core::update::ChangeLog log =
        core::update::parse_changelog(changelog_for(language, french_changelog, english_changelog));
    WhatsNew notes;
    auto found = std::ranges::find_if(log.releases, [&](const ChangelogRelease& r) {
        return r.version && *r.version == current;
    });
    if (found == log.releases.end()) {
        found = std::ranges::find_if(
            log.releases, [](const ChangelogRelease& r) { return !r.version && !r.version_unreadable; });
    }
    if (found != log.releases.end()) {
        notes.releases.push_back(*found);
    }
    return notes;
}

void show_whats_new_window(App& app, ui::Context& ctx) {
    if (!app.updates || !app.updates->whats_new) {
        return;
    }
    const WhatsNew& notes = *app.updates->whats_new;
    const float screen_width = ctx.screen_rect().width();
    const float screen_height = ctx.screen_rect().height();
    bool close = false;
    const ui::Modal modal{
        .id = ui::Id::of("quorvane.whats-new"),
        .width = std::clamp(screen_width - 64.0f, 280.0f, 560.0f),
        .close_on_backdrop = false};
    const ui::Modal::Output out = modal.show(ctx, [&](ui::Ui& ui) {
        ui.heading(i18n::tr_args("whats-new-title", {{"version", std::string(updates::program_version)}}));
        if (notes.since) {
            ui.label(
                i18n::tr_args("whats-new-since", {{"version", fmt_release_version(*notes.since)}}),
                {.color = ui.visuals().weak_text_color});
        }
        ui.add_space(8.0f);
        const ui::ScrollArea area{
            .id = ui::Id::of("quorvane.whats-new.list"),
            .max_height = std::clamp(screen_height - 220.0f, 120.0f, 420.0f)};
        area.show(ui, [&](ui::Ui& inner) { release_list(inner, notes); });
        ui.add_space(24.0f);
        close = widgets::dialog_button_clicked(ui, i18n::tr("whats-new-close"), true);
    });
    if (close || out.close_requested) {
        app.updates->whats_new.reset();
    }
}

} // namespace quorvane::app::app::whats_new
