#include "app/src/app/app_window.hpp"

#include "app/src/app/tab_bar.hpp"

#include "app/src/app/open_results.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/recovery_copies.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "app/src/app/startup_probe.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/document_area/document_area.hpp"
#include "app/src/diagnostics/session_diagnostics.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/motion/motion.hpp"
#include "app/src/search/text_search.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/scroll_area.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/viewer/document_file.hpp"
#include "app/src/viewer/open_failure_text.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <cerrno>

namespace quorvane::app::app {

namespace fs = std::filesystem;

namespace {

auto log() {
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

AppWindow::AppWindow(
    app::App state,
    std::shared_ptr<open_requests::OpenRequestQueue> queue,
    std::shared_ptr<diagnostics::SessionReportSlot> report_slot,
    std::vector<recovery::FoundRecoveryCopy> found_copies)
    : state_(std::move(state))
    , queue_(std::move(queue))
    , report_slot_(std::move(report_slot))
    , found_copies_(std::move(found_copies)) {}

void AppWindow::set_graphics_watch(
    std::shared_ptr<graphics::GraphicsWatch> watch,
    std::vector<recovery::ClaimedRelaunchCopy> claimed) {
    watch_ = std::move(watch);
    claimed_copies_ = std::move(claimed);
}

// A lost device closes the window: before the first frame at once, after it
// with the open documents handed to the relaunched process.
bool AppWindow::close_for_graphics_loss(ui::Context& ctx) {
    if (!watch_ || relaunch_handed_over_ || !graphics::device_loss_reason(*watch_)) {
        return false;
    }
    relaunch_handed_over_ = true;
    if (watch_->first_frame_seen.load()) {
        graphics::RelaunchRequest request;
        std::vector<std::string> paths;
        for (std::uint64_t i = 0; i < tabs::tab_count(state_); ++i) {
            if (const auto path = tabs::tab_match_path(tabs::tab_at(state_, i))) {
                if (i == state_.active_tab_index) {
                    request.active = paths.size();
                }
                paths.push_back(*path);
            }
        }
        // Documents not opened yet go along too.
        paths.insert(paths.end(), waiting_paths_.begin(), waiting_paths_.end());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            request.documents.push_back(graphics::RelaunchDocument{
                .kind = graphics::RelaunchDocument::Kind::File,
                .path = paths[i],
                .original_path = std::nullopt,
                .number = i + 1});
        }
        core::support::logger("quorvane_app::app::graphics")
            ->info("relance de l'application ({} onglet(s) passé(s))", request.documents.size());
        diagnostics::journal_line("relance du moteur graphique");
        const std::lock_guard guard(watch_->relaunch_request_mutex);
        watch_->relaunch_request = std::move(request);
    }
    ctx.send_viewport_cmd(ui::ViewportCommand::close());
    return true;
}

void AppWindow::save(ui::Storage& storage) {
    for (const auto& [key, value] : state_.pending_stored_writes) {
        if (value) {
            storage.set(key, *value);
        } else {
            storage.remove(key);
        }
    }
    state_.pending_stored_writes.clear();
    storage.set(preferences::preferences_key, preferences::write_preferences_text(state_.preferences));
    std::string recent;
    for (const std::string& path : state_.recent.paths) {
        recent += path;
        recent += '\n';
    }
    storage.set("recent_files", std::move(recent));
    // The documents of this session, for the next start when it reopens them.
    std::string open_documents = std::to_string(state_.active_tab_index);
    for (std::uint64_t i = 0; i < tabs::tab_count(state_); ++i) {
        const tabs::Tab& tab = tabs::tab_at(state_, i);
        if (const auto path = tabs::tab_match_path(tab); path && tab.document) {
            open_documents += fmt::format("\n{}\t{}", tab.current_page.value_or(0), *path);
        }
    }
    storage.set("open-document", std::move(open_documents));
    storage.set("data-schema", std::to_string(current_data_schema));
}

void AppWindow::update(ui::Context& ctx, ui::WindowFrame& /*frame*/) {
    if (close_for_graphics_loss(ctx)) {
        return;
    }
    if (!repaint_attached_) {
        jobs::attach_repaint_context(state_.repaint_handle, ctx.repaint_handle());
        repaint_attached_ = true;
    }
    if (report_slot_) {
        if (auto report = diagnostics::take_session_report(*report_slot_, ctx.repaint_handle())) {
            log()->info("rapport de la session précédente affiché : {}", report->path.string());
            previous_report_ = std::move(report);
        }
    }
    take_requests(ctx);
    motion::apply_reduce_motion(ctx, state_.preferences.reduce_motion);
    if (apply_open_results(state_)) {
        ctx.request_repaint();
    }
    state_.abandoned_jobs.reap();
    run_document_work();
    poll_services(ctx);
    take_edit_keys(ctx);
    run_tab_searches();
    update_title(ctx);
    show(ctx);
    tabs::Tab& active = *state_.active_tab;
    if (!active.textures.previous.drawn.empty() || !active.textures.current.drawn.empty()) {
        document_shown_flag().store(true);
    }
    textures::texture_cache_end_frame(active.textures);
    first_frame_ = false;
}

// Changes that waited for the document, and the history group of the work
// in progress.
void AppWindow::run_document_work() {
    const std::uint8_t held = std::exchange(state_.tab_switch_held, 1);
    history::replay_deferred_actions(state_);
    state_.tab_switch_held = held;
    history::apply_pending_history_step(state_);
    poll_recovery_copies(state_);
}

// The keyring's replies, and the signing key kept in line with the preference.
void AppWindow::poll_services(ui::Context& ctx) {
    if (state_.keyring) {
        std::string sign_key = state_.preferences.sign_key.value_or("");
        secrets::poll_keyring(*state_.keyring, ctx.repaint_handle(), sign_key, false);
        state_.preferences.sign_key =
            sign_key.empty() ? std::nullopt : std::optional<std::string>(std::move(sign_key));
    }
}

// Undo, redo and the rotation of the current page from the keyboard.
void AppWindow::take_edit_keys(ui::Context& ctx) {
    tabs::Tab& tab = *state_.active_tab;
    if (!tab.document) {
        return;
    }
    ui::InputState& input = ctx.input_mut();
    const ui::Modifiers ctrl = ui::Modifiers::with_ctrl();
    const ui::Modifiers ctrl_shift{.ctrl = true, .shift = true, .command = true};
    if (input.consume_key(ctrl_shift, ui::Key::Z) > 0 || input.consume_key(ctrl, ui::Key::Y) > 0) {
        history::flush_pending_history(state_);
        history::undo_redo_document(state_, false);
    } else if (input.consume_key(ctrl, ui::Key::Z) > 0) {
        history::flush_pending_history(state_);
        history::undo_redo_document(state_, true);
    }
    const bool left = input.consume_key(ctrl_shift, ui::Key::R) > 0;
    const bool right = !left && input.consume_key(ctrl, ui::Key::R) > 0;
    if (left || right) {
        const std::uint64_t page = tab.current_page.value_or(0);
        if (auto rotation = core::document::page_caches::page_rotation(*tab.document, page)) {
            const int turned = (static_cast<int>(*rotation) + (right ? 1 : 3)) % 4;
            edit_job_rotation(state_, {page}, static_cast<std::uint8_t>(turned));
        }
    }
}

void AppWindow::run_tab_searches() {
    for (std::uint64_t i = 0; i < tabs::tab_count(state_); ++i) {
        tabs::Tab& tab = tabs::tab_at(state_, i);
        if (!tab.document) {
            continue;
        }
        for (search::TextSearch* text_search : {&tab.search, &tab.replace_search}) {
            const auto target =
                search::run_search_thread(*text_search, state_.repaint_handle, tab.document, tab.current_page);
            if (target) {
                tab.view.page_view.scroll_target = viewer::ScrollTarget{
                    .page = target->page,
                    .kind = viewer::ScrollTarget::Kind::PageRect,
                    .area = ui::Rect{{target->rect[0], target->rect[1]}, {target->rect[2], target->rect[3]}}};
                tab.current_page = target->page;
            }
        }
    }
}

void AppWindow::take_requests(ui::Context& ctx) {
    const ui::RepaintHandle repaint = ctx.repaint_handle();
    queue_->register_repaint_target([repaint] { repaint.request_repaint(); });
    if (queue_->take_raise_requested() && !first_frame_) {
        ctx.send_viewport_cmd(ui::ViewportCommand::minimized(false));
        ctx.send_viewport_cmd(ui::ViewportCommand::focus());
    }
    // The first frame shows the window at once; documents open from the next.
    for (std::string& path : queue_->take_paths()) {
        waiting_paths_.push_back(std::move(path));
    }
    if (first_frame_ && !waiting_paths_.empty()) {
        ctx.request_repaint();
    } else {
        for (const std::string& path : std::exchange(waiting_paths_, {})) {
            if (!state_.engine.loaded) {
                log_shown(state_.engine.unavailable_text);
                continue;
            }
            tabs::open_path_in_tab(state_, path, std::nullopt);
        }
    }
    if (const auto links = queue_->take_links(); !links.empty()) {
        log()->info("{} lien(s) de signature ignoré(s) : signature en ligne retirée", links.size());
    }
    if (first_frame_ && !found_copies_.empty()) {
        log()->info("copies de récupération proposées : {}", found_copies_.size());
    }
}

void AppWindow::update_title(ui::Context& ctx) {
    std::string title = "Quorvane";
    if (const auto path = tabs::tab_match_path(*state_.active_tab)) {
        title = file_name(*path) + " — Quorvane";
    }
    if (title != title_) {
        title_ = title;
        ctx.send_viewport_cmd(ui::ViewportCommand::title(title));
    }
}

void AppWindow::log_shown(const std::string& text) {
    if (std::find(shown_texts_.begin(), shown_texts_.end(), text) == shown_texts_.end()) {
        log()->info("message affiché : {}", text);
        shown_texts_.push_back(text);
    }
}

void AppWindow::show(ui::Context& ctx) {
    show_tab_strip(ctx);
    ui::Frame background = ui::Frame::central_panel(ctx.style());
    background.fill = ui::Color32::rgb(0x5a, 0x5a, 0x5e);
    const tabs::Tab& tab = *state_.active_tab;
    if (state_.engine.loaded && tab.document && !tab.open_job) {
        ui::CentralPanel{background}.show(ctx, [&](ui::Ui& ui) {
            show_previous_report(ctx, ui);
            offer_found_copies(ui);
            show_failed_opens(ui);
            show_toasts(ui);
            document_area::show_document_area(*state_.active_tab, ui, state_.repaint_handle);
        });
        return;
    }
    ui::CentralPanel{background}.show(ctx, [&](ui::Ui& ui) {
        ui::ScrollArea{.id = ui::Id::of("document")}.show(ui, [&](ui::Ui& inner) {
            show_previous_report(ctx, inner);
            offer_found_copies(inner);
            show_failed_opens(inner);
            show_toasts(inner);
            show_active_tab(inner);
        });
    });
}

void AppWindow::show_tab_strip(ui::Context& ctx) {
    show_tab_bar(ctx, state_);
    // The active document's name and page count, for the journal.
    const tabs::Tab& active = *state_.active_tab;
    if (active.document) {
        log_shown(i18n::tr_args(
            "window-document-pages",
            {{"name", file_name(active.path.value_or(""))},
             {"pages", static_cast<double>(core::engine::document_page_count(*active.document))}}));
    }
}

void AppWindow::show_active_tab(ui::Ui& ui) {
    const auto label = [&](const std::string& text) {
        ui.label(text, {.color = ui::Color32::white(), .wrap = ui::stock::LabelOptions::Wrap::Wrap});
        log_shown(text);
    };
    if (!state_.engine.loaded) {
        label(state_.engine.unavailable_text);
        return;
    }
    const tabs::Tab& tab = *state_.active_tab;
    for (const std::string& path : waiting_paths_) {
        label(i18n::tr_args("window-opening", {{"file", file_name(path)}}));
    }
    if (tab.open_job) {
        label(i18n::tr_args("window-opening", {{"file", file_name(tab.path.value_or(""))}}));
        return;
    }
    if (tab.open_failure) {
        label(open_error_text(tab.open_failure->path, tab.open_failure->error));
        return;
    }
    if (!tab.document && waiting_paths_.empty()) {
        if (tabs::tab_count(state_) == 1) {
            label(std::string(i18n::tr("window-no-document")));
            return;
        }
        // A blank tab among others: how many documents the other tabs hold.
        std::uint64_t open_documents = 0;
        for (std::uint64_t i = 0; i < tabs::tab_count(state_); ++i) {
            open_documents += tabs::tab_at(state_, i).document ? 1 : 0;
        }
        label(i18n::tr_args(
            "window-documents-open", {{"count", static_cast<double>(open_documents)}}));
    }
}

// The window's notifications, each until dismissed.
void AppWindow::show_toasts(ui::Ui& ui) {
    std::optional<std::size_t> dismissed;
    for (std::size_t i = 0; i < state_.toasts.shown.size(); ++i) {
        const Toast& toast = state_.toasts.shown[i];
        const ui::Color32 color = toast.kind == ToastKind::Error ? ui::Color32::rgb(0xff, 0xa0, 0x90)
                                                                 : ui::Color32::white();
        ui.scope([&](ui::Ui& row) {
            row.label(toast.text, {.color = color, .wrap = ui::stock::LabelOptions::Wrap::Wrap});
            log_shown(toast.text);
            if (toast.buttons[0] &&
                toast.buttons[0]->action.kind == ToastAction::Kind::ErrorDetails) {
                row.label(
                    toast.buttons[0]->action.details,
                    {.color = color, .wrap = ui::stock::LabelOptions::Wrap::Wrap});
            }
            if (row.button(i18n::tr("notice-dismiss")).clicked()) {
                dismissed = i;
            }
        });
    }
    if (dismissed) {
        state_.toasts.shown.erase(
            state_.toasts.shown.begin() + static_cast<std::ptrdiff_t>(*dismissed));
    }
}

// Opens that failed in a tab of their own, which closed itself.
void AppWindow::show_failed_opens(ui::Ui& ui) {
    if (state_.failed_opens.empty()) {
        return;
    }
    for (const tabs::OpenFailure& failure : state_.failed_opens) {
        const std::string text = open_error_text(failure.path, failure.error);
        ui.label(
            text,
            {.color = ui::Color32::rgb(0xff, 0xd0, 0x80),
             .wrap = ui::stock::LabelOptions::Wrap::Wrap});
        log_shown(text);
    }
    if (ui.button(i18n::tr("notice-dismiss")).clicked()) {
        state_.failed_opens.clear();
    }
}

// The notice of a previous run that ended abnormally, with its report to copy.
void AppWindow::show_previous_report(ui::Context& ctx, ui::Ui& ui) {
    if (!previous_report_) {
        return;
    }
    ui.label(
        i18n::tr_args("notice-previous-report", {{"file", previous_report_->path.string()}}),
        {.color = ui::Color32::rgb(0xff, 0xd0, 0x80), .wrap = ui::stock::LabelOptions::Wrap::Wrap});
    if (ui.button(i18n::tr("notice-copy-report")).clicked()) {
        ctx.copy_text(previous_report_->text);
    }
    if (ui.button(i18n::tr("notice-dismiss")).clicked()) {
        previous_report_.reset();
    }
}

// Recovery copies are offered until restored or dismissed; a restored copy
// opens as itself, its original file is left as it is.
void AppWindow::offer_found_copies(ui::Ui& ui) {
    if (found_copies_.empty()) {
        return;
    }
    const std::string text =
        found_copies_.size() == 1
            ? i18n::tr_args(
                  "recovery-found",
                  {{"name",
                    found_copies_.front().original_path
                        ? file_name(found_copies_.front().original_path->string())
                        : std::string(i18n::tr("recovery-untitled"))}})
            : i18n::tr_args(
                  "recovery-found-many", {{"count", static_cast<double>(found_copies_.size())}});
    ui.label(
        text,
        {.color = ui::Color32::rgb(0xff, 0xd0, 0x80), .wrap = ui::stock::LabelOptions::Wrap::Wrap});
    if (ui.button(i18n::tr("recovery-restore")).clicked()) {
        for (const auto& copy : std::exchange(found_copies_, {})) {
            log()->info("copie de récupération rouverte : {}", copy.copy_path.string());
            tabs::open_path_in_tab(state_, copy.copy_path.string(), std::nullopt);
        }
    }
    if (ui.button(i18n::tr("notice-dismiss")).clicked()) {
        found_copies_.clear();
    }
}

} // namespace quorvane::app::app
