#include "app/src/app/font_packs.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/page_tree_precheck.hpp"
#include "app/src/app/undo_snapshots.hpp"
#include "app/src/document_actions/document_info.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/load_with_repairs.hpp"
#include "core/src/object_io/flat_page_tree.hpp"
#include "core/src/object_io/view.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace quorvane::app::app {

namespace {

constexpr std::array<std::string_view, 4> script_adjective_ids{
    "fonts-script-japanese",
    "fonts-script-chinese-simplified",
    "fonts-script-chinese-traditional",
    "fonts-script-korean",
};

auto font_packs_log() {
    return core::support::logger("quorvane_app::app::font_packs");
}

bool pack_installed_or_coming(const App& app, std::uint8_t code) {
    const auto installed = std::find(app.installed_font_packs.begin(), app.installed_font_packs.end(),
                                     static_cast<FontScript>(code));
    if (installed != app.installed_font_packs.end()) {
        return true;
    }
    return std::any_of(app.font_pack_downloads.begin(), app.font_pack_downloads.end(),
                       [&](const FontPackDownload& download) { return static_cast<std::uint8_t>(download.script) == code; });
}

// The decision, once per installation of a document, whether to offer the
// packs its text misses.
void decide_missing_fonts_notice(App& app) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.font_check_pending || app.polling_background_tab) {
        return;
    }
    if (!tab.document) {
        tab.font_check_pending = false;
        return;
    }
    const auto& cell = tab.document->missing_font_scripts;
    std::optional<std::vector<std::uint8_t>> missing = cell ? cell->get() : std::nullopt;
    if (!missing) {
        return; // the document's check has not run yet: next frame
    }
    tab.font_check_pending = false;
    std::erase_if(*missing, [&](std::uint8_t code) {
        return code >= script_adjective_ids.size() || pack_installed_or_coming(app, code);
    });
    if (missing->empty()) {
        return;
    }
    Toast toast{
        .text = i18n::tr_args("fonts-missing-notice", {{"scripts", font_scripts_text(*missing)}}),
        .kind = ToastKind::Info,
        .duration = missing_fonts_notice_seconds,
    };
    toast.buttons[0] = ToastButton{
        .label = std::string(i18n::tr("fonts-missing-download")),
        .action = ToastAction{.kind = ToastAction::Kind::DownloadFontPacks, .scripts = *missing},
    };
    push_toast(app.toasts, std::move(toast));
}

// The engine document read again from its own bytes, in place inside the
// shared engine document. The caller holds the engine lock.
std::expected<void, core::error::CoreError> reload_engine_document(core::document::OpenDocument& document) {
    auto bytes = core::object_io::save_pdfium_document_to_bytes(document.engine_document->document());
    if (!bytes) {
        return std::unexpected(core::error::CoreError{core::error::EngineFailure{bytes.error()}});
    }
    auto loaded = core::engine::load_document_into_engine(
        document.engine, std::move(*bytes), document.password, core::object_io::engine_load_steps());
    if (!loaded) {
        return std::unexpected(std::move(loaded.error()));
    }
    document.engine_document->structural_changes.fetch_add(1);
    document.engine_document->replace_document(std::move(*loaded));
    return {};
}

} // namespace

std::string font_scripts_text(std::span<const std::uint8_t> codes) {
    std::vector<std::string> names;
    for (const std::uint8_t code : codes) {
        if (code < script_adjective_ids.size()) {
            names.emplace_back(i18n::tr(script_adjective_ids[code]));
        }
    }
    if (names.empty()) {
        return {};
    }
    if (names.size() == 1) {
        return names.front();
    }
    std::string first;
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        if (i > 0) {
            first += ", ";
        }
        first += names[i];
    }
    return i18n::tr_args("fonts-scripts-and", {{"first", first}, {"last", names.back()}});
}

void missing_fonts_notice(App& app) {
    receive_undo_snapshot(*app.active_tab);
    tabs::receive_page_tree_verdict(*app.active_tab);
    decide_missing_fonts_notice(app);
    apply_installed_font_packs(app);
}

void apply_installed_font_packs(App& app) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.font_reload_pending) {
        return;
    }
    // A job still reading the document: tried again at the next call.
    if (!tab.document || tab.document.use_count() > 1) {
        return;
    }
    tab.font_reload_pending = false;
    core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
    auto reloaded = reload_engine_document(*tab.document);
    core::engine::release_engine_lock(std::move(lock));
    if (!reloaded) {
        font_packs_log()->warn("document non rechargé après l'installation de polices : {}", reloaded.error());
        return;
    }
    // After the engine lock: the object-cache mutex comes first in the lock
    // order, and nobody else holds the document to rebuild the view.
    core::document::clear_document_derived_caches(*tab.document);
    document_actions::refresh_tab_document_info(app, document_actions::WholeDocument{});
}

} // namespace quorvane::app::app
