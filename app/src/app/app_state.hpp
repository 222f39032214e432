// The application state: the one record behind the window. It owns the
// document tabs (the active tab held apart from the list), the work mode,
// the engine slot, the preferences and the window-wide state that outlives
// a frame. It is built once at start from the stored state and lives until
// the window's loop ends; only the interface thread touches it, workers get
// copies or shared references.
#pragma once

#include "app/src/app/file_dialogs/file_dialog_host.hpp"
#include "app/src/app/pointer_interaction.hpp"
#include "app/src/app/recent_files.hpp"
#include "app/src/app/modes/inspector_subject.hpp"
#include "app/src/app/recovery/recovery_registry.hpp"
#include "app/src/app/recovery/recovery_scan.hpp"
#include "app/src/app/signature_panel.hpp"
#include "app/src/app/tabs/tab.hpp"
#include "app/src/app/hand/hand_state.hpp"
#include "app/src/app/status_bar/status_bar_texts.hpp"
#include "app/src/app/toasts.hpp"
#include "app/src/app/tool_finder/tool_finder_state.hpp"
#include "app/src/history/deferred_action.hpp"
#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/dialogs/blocking_dialog.hpp"
#include "app/src/document_actions/save_kinds.hpp"
#include "app/src/diagnostics/session_journal.hpp"
#include "app/src/graphics/watch.hpp"
#include "app/src/i18n/ui_language.hpp"
#include "app/src/jobs/certified_signing_job.hpp"
#include "app/src/jobs/file_read_job.hpp"
#include "app/src/jobs/insert_pdf_job.hpp"
#include "app/src/jobs/job_thread.hpp"
#include "app/src/jobs/repaint.hpp"
#include "app/src/open_requests/queue.hpp"
#include "app/src/preferences/preferences.hpp"
#include "app/src/secrets/keyring.hpp"
#include "app/src/ui/types.hpp"
#include "app/src/widgets/tab_strip/tab_strip.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/update/release_version.hpp"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::ui {
class Storage;
}

namespace quorvane::app::app {

namespace updates {
struct WindowUpdates;
}

// The six work modes, by their stored byte.
enum class AppMode : std::uint8_t { Read = 0, Edit = 1, Annotate = 2, Organize = 3, Form = 4, Protect = 5 };

// The document engine as start-up left it: loaded, or the text that says why
// not (shown to the user; opening documents then does nothing).
struct EngineState {
    std::optional<core::engine::PdfEngine> loaded{};
    std::string unavailable_text{};
};

// The zoom stored for when no document is open.
struct ZoomChoice {
    enum class Kind : std::uint8_t { FitWidth, FitPage, Scale };
    Kind kind = Kind::FitWidth;
    float factor = 1.0f; // for Scale, 0.05..20
    friend bool operator==(const ZoomChoice&, const ZoomChoice&) = default;
};

using catalogue::SidePanelKind;

struct SidePanel {
    std::string storage_name = "pages-sidebar";
    float width = 200.0f; // 160..360
    bool open = true;     // exactly when a kind is selected
    std::optional<SidePanelKind> selected = SidePanelKind::Thumbnails;
    std::optional<bool> rail_names{};
    // The panel the rail shows again when it opens.
    std::optional<SidePanelKind> remembered{};
    // The panel under the search results, shown again when they close.
    std::optional<SidePanelKind> under_results{};
    // The organize mode closed the thumbnails; leaving it brings them back.
    bool organize_hid_thumbnails = false;
};

// Inspector visibility per mode, in the order read, annotate, form, edit,
// organize, protect; a mode whose `set` is false keeps its own default.
struct InspectorVisibility {
    std::array<bool, 6> visible{};
    std::array<bool, 6> set{};
    friend bool operator==(const InspectorVisibility&, const InspectorVisibility&) = default;
};

// The user agreement as accepted ("contrat-licence").
struct UserAgreement {
    std::string first{};
    std::string second{};
};

inline constexpr std::uint32_t current_data_schema = 2;

// Where the document view lies, written by the central area every pass:
// whether a document is shown and its left and right edges in points.
struct DocumentAreaBand {
    bool shown = false;
    float left = 0.0f;
    float right = 0.0f;
};

// What start-up leaves for the first frame about the graphics back-end: the
// program was relaunched after a lost device, or it fell back to another
// back-end after the ones listed failed.
struct GraphicsStartupNotice {
    enum class Kind : std::uint8_t { Relaunched, FellBack };
    Kind kind = Kind::Relaunched;
    bool documents_handed_over = false;
    std::vector<graphics::GraphicsBackend> failed{};
    graphics::GraphicsBackend used = graphics::GraphicsBackend::Auto;
};

// A graphics relaunch waiting for the tabs' running work.
struct GraphicsRestartRequest {
    std::optional<std::vector<graphics::GraphicsBackend>> order{};
    std::chrono::steady_clock::time_point since{};
};

// Pages dragged out of a tab's organiser, waiting to be dropped on another
// tab: a picture of the first of them, their indices and the source tab.
struct PageTransfer {
    std::optional<ui::TextureHandle> thumbnail{};
    std::vector<std::uint64_t> pages{};
    std::uint64_t source_tab_id = 0;
};

struct App {
    // Engine.
    EngineState engine{};

