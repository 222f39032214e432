#include "app/src/app/window_view.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/edit_layer/edit_page_layer.hpp"
#include "app/src/app/form_filling/filling_frame.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/drop_targets.hpp"
#include "app/src/app/zero_page_state.hpp"
#include "app/src/document_area/busy_display.hpp"
#include "app/src/document_area/document_area.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/scroll_area.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/viewer/document_file.hpp"
#include "app/src/widgets/theme_colors.hpp"
#include "app/src/viewer/open_failure_text.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace quorvane::app::app {

namespace fs = std::filesystem;

namespace {

auto view_log() {
    return core::support::logger("quorvane_app::app");
}

std::string file_name(const std::string& path) {
    const fs::path p(path);
    return p.filename().empty() ? path : p.filename().string();
}

// A file error of the open as the problem the window names.
std::optional<viewer::DocumentFileError> file_problem(const core::error::CoreError& error) {
    const auto* access = error.get_if<core::error::FileAccess>();
    if (access == nullptr) {
        return std::nullopt;
    }
    switch (access->error.code.value()) {
    case ENOENT:
        return viewer::DocumentFileError{viewer::FileProblem::Missing, 0};
    case EISDIR:
        return viewer::DocumentFileError{viewer::FileProblem::Folder, 0};
    case ENODEV:
        return viewer::DocumentFileError{viewer::FileProblem::NotRegular, 0};
    case EFBIG:
        return viewer::DocumentFileError{viewer::FileProblem::TooLarge, 0};
    default:
        return viewer::DocumentFileError{viewer::FileProblem::Unreadable, access->error.code.value()};
    }
}

const ui::stock::LabelOptions::Wrap wrap = ui::stock::LabelOptions::Wrap::Wrap;

void show_active_tab(App& app, ui::Ui& ui) {
    const auto label = [&](const std::string& text) {
        ui.label(text, {.color = widgets::pick(ui.ctx(), widgets::colors::strong_text), .wrap = wrap});
        log_shown_once(app, text);
    };
    if (!app.engine.loaded) {
        label(app.engine.unavailable_text);
        return;
    }
    const tabs::Tab& tab = *app.active_tab;
    for (const std::string& path : app.waiting_paths) {
        label(i18n::tr_args("window-opening", {{"file", file_name(path)}}));
    }
    if (tab.open_job) {
        // A quick open shows nothing; one that lasts shows what is opening.
        if (document_area::tab_busy_for_display(tab)) {
            label(i18n::tr_args("window-opening", {{"file", file_name(tab.path.value_or(""))}}));
        }
        return;
    }
    if (tab.open_failure) {
        label(open_error_text(tab.open_failure->path, tab.open_failure->error));
        return;
    }
    if (!tab.document && app.waiting_paths.empty()) {
        if (tabs::tab_count(app) == 1) {
            label(std::string(i18n::tr("window-no-document")));
            return;
        }
        // A blank tab among others: how many documents the other tabs hold.
        std::uint64_t open_documents = 0;
        for (std::uint64_t i = 0; i < tabs::tab_count(app); ++i) {
            open_documents += tabs::tab_at(app, i).document ? 1 : 0;
        }
        label(i18n::tr_args("window-documents-open", {{"count", static_cast<double>(open_documents)}}));
    }
}

// Opens that failed in a tab of their own, which closed itself.
void show_failed_opens(App& app, ui::Ui& ui) {
    if (app.failed_opens.empty()) {
        return;
    }
    for (const tabs::OpenFailure& failure : app.failed_opens) {
        const std::string text = open_error_text(failure.path, failure.error);
        ui.label(text, {.color = widgets::pick(ui.ctx(), widgets::colors::warning), .wrap = wrap});
        log_shown_once(app, text);
    }
    if (ui.button(i18n::tr("notice-dismiss")).clicked()) {
        app.failed_opens.clear();
    }
}

// The notice of a previous run that ended abnormally, with its report to copy.
void show_previous_report(App& app, ui::Context& ctx, ui::Ui& ui) {
    if (!app.previous_report) {
        return;
    }
    ui.label(
        i18n::tr_args("notice-previous-report", {{"file", app.previous_report->path.string()}}),
        {.color = widgets::pick(ui.ctx(), widgets::colors::warning), .wrap = wrap});
    if (ui.button(i18n::tr("notice-copy-report")).clicked()) {
        ctx.copy_text(app.previous_report->text);
    }
    if (ui.button(i18n::tr("notice-dismiss")).clicked()) {
        app.previous_report.reset();
    }
}

// Recovery copies are offered until restored or dismissed; a restored copy
// opens as itself, its original file is left as it is.
void offer_found_copies(App& app, ui::Ui& ui) {
    auto& found = app.found_recovery_copies;
    if (found.empty()) {
        return;
    }
    const std::string text =
        found.size() == 1
            ? i18n::tr_args(
                  "recovery-found",
                  {{"name",
                    found.front().original_path ? file_name(found.front().original_path->string())
                                                : std::string(i18n::tr("recovery-untitled"))}})
            : i18n::tr_args("recovery-found-many", {{"count", static_cast<double>(found.size())}});
    ui.label(text, {.color = widgets::pick(ui.ctx(), widgets::colors::warning), .wrap = wrap});
    if (ui.button(i18n::tr("recovery-restore")).clicked()) {
        for (const auto& copy : std::exchange(found, {})) {
            view_log()->info("copie de récupération rouverte : {}", copy.copy_path.string());
            tabs::open_path_in_tab(app, copy.copy_path.string(), std::nullopt);
        }
    }
    if (ui.button(i18n::tr("notice-dismiss")).clicked()) {
        found.clear();
    }
}

// What the document area needs to know of the window around it this frame.
document_area::DocumentAreaCaptures document_area_captures(const App& app) {
    const bool has_document = app.active_tab->document != nullptr;
    const bool hand_modes = app.mode == AppMode::Edit || app.mode == AppMode::Annotate ||
                            app.mode == AppMode::Form || app.mode == AppMode::Protect;
    // The links tool keeps no state of its own yet: it holds nothing here.
    const hand::HandGestureState& gestures = app.hand_gestures;
    document_area::PanZoomPointer pointer{
        .pan_key_held = gestures.pan_key_held,
        .zoom_key_held = gestures.zoom_key_held,
        .simple_drag = gestures.pan_simple_drag};
    if (gestures.pan_dragging != 0 && gestures.pan_button != hand::no_pan_button) {
        pointer.pan_button = gestures.pan_button == 0 ? ui::PointerButton::Primary : ui::PointerButton::Middle;
    }
    return document_area::DocumentAreaCaptures{
        .signature_placing = app.signature_placement_state != 0,
        .annotate_or_protect = app.mode == AppMode::Annotate || (app.mode == AppMode::Protect && has_document),
        .pan = gestures.pointer_taken,
        .hand_tool = app.hand_tool,
        .hand_tool_hold = app.hand_tool && hand_modes,
        .organize_mode = app.mode == AppMode::Organize,
        .pointer = pointer,
        .form_filling = form_filling::form_filling_active(app)};
}

void show_notices(App& app, ui::Context& ctx, ui::Ui& ui) {
    show_previous_report(app, ctx, ui);
    offer_found_copies(app, ui);
    show_failed_opens(app, ui);
}

} // namespace

