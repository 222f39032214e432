#include "app/src/app/app_update.hpp"

#include "app/src/app/app_menus.hpp"
#include "app/src/app/app_state.hpp"
#include "app/src/app/background_work.hpp"
#include "app/src/app/commands.hpp"
#include "app/src/app/copy_steps.hpp"
#include "app/src/app/find_bar.hpp"
#include "app/src/app/form_filling/filling_frame.hpp"
#include "app/src/app/drop.hpp"
#include "app/src/app/file_panels.hpp"
#include "app/src/app/frame_end.hpp"
#include "app/src/app/frame_start.hpp"
#include "app/src/app/hand/central_region.hpp"
#include "app/src/app/graphics.hpp"
#include "app/src/app/hand/object_commands.hpp"
#include "app/src/app/hand/page_menus.hpp"
#include "app/src/app/hand/pan_zoom.hpp"
#include "app/src/app/whats_new/whats_new_window.hpp"
#include "app/src/app/launch_requests.hpp"
#include "app/src/app/main_bar/main_bar.hpp"
#include "app/src/app/files.hpp"
#include "app/src/app/tabs/upkeep.hpp"
#include "app/src/app/tool_finder/tool_finder.hpp"
#include "app/src/app/window_state.hpp"
#include "app/src/app/mode_panels.hpp"
#include "app/src/app/mode_request.hpp"
#include "app/src/app/regions.hpp"
#include "app/src/app/tab_bar.hpp"
#include "app/src/app/window_view.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/view_rotation.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/search/text_search.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/widgets/toast/toast_stack.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/src/engine/page_queries.hpp"

namespace quorvane::app::app {

namespace {

// The tab strip (not in full screen or the reading mode), and the active
// document's name and page count for the log.
void show_bars(App& app, ui::Context& ctx) {
    if (!app.presentation_active) {
        show_app_menu_bar(app, ctx);
        show_tab_bar(ctx, app);
    }
    // The top bar and the mode tool strip, then the commands picked in them.
    main_bar::show_main_bar_rows(app, ctx);
    const tabs::Tab& active = *app.active_tab;
    if (active.document) {
        log_shown_once(
            app,
            i18n::tr_args(
                "window-document-pages",
                {{"name", std::filesystem::path(active.path.value_or("")).filename().string()},
                 {"pages", static_cast<double>(core::engine::document_page_count(*active.document))}}));
    }
}

// Every tab's two searches take their step; a result to show becomes the
// page view's scroll target and the current page.
void feed_find_searches(App& app) {
    for (std::uint64_t i = 0; i < tabs::tab_count(app); ++i) {
        tabs::Tab& tab = tabs::tab_at(app, i);
        if (!tab.document) {
            continue;
        }
        for (search::TextSearch* text_search : {&tab.search, &tab.replace_search}) {
            const auto target =
                search::run_search_thread(*text_search, app.repaint_handle, tab.document, tab.current_page);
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

// The edit worker of the active tab, then the pending history step.
void drive_edit_worker(App& app) {
    history::apply_pending_history_step(app);
}

} // namespace

bool main_window_has_input(const App& app) {
    return !app.blocking_dialog.has_value();
}

void app_update(App& app, ui::Context& ctx, ui::WindowFrame& frame) {
    start_pass(app, ctx);
    if (!interface_fonts_ready(app, ctx)) {
        return;
    }
    attach_repaint_notifier(app, ctx);
    attach_dialog_parent(app, frame);
    keep_idle_cursor(ctx);
    show_startup_notices(app, ctx);
    hand_over_clipboard_text(app, ctx);
    // length unit, organize grid focus
    replay_pending_save(app, ctx);
    process_document_files(app, ctx);
    // recent-file thumbnails, office conversion results
    poll_background_jobs(app, ctx);
    run_graphics_step(app, ctx);
    apply_page_insertion_result(app);
    tabs::run_tab_upkeep(app, ctx);
    process_file_panel_results(app, ctx);
    // downloads; signature, form and script results
    apply_page_tone(app);
    // tool finder keys and pick
    tool_finder::run_tool_finder_step(app, ctx);
    const FrameSample sample = sample_frame(app);
    update_window_state(app, ctx);
    take_open_requests(app, ctx);
    // online signing replies
    handle_dropped_files(app, ctx);
    handle_window_keys(app, ctx);
    hand::update_temporary_keys(app, ctx); // the temporary pan and zoom keys
    show_bars(app, ctx);
    show_find_bar(app, ctx);
    feed_find_searches(app);
    show_status_bar_place(app, ctx);
    // The tool finder docks on the left while it is open.
    if (app.tool_finder_open) {
        tool_finder::tool_finder_hook(app, ctx);
    }
    show_side_panels(app, ctx);
    // banners
    hand::run_hand_gestures(app, ctx); // pan and zoom gestures, before the document area
    hand::refresh_object_command_entries(app); // the edit mode's object commands for its menus
    form_filling::prepare_form_filling(app); // the field list follows the document before the pages
    show_central_region(app, ctx);
    form_filling::run_form_filling(app, ctx); // clicked widgets, the field editor, fills and script effects
    hand::run_page_context_menu(app, ctx); // the page context menu, after the pages were drawn
    apply_requested_mode(app, ctx);
    whats_new::show_whats_new_window(app, ctx);
    // selection mini-bar; floating bar; drag clean-up
    show_status_bar_contents(app, ctx);
    drive_edit_worker(app);
    navigate_regions(app, ctx);
    run_copy_steps(app, ctx);
    // office conversions window
    widgets::show_toast_stack(app, ctx);
    end_frame(app, ctx, frame, sample);
}

} // namespace quorvane::app::app
