#include "app/src/app/app_state.hpp"

#include "app/src/app/schema_migration.hpp"
#include "app/src/app/stored_values.hpp"
#include "app/src/app/tabs/reopen.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/i18n/language_choice.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/storage.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace quorvane::app::app {

App::~App() {
    // Jobs still running are told to stop; their threads are joined by the
    // reaper, which goes before the tabs.
    if (active_tab) {
        tabs::stop_tab_jobs(*active_tab, abandoned_jobs);
    }
    for (auto& tab : tabs) {
        if (tab) {
            tabs::stop_tab_jobs(*tab, abandoned_jobs);
        }
    }
    if (insert_pdf_job) {
        insert_pdf_job->stop->store(true);
        abandoned_jobs.adopt(std::move(insert_pdf_job->thread));
    }
}

std::optional<ZoomChoice> parse_zoom_choice(std::string_view text) {
    const std::string_view word = trim_stored(text);
    if (word == "fit-width") {
        return ZoomChoice{.kind = ZoomChoice::Kind::FitWidth};
    }
    if (word == "fit-page") {
        return ZoomChoice{.kind = ZoomChoice::Kind::FitPage};
    }
    const auto factor = parse_stored_float(word);
    if (!factor || *factor < 0.05f || *factor > 20.0f) {
        return std::nullopt;
    }
    return ZoomChoice{.kind = ZoomChoice::Kind::Scale, .factor = *factor};
}

InspectorVisibility parse_inspector_visibility(std::string_view text) {
    // Slots in the order read, annotate, form, edit, organize, protect.
    constexpr std::array<std::string_view, 6> modes{
        "read", "annotate", "form", "edit", "organize", "protect"};
    InspectorVisibility result;
    const std::string_view whole = trim_stored(text);
    if (whole == "0" || whole == "1") {
        result.visible.fill(whole == "1");
        result.set.fill(true);
        return result;
    }
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        const std::string_view entry = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view mode = trim_stored(entry.substr(0, equals));
        const std::string_view value = trim_stored(entry.substr(equals + 1));
        const auto slot = std::find(modes.begin(), modes.end(), mode);
        if (slot == modes.end() || (value != "0" && value != "1")) {
            continue;
        }
        const auto index = static_cast<std::size_t>(slot - modes.begin());
        result.visible[index] = value == "1";
        result.set[index] = true;
    }
    return result;
}

std::optional<SidePanelKind> parse_side_panel_kind(std::string_view text) {
    constexpr std::array<std::string_view, 9> names{
        "thumbnails",
        "bookmarks",
        "results",
        "replace",
        "comments",
        "signatures",
        "attachments",
        "layers",
        "accessibility"};
    const std::string_view word = trim_stored(text);
    if (word == "none") {
        return std::nullopt;
    }
    const auto found = std::find(names.begin(), names.end(), word);
    if (found == names.end()) {
        return SidePanelKind::Thumbnails;
    }
    return static_cast<SidePanelKind>(found - names.begin());
}

float parse_side_panel_width(std::string_view text) {
    constexpr float default_width = 200.0f;
    // Words separated by white space: the open flag, then the width.
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size() && words.size() < 2) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' ||
                                    text[at] == '\r')) {
            ++at;
        }
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '\n' &&
               text[at] != '\r') {
            ++at;
        }
        if (at > start) {
            words.push_back(text.substr(start, at - start));
        }
    }
    if (words.size() < 2) {
        return default_width;
    }
    const auto width = parse_stored_float(words[1]);
    return width ? std::clamp(*width, 160.0f, 360.0f) : default_width;
}

