// One open document of the window with its view state and the jobs working
// on it. A tab lives in a box of its own and is moved between the tab list
// and the active slot, never copied. Everything here is touched on the
// interface thread only, except what jobs share through the reference
// counts (the document, reply channels, stop and done flags).
#pragma once

#include "app/src/app/recovery/tab_recovery.hpp"
#include "app/src/app/form_fields_panel/field_properties.hpp"
#include "app/src/app/form_filling/filling_state.hpp"
#include "app/src/app/redaction_panel/redaction_marks.hpp"
#include "app/src/edit/edit_session.hpp"
#include "app/src/annotate/annotation_op.hpp"
#include "app/src/annotate/tool_defaults.hpp"
#include "app/src/app/hand/object_commands.hpp"
#include "app/src/app/tabs/organize_state.hpp"
#include "app/src/app/tabs/save_checks.hpp"
#include "app/src/document_actions/file_action.hpp"
#include "app/src/document_area/document_view.hpp"
#include "app/src/history/deferred_action.hpp"
#include "app/src/history/history.hpp"
#include "app/src/jobs/job_thread.hpp"
#include "app/src/jobs/open_job.hpp"
#include "app/src/jobs/page_transfer_job.hpp"
#include "app/src/jobs/page_tree_precheck_job.hpp"
#include "app/src/jobs/save_job.hpp"
#include "app/src/jobs/undo_snapshot_job.hpp"
#include "app/src/jobs/scan_check_job.hpp"
#include "app/src/search/text_search.hpp"
#include "app/src/text_selection/selection_state.hpp"
#include "app/src/textures/texture_cache.hpp"
#include "app/src/viewer/page_layout.hpp"
#include "core/src/atomic_write/file_identity.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/navigation/outline_tree.hpp"

#include <chrono>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::app::app::tabs {

enum class ZoomMode : std::uint8_t { Scale = 0, FitWidth = 1, FitPage = 2 };

using ViewLayoutMode = viewer::ViewLayoutMode;

struct ViewRect {
    float min_x = std::numeric_limits<float>::infinity();
    float min_y = std::numeric_limits<float>::infinity();
    float max_x = -std::numeric_limits<float>::infinity();
    float max_y = -std::numeric_limits<float>::infinity();
    [[nodiscard]] bool is_empty() const { return !(min_x < max_x && min_y < max_y); }
};

enum class PageScrollState : std::uint32_t { Requested = 0, UnderWay = 1, Idle = 2 };

struct PageScroll {
    std::uint64_t page = 0;
    PageScrollState state = PageScrollState::Idle;
    float offset_x = 0;
    float offset_y = 0;
};

// A spot of a page to bring on screen once the page view lays that page out.
struct PageTarget {
    std::uint64_t page = 0;
    std::int32_t kind = -1; // -1 none; 0, 1, 2 the forms of spot the page view knows
    float values[4]{};
};

// The page-view defaults a new tab starts from.
struct ViewDefaults {
    ViewLayoutMode view_mode = ViewLayoutMode::Continuous;
};

// A background job of the tab on its document, kept until it is done.
struct DocumentJob {
    jobs::JobThread thread{};
    jobs::StopFlag stop{};
    std::chrono::steady_clock::time_point started{};
};

// Why the tab's last open failed: the error, kept for the tab's own display.
struct OpenFailure {
    std::string path{};
    core::error::CoreError error{};
};

// The text of the tab's place in the tab strip, kept until the name it was
// made from changes.
struct TabLabel {
    std::string title{};
    // The path or document title the title was made from.
    std::string source{};
    bool source_is_path = false;
    // The document's full path, shown on hover.
    std::optional<std::string> tooltip{};
};