    // Tabs and mode. The slot of `tabs` at `active_tab_index` is empty, every
    // other slot holds a tab; `active_tab` is always present.
    std::vector<std::unique_ptr<tabs::Tab>> tabs{};
    std::unique_ptr<tabs::Tab> active_tab{};
    std::uint64_t active_tab_index = 0;
    AppMode mode = AppMode::Read;
    InspectorVisibility inspector_visible{};
    std::uint8_t theme_choice = 0; // 0 system, 1 light, 2 dark
    tabs::ViewDefaults view_defaults{};
    std::optional<ZoomChoice> default_zoom{};
    std::uint8_t language_preference = i18n::follow_system_language;
    i18n::UiLanguage ui_language = i18n::UiLanguage::English;
    std::uint8_t tab_switch_held = 0;
    bool hand_tool = false;
    std::uint8_t active_task_panel = 255; // a file tool, 8 decoration, 255 none
    std::optional<catalogue::CatalogCommand> chosen_catalog_command{};
    bool inspector_shown = false;
    // The tool finder is open (it takes the right-hand side).
    bool tool_finder_open = false;
    // A text recognition replaced the active document in this pass; a
    // narrow window then closes its task panel.
    bool ocr_result_applied = false;
    // The inspector's subject as last seen while the pointer was idle;
    // none before the first look.
    std::optional<InspectorSubject> last_inspector_subject{};
    bool full_screen = false;
    history::HistoryStep pending_history_step{};
    std::uint64_t history_steps_in_flight = 0;

    // Preferences and stored state.
    preferences::Preferences preferences{};
    std::map<std::string, std::optional<std::string>> pending_stored_writes{};
    std::optional<UserAgreement> user_agreement{};
    std::optional<core::update::ReleaseVersion> app_version_seen{};
    std::optional<core::update::ReleaseVersion> current_version{};
    std::optional<std::uint64_t> last_update_check{};
    // The update check, download and armed installation of this run, and
    // what earlier updates left behind; none until the window's creation.
    std::shared_ptr<updates::WindowUpdates> updates{};

    // Panels and views.
    widgets::TabStripState tab_strip{};
    SidePanel side_panel{};
    float thumbnail_width = 320.0f; // 60..320
    RecentFiles recent{};

    // Work folders.
    std::filesystem::path office_work_dir{};
    std::shared_ptr<const std::optional<std::filesystem::path>> app_data_dir{};

    // Jobs.
    jobs::JobRepaintHandle repaint_handle{};
    jobs::ThreadReaper abandoned_jobs{};
    // The system keyring that holds the signing key.
    std::optional<secrets::KeyringState> keyring{};
    // Jobs of the whole window; each holds a document until its done flag is set.
    std::vector<jobs::JobThread> app_jobs{};
    // The toast queue, run by the toast stack at the end of every pass.
    Toasts toasts{};
    // At most one page drag carried between tabs.
    std::optional<PageTransfer> pending_page_transfer{};
    bool restored = false;
    // Recovery copies: frozen once the copies to keep were written at a
    // close requested by the system; the warning of a failed copy is shown
    // once until every tab succeeds again.
    bool recovery_frozen = false;
    bool recovery_failure_shown = false;
    std::optional<std::chrono::nanoseconds> recovery_interval_override{};
    // Opens that failed in a tab made only to receive them (the tab closed
    // itself): shown by the window until dismissed.
    std::vector<tabs::OpenFailure> failed_opens{};