std::string open_error_text(const std::string& path, const core::error::CoreError& error) {
    if (const auto problem = file_problem(error)) {
        return viewer::open_failure_text(fs::path(path), viewer::FirstPageError{*problem});
    }
    return viewer::open_failure_text(fs::path(path), viewer::FirstPageError{error});
}

std::string path_display_name(const std::string& path) {
    std::string name = file_name(path);
    if (name == "..") {
        return name;
    }
    if (name.size() > 4) {
        std::string suffix = name.substr(name.size() - 4);
        std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) {
            return static_cast<char>(std::tolower(c));
        });
        if (suffix == ".pdf") {
            name.resize(name.size() - 4);
        }
    }
    return name;
}

void log_shown_once(App& app, const std::string& text) {
    if (std::find(app.shown_texts.begin(), app.shown_texts.end(), text) == app.shown_texts.end()) {
        view_log()->info("message affiché : {}", text);
        app.shown_texts.push_back(text);
    }
}

void show_central_area(App& app, ui::Context& ctx, ui::Color32 fill) {
    ui::Frame background = ui::Frame::central_panel(ctx.style());
    background.fill = fill;
    background.inner_margin = {};
    const tabs::Tab& tab = *app.active_tab;
    const bool document_shown = app.engine.loaded && tab.document && !tab.open_job;
    const ui::PanelOutput out = ui::CentralPanel{background}.show(ctx, [&](ui::Ui& ui) {
        if (document_shown) {
            show_notices(app, ctx, ui);
            if (core::engine::document_page_count(*tab.document) == 0) {
                show_zero_page_state(app, ui);
            } else {
                document_area::show_document_area(*app.active_tab, ui, app.repaint_handle, document_area_captures(app));
                // The edit mode's tools over the pages just drawn; redaction
                // marks are not handed to the layer yet, so no press is taken.
                (void)edit_layer::show_edit_page_layers(app, ui);
            }
            // Last, over everything the area drew.
            show_drop_targets(ui);
            return;
        }
        const ui::Rect whole = ui.max_rect();
        ui::ScrollArea{.id = ui::Id::of("document")}.show(ui, [&](ui::Ui& inner) {
            show_notices(app, ctx, inner);
            show_active_tab(app, inner);
        });
        // A loading tab takes drops too; the start screens have a drop zone of their own.
        if (app.engine.loaded && tab.open_job) {
            ui.child_at(whole, std::nullopt, [&](ui::Ui& over) { show_drop_targets(over); });
        }
    });
    // The toast stack and region navigation read where the document lies.
    app.document_area_rect = out.rect;
    app.document_area_band = DocumentAreaBand{
        .shown = app.active_tab->document != nullptr, .left = out.rect.min.x, .right = out.rect.max.x};
}

} // namespace quorvane::app::app