struct Tab {
    // Identity and document.
    std::uint64_t id = 0;
    std::uint64_t document_serial = 0;
    std::shared_ptr<core::document::OpenDocument> document{};
    std::optional<std::string> path{};
    std::optional<jobs::OpenJob> open_job{};
    std::optional<OpenFailure> open_failure{};
    bool close_if_open_fails = false;
    // The page to go to once the document opened (a reopened tab), when the
    // document has more pages than that.
    std::optional<std::uint64_t> page_after_open{};
    std::vector<DocumentJob> document_jobs{};
    // The save running on the document; its outcome waits in the job until
    // it can be applied.
    std::optional<jobs::SaveJob> save_job{};
    // What runs once the file job ends (closing the tab, quitting): after a
    // successful save only; a failed or refused one drops it.
    std::optional<document_actions::FileAction> after_job_action{};
    // Pages being copied in from elsewhere, inserted when they arrive.
    std::optional<jobs::PageInsertionJob> page_insertion_job{};
    // The user chose to leave the document's changes unsaved for the quit
    // under way.
    bool changes_discarded_for_quit = false;

    // Page view.
    std::optional<std::uint64_t> scroll_request{};
    std::optional<std::uint64_t> current_page{};
    std::uint64_t anchor_page = 0;
    bool rezoom_pending = false;
    ViewRect visible_rect{};
    float scroll_x = 0;
    float scroll_y = 0;
    float zoom = 1.0f;
    // The view's own turn of the pages, in quarter turns clockwise (0 to 3);
    // the document is not changed by it.
    std::uint8_t view_rotation = 0;
    ZoomMode zoom_mode = ZoomMode::FitWidth;
    ViewLayoutMode view_mode = ViewLayoutMode::Continuous;
    PageScroll page_scroll{};
    std::optional<PageTarget> page_target{};
    // The document's change counter on the first pass of the frame: an
    // action compares it with the counter now to know whether the document
    // changed during the frame.
    std::uint64_t change_counter_at_frame_start = 0;
    float last_pixels_per_point = 1.0f;
    std::vector<std::uint64_t> page_selection{};
    // The page images (with their render thread, stopped when the tab goes)
    // and the page view's own state.
    textures::TextureCache textures{};
    document_area::DocumentView view{};
    // The text and object selection with the page data it reads; the
    // document search and the find-and-replace panel's search.
    text_selection::TextSelectionState text_selection{};
    search::TextSearch search{};
    search::TextSearch replace_search{};