    // The frame: what one pass leaves for the next (the frame itself keeps
    // nothing between passes).
    bool fonts_ready = false;
    // The window's content is narrower than 1280 points.
    bool narrow_window = false;
    // Taken on the first pass of each displayed frame.
    std::chrono::steady_clock::time_point frame_started_at{};
    // An inactive tab stands in the active position for its turn of the
    // per-tab steps; code that would open or switch tabs stays within it.
    bool processing_background_tab = false;
    // Full screen or the reading mode; the reading mode alone; the window
    // reported full screen since the presentation last changed.
    bool presentation_active = false;
    bool reading_mode = false;
    bool presentation_pending = false;
    // 0 while no signature is being placed.
    std::uint32_t signature_placement_state = 0;
    // The view setting that hides the menu bar; the menus' chords are then
    // left to them.
    bool hide_menu_bar = false;
    // The copy command asked for the selection's text; the copy step of the
    // pass serves it once.
    bool copy_requested = false;
    // The document view and the document area's rectangle as the central
    // area left them in this pass.
    DocumentAreaBand document_area_band{};
    ui::Rect document_area_rect{};
    // The kind of the region that F6 or Shift+F6 moved the focus into last.
    std::uint8_t last_focus_region = 0;
    // Text the toolkit puts on the clipboard at the next pass.
    std::optional<std::string> pending_clipboard_text{};
    // The title last sent to the window.
    std::string window_title{};
    // The status bar's page texts, translated again only when they change.
    status_bar::StatusBarTexts status_bar_texts{};
    // Pan and zoom gestures over the document, with the temporary keys.
    hand::HandGestureState hand_gestures{};

    // Requests of later launches, and the documents they hand over that
    // wait for the window to be up before they open.
    std::shared_ptr<open_requests::OpenRequestQueue> open_requests{};
    std::vector<std::string> waiting_paths{};
    // The insertion of PDFs dropped on the organiser's grid, while it runs.
    std::optional<jobs::InsertPdfJob> insert_pdf_job{};

    // The file panels' reading of the document: queries waiting for the
    // document to be quiet (one of each kind), the instant before which
    // none starts, the running ones in start order; the document the panels
    // last saw (tab id, document serial, edit counter), whose change
    // re-arms the wait.
    std::vector<file_tools::DocumentCommand> pending_document_queries{};
    std::optional<std::chrono::steady_clock::time_point> document_queries_not_before{};
    std::vector<jobs::DocumentQueryJob> document_query_jobs{};
    std::array<std::uint64_t, 3> file_panels_document{};
    // The layers panel's tree, as the last layers query read it.
    std::optional<core::advanced::OptionalContent> layers_tree{};
    // Certified signing: the running job, the password the signed copy
    // opens with, and the tab that asked with the document name for a
    // failure report.
    std::optional<jobs::CertifiedSigningJob> certified_signing_job{};
    std::optional<std::string> certified_signing_password{};
    std::optional<std::pair<std::uint64_t, std::optional<std::string>>> certified_signing_origin{};
    SignaturePanelState signature_panel{};
    // The signature or initials library changed since it was last written.
    bool signatures_changed = false;
    // Opens a file with the desktop's application in place of xdg-open
    // (tests); answers the failure text.
    std::function<std::expected<void, std::string>(const std::filesystem::path&)> file_opener_override{};
    // The report of a previous run that ended abnormally: the slot the
    // session journal fills at start-up, then the report until dismissed.
    std::shared_ptr<diagnostics::SessionReportSlot> startup_report_notice{};
    std::optional<diagnostics::SessionReport> previous_report{};
    // Copies left by a run that ended abnormally, newest first.
    std::vector<recovery::FoundRecoveryCopy> found_recovery_copies{};
    // Texts already written to the log as shown, once each.
    std::vector<std::string> shown_texts{};

    // Graphics: the device watch and the relaunch copies this process
    // claimed (their locks are held while the window lives).
    std::shared_ptr<graphics::GraphicsWatch> graphics_watch{};
    std::vector<recovery::ClaimedRelaunchCopy> claimed_relaunch_copies{};
    std::optional<GraphicsStartupNotice> graphics_notice{};
    std::optional<GraphicsRestartRequest> graphics_restart{};
    // The window closes for a graphics relaunch (its documents handed over).
    bool relaunch_handed_over = false;

