// The window that lists what changed: by itself on the first start after an
// update (every release since the version used before), and on request for
// the running release. It shows while the application holds a WhatsNew and
// closes with its button or Escape.
#pragma once

#include "app/src/app/whats_new/whats_new.hpp"

#include <string>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::whats_new {

// The running release alone, from the change log of `language` (the
// unreleased section when the running version has none); an empty list when
// the change log has neither.
WhatsNew current_release_notes(
    std::string_view french_changelog,
    std::optional<std::string_view> english_changelog,
    i18n::UiLanguage language,
    const core::update::ReleaseVersion& current);

// "Version 0.1.25 · 2026-12-17", "Version 0.1.25" or the unreleased heading.
std::string release_heading(const core::update::ChangelogRelease& release);

void show_whats_new_window(App& app, ui::Context& ctx);

} // namespace quorvane::app::app::whats_new