namespace {

void read_view_keys(App& app, const StoredStateOverlay& stored) {
    if (const auto theme = overlay_get(stored, "theme")) {
        const std::string_view word = trim_stored(*theme);
        app.theme_choice = word == "light" ? 1 : word == "dark" ? 2 : 0;
    }
    const std::string side_key = "panel-" + app.side_panel.storage_name;
    if (const auto side = overlay_get(stored, side_key)) {
        app.side_panel.width = parse_side_panel_width(*side);
    }
    const auto panel = overlay_get(stored, "panel");
    app.side_panel.selected =
        panel ? parse_side_panel_kind(*panel) : std::optional(SidePanelKind::Thumbnails);
    app.side_panel.open = app.side_panel.selected.has_value();
    if (const auto mode = overlay_get(stored, "view-mode")) {
        const std::string_view word = trim_stored(*mode);
        app.view_defaults.view_mode = word == "single" ? tabs::ViewLayoutMode::SinglePage
                                      : word == "two"  ? tabs::ViewLayoutMode::TwoPages
                                                       : tabs::ViewLayoutMode::Continuous;
    }
    if (const auto inspector = overlay_get(stored, "inspector")) {
        app.inspector_visible = parse_inspector_visibility(*inspector);
    }
    if (const auto rail = overlay_get(stored, "rail-names")) {
        const std::string_view word = trim_stored(*rail);
        if (word == "1" || word == "0") {
            app.side_panel.rail_names = word == "1";
        }
    }
    if (const auto width = overlay_get(stored, "thumbnail-width")) {
        const auto value = parse_stored_float(*width);
        app.thumbnail_width = value ? std::clamp(*value, 60.0f, 320.0f) : 320.0f;
    }
    if (const auto zoom = overlay_get(stored, "zoom")) {
        app.default_zoom = parse_zoom_choice(*zoom);
    }
}

void read_language(App& app, const StoredStateOverlay& stored) {
    if (const auto language = overlay_get(stored, "language")) {
        app.language_preference = i18n::parse_language_preference(*language);
    }
    app.ui_language = i18n::choose_ui_language(app.language_preference);
    i18n::set_thread_language(app.ui_language);
    i18n::set_report_language(i18n::choose_ui_language(app.language_preference));
}

void read_agreement_and_versions(App& app, const StoredStateOverlay& stored) {
    if (const auto agreement = overlay_get(stored, "contrat-licence")) {
        const std::size_t tab = agreement->find('\t');
        const std::string_view whole(*agreement);
        const std::string_view first = trim_stored(whole.substr(0, tab));
        const std::string_view second =
            tab == std::string::npos ? std::string_view{} : trim_stored(whole.substr(tab + 1));
        if (!first.empty()) {
            app.user_agreement = UserAgreement{std::string(first), std::string(second)};
        }
    }
    app.current_version = core::update::parse_release_version(QUORVANE_VERSION);
    if (const auto check = overlay_get(stored, "update-last-check")) {
        app.last_update_check = parse_stored_u64(*check);
    }
    if (const auto version = overlay_get(stored, "app-version")) {
        app.app_version_seen = core::update::parse_release_version(trim_stored(*version));
    }
}

std::filesystem::path office_work_folder() {
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    return base / "quorvane-office";
}

} // namespace

App build_app_state(AppStart start, const ui::Storage* storage) {
    App app;
    StoredStateOverlay stored{.stored = storage};
    migrate_stored_state(stored);
    if (const auto hidden = overlay_get(stored, "scan-banner-hidden")) {
        app.recent.scan_banner_hidden = stored_line_list(*hidden);
    }
    if (const auto recent = overlay_get(stored, "recent_files")) {
        app.recent.paths = parse_recent_files(*recent);
    }
    read_language(app, stored);
    read_view_keys(app, stored);
    const auto unit = overlay_get(stored, "organize-unit-chosen");
    const auto thumbnails = overlay_get(stored, "organize-thumbnails");
    auto first_tab = tabs::assemble_tab(
        tabs::new_organize_state(
            unit ? std::optional<std::string_view>(*unit) : std::nullopt,
            thumbnails ? std::optional<std::string_view>(*thumbnails) : std::nullopt),
        app.view_defaults);
    if (start.engine_status) {
        app.engine.loaded = std::move(*start.engine_status);
    } else {
        app.engine.unavailable_text = fmt::format(
            "{}\n\n{}",
            core::error::to_string(start.engine_status.error()),
            i18n::tr("engine-missing-developer"));
    }
    if (const auto text = overlay_get(stored, preferences::preferences_key)) {
        app.preferences = preferences::parse_preferences_text(*text);
    }
    read_agreement_and_versions(app, stored);
    app.app_data_dir =
        std::make_shared<const std::optional<std::filesystem::path>>(start.data_folder);
    app.active_tab = std::move(first_tab);
    app.active_tab_index = 0;
    app.tabs.clear();
    app.tabs.emplace_back();
    app.office_work_dir = office_work_folder();
    app.mode = AppMode::Read;
    if (app.preferences.reopen) {
        if (const auto list = overlay_get(stored, "open-document")) {
            tabs::restore_tab_list(app, tabs::parse_reopen_list(*list));
            app.restored = true;
        }
    }
    if (start.start_document) {
        tabs::open_path_in_tab(app, *start.start_document, std::nullopt);
        if (app.active_tab->open_job) {
            app.active_tab->close_if_open_fails = true;
        }
    }
    app.pending_stored_writes.clear();
    for (auto& [key, value] : stored.changes) {
        app.pending_stored_writes.emplace(key, std::move(value));
    }
    return app;
}

} // namespace quorvane::app::app