    // Closing: the registry shared with start-up (system-close flag, exit
    // hook, copies on disk), the close by the system under way and how long
    // it may wait for running work (3 s when none), and whether the window
    // may close with no further question.
    std::shared_ptr<recovery::RecoveryRegistry> recovery_registry =
        std::make_shared<recovery::RecoveryRegistry>();
    std::optional<std::chrono::steady_clock::time_point> system_close_started{};
    std::optional<std::chrono::nanoseconds> system_close_wait{};
    bool exit_approved = false;
    // The quit found nothing at stake: the window closes at the next pass.
    bool window_close_requested = false;
    bool recovery_copies_kept = false;
    std::optional<std::filesystem::path> stored_state_file{};

    // Sequences over tabs, by tab id: closed at once; saved one after the
    // other; closed one at a time (asking where a document is modified);
    // saved then quit. The tab active when a list was asked to close comes
    // back when the sequences are abandoned.
    std::vector<std::uint64_t> tabs_to_close_now{};
    std::optional<std::deque<std::uint64_t>> save_all_queue{};
    std::optional<std::deque<std::uint64_t>> save_all_then_quit_queue{};
    std::deque<std::uint64_t> tabs_to_close{};
    std::optional<std::uint64_t> close_list_return_tab{};
    // A quit waits for busy tabs.
    bool quit_pending = false;
    // The one dialog shown over the window.
    std::optional<dialogs::BlockingDialog> blocking_dialog{};

    // Stored values written as soon as they change.
    bool preferences_changed = false;
    bool agreement_changed = false;
    // The documents whose scan banner the user declined are
    // `recent.scan_banner_hidden`.
    bool scan_offer_declined_changed = false;

    // What the bars and panels left of the window for the central region in
    // this pass.
    ui::Rect central_rect{};
    // The tool finder's search, results and choice (open: tool_finder_open).
    tool_finder::ToolFinderState tool_finder{};
    // File dialogs and saves: the one host every file dialog goes through,
    // the folder of the last file dialog, the pointer interaction a save
    // may wait for, the save parked meanwhile and the byte that says so.
    file_dialogs::FileDialogHost file_dialog_host{};
    std::optional<std::filesystem::path> last_dialog_folder{};
    PointerInteraction pointer_interaction{};
    std::optional<document_actions::PendingSaveRequest> pending_save_request{};
    std::uint8_t save_waits_for_edit = 0;
    // The edit inspector opens on its details section (asked from the
    // edit task panel).
    bool edit_inspector_details = false;
    // The top bar and the mode tool strip: where the mode tabs and the
    // all-tools button lay in the last pass (the onboarding guide points at
    // them); the help window is asked for; the
    // member each group of the strip showed last, by (mode, item index);
    // where the strip showed the spotlit command; the catalogue commands
    // picked in the bars during the pass, run after them.
    std::optional<ui::Rect> mode_tabs_rect{};
    std::optional<ui::Rect> all_tools_rect{};
    bool help_window_open = false;
    std::map<std::pair<std::uint8_t, std::uint64_t>, std::uint64_t> strip_group_choice{};
    std::optional<ui::Rect> tool_spotlight_rect{};
    std::vector<catalogue::CatalogCommand> queued_strip_commands{};
    // The full-window screen (combine, compare, convert) that stands in
    // place of the document view; 0 when the document view shows.
    std::uint8_t full_window_screen = 0;

    App() = default;
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    App(App&&) noexcept = default;
    App& operator=(App&&) noexcept = default;
    ~App();
};

// What the window's creation hands to the construction.
struct AppStart {
    std::expected<core::engine::PdfEngine, core::error::CoreError> engine_status{
        std::unexpected(core::error::CoreError{})};
    std::optional<std::string> start_document{};
    std::optional<std::filesystem::path> data_folder{};
};

// Builds the application state from the stored state (`storage` may be
// none: every key then reads as missing). Never fails: a stored value that
// is missing or does not read leaves the default of its field.
App build_app_state(AppStart start, const ui::Storage* storage);

// The stored zoom text: "fit-width", "fit-page" or a factor within 0.05..20.
std::optional<ZoomChoice> parse_zoom_choice(std::string_view text);

// The stored "inspector" text applied over no setting.
InspectorVisibility parse_inspector_visibility(std::string_view text);

// The stored "panel" name: none for "none", else its kind, thumbnails for
// anything unknown.
std::optional<SidePanelKind> parse_side_panel_kind(std::string_view text);

// The side panel's width from its stored words (the second one), clamped to
// 160..360; 200 when there is none or it does not read.
float parse_side_panel_width(std::string_view text);

} // namespace quorvane::app::app