    // Work state.
    history::History history{};
    std::deque<history::DeferredEntry> deferred_actions{};
    bool replaying_deferred = false;
    OrganizeState organize{};
    std::uint8_t annotation_tool = 0; // the annotation tool chosen, 0 select
    // The operations queued for the annotation executor, the request in
    // flight and the executor itself (started the first time the tab is
    // processed with a document).
    annotate::TabAnnotationState annotations{};
    std::uint8_t page_tool = 255;     // the organiser's page tool, 255 none
    std::uint64_t page_revision = 0;
    // The copy kept while the document has unsaved changes.
    recovery::TabRecovery recovery{};
    bool annotations_unsaved = false;
    // The outcome of the last image copy, reported once: 0 failed,
    // 1 succeeded, 2 nothing to report.
    std::uint8_t image_copy_result = 2;
    // The tab strip's text for the tab; none until the strip first shows it.
    std::optional<TabLabel> label{};
    // The annotation tools' defaults and the selected annotation.
    annotate::AnnotationToolDefaults annotation_tools{};
    // What the checks before a save read.
    SaveChecks save_checks{};
    // The pages the view left through the page field, newest last (at most
    // 100), and the pages to go forward to again.
    std::vector<std::uint64_t> back_pages{};
    std::vector<std::uint64_t> forward_pages{};
    // The document's page labels, one per page (empty: none), as read for
    // the document and edit counter in `page_labels_read_for`.
    std::vector<std::string> page_labels{};
    std::optional<std::pair<const void*, std::uint64_t>> page_labels_read_for{};
    // The edit mode's object commands with why each cannot run now: the
    // object context menu's list and the floating object bar's.
    std::vector<hand::ObjectCommandEntry> object_menu_entries{};
    std::vector<hand::ObjectCommandEntry> object_bar_entries{};
    // The edit mode's tools: Add Text or the Image tool chosen (neither: the
    // Select tool), find and replace open, the form design open and whether
    // it was entered from the form mode; the edit session and the design.
    std::uint8_t add_text_active = 0;
    std::uint8_t image_tool_active = 0;
    std::uint8_t find_replace_open = 0;
    std::uint8_t form_design_open = 0;
    std::uint8_t form_design_from_form = 0;
    edit::EditSession edit_session{};
    form_fields_panel::FormDesignState form_design{};
    // The redaction marking chosen: 0 text, 1 area, 2 not chosen yet.
    std::uint8_t redaction_kind = 2;
    // The one annotation selected (page, annotation id), and the redaction
    // marks of the document as last read, with the serial they were read for.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> selected_annotation{};
    std::vector<redaction_panel::RedactionMarkEntry> redaction_marks{};
    std::optional<std::uint64_t> redaction_marks_serial{};
    // The form-filling view's state, and what the form's scripts asked of
    // the window, carried out by the frame update in order.
    form_filling::FormFillingState form_filling{};
    std::deque<core::form_script::FormUiEffect> form_ui_effects{};
    // The undo snapshot being prepared after the last change and the one
    // prepared, each with the edit counter it belongs to.
    std::optional<jobs::UndoSnapshotJob> undo_snapshot_job{};
    std::optional<jobs::PreparedUndoSnapshot> prepared_undo_snapshot{};
    // The history counter up to which a toast offers no undo button.
    std::uint64_t undo_toast_baseline = 0;
    // The notices about signed documents, each shown once while the
    // document stays in the tab.
    bool signed_kept_notice_shown = false;
    bool signed_broken_notice_shown = false;
    bool certified_warning_shown = false;
    bool save_over_signed_chosen = false;
    // The scanned-page check: the running job, its last answer (none until
    // the first answer for the document) with a second copy, and its banner
    // (asked for by the start at installation, shown, closed by the user).
    std::optional<jobs::ScanCheckJob> scan_check_job{};
    std::optional<std::vector<std::uint64_t>> scanned_pages{};
    std::vector<std::uint64_t> scanned_pages_copy{};
    bool scan_banner_requested = false;
    bool scan_banner_visible = false;
    bool scan_banner_closed = false;
    // Checks replaced by a newer one, kept until their thread ends.
    std::vector<jobs::JobThread> replaced_scan_checks{};
    // The missing-font notice is still to be decided for the installed
    // document; the document waits to be read again with new font packs.
    bool font_check_pending = false;
    bool font_reload_pending = false;
    // The document's outline as last read after a change of its pages.
    std::vector<core::navigation::OutlineNode> outline{};
    // The document's file as last read or written (absent: nothing to
    // compare), so that a save over it notices a change made by somebody
    // else; and the user's choice to save over a signed file in this tab.
    core::atomic_write::FileIdentity file_identity{};
    // The page-tree check started when the document was installed, and a
    // positive answer that came while the document was shared, applied once
    // the tab holds it alone (both keyed with what the document was).
    std::optional<jobs::PageTreeJob> page_tree_job{};
    std::optional<jobs::PageTreeVerdictKey> pending_page_tree_verdict{};
};

// A new number from the process-wide counter of tab ids (from 1, never reused).
std::uint64_t next_tab_id();
// A new number from the process-wide counter of document serials (from 1).
std::uint64_t next_document_serial();

// A blank tab with a new id and document serial, the organiser state given
// and the view mode of the defaults.
std::unique_ptr<Tab> assemble_tab(OrganizeState organize, const ViewDefaults& defaults);

// The path a tab is matched by: its document's file path, else its own path.
std::optional<std::string> tab_match_path(const Tab& tab);

// A tab with a document or an open job running is busy for opening.
bool tab_busy(const Tab& tab);

// Tells every job of the tab to stop and hands their threads to `reaper`
// (the open job's result is abandoned with its channel).
void stop_tab_jobs(Tab& tab, jobs::ThreadReaper& reaper);

} // namespace quorvane::app::app::tabs
