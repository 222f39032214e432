#include "app/src/app/redaction_panel/redaction_host.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/document_actions/edit_tool.hpp"
#include "app/src/app/left_task_panel.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/app/tabs/page_geometry.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "core/src/support/logging.hpp"

#include <fmt/format.h>

namespace quorvane::app::app::redaction_panel {

namespace {

constexpr std::uint8_t redaction_tool = 13;

// Whether the current page's text was read, and holds characters.
std::optional<bool> current_page_has_text(const tabs::Tab& tab) {
    if (!tab.current_page) {
        return std::nullopt;
    }
    const auto& texts = tab.text_selection.page_data.text;
    const auto found = texts.find(*tab.current_page);
    if (found == texts.end()) {
        return std::nullopt;
    }
    return found->second.has_value() && !found->second->chars.empty();
}

void refresh_marks(tabs::Tab& tab) {
    if (tab.redaction_marks_serial == tab.document_serial) {
        return;
    }
    tab.redaction_marks_serial = tab.document_serial;
    auto marks = read_redaction_marks(*tab.document);
    if (!marks) {
        core::support::logger("quorvane_app::app::redaction_panel")
            ->warn("marques de caviardage illisibles : {}", marks.error());
        tab.redaction_marks.clear();
        return;
    }
    tab.redaction_marks = std::move(*marks);
}

// The mark's rectangle, in the page's user space, as the page view places it
// (from the top-left corner of the page as shown, after its own rotation).
ui::Rect view_rect(const tabs::Tab& tab, const RedactionMarkEntry& mark) {
    if (const auto geometry = tabs::tab_page_geometry(tab, mark.page)) {
        const core::text::TextBox box =
            core::text::box_to_view(*geometry, mark.rect[0], mark.rect[1], mark.rect[2], mark.rect[3]);
        return ui::Rect{{box.left, box.top}, {box.right, box.bottom}};
    }
    // Without the engine's geometry: an upright page whose box starts at 0.
    const auto& sizes = tab.view.page_sizes;
    const float height = mark.page < sizes.size() ? sizes[mark.page].height : 0.0f;
    return ui::Rect{{mark.rect[0], height - mark.rect[3]}, {mark.rect[2], height - mark.rect[1]}};
}

} // namespace

void close_task_tool(App& app) {
    if (app.mode == AppMode::Edit) {
        if (app.active_tab->document) {
            history::flush_pending_history(app);
        }
        document_actions::select_edit_tool(app, 0);
        return;
    }
    leave_workspace_panel(app);
}

RedactionPanelView prepare_redaction_panel(App& app) {
    tabs::Tab& tab = *app.active_tab;
    RedactionPanelView view;
    view.show_close = tab.annotation_tool == redaction_tool;
    view.kind = effective_redaction_kind(tab.redaction_kind, current_page_has_text(tab));
    if (!tab.document) {
        return view;
    }
    refresh_marks(tab);
    view.marks = tab.redaction_marks;
    sort_redaction_marks(view.marks);
    if (app.mode == AppMode::Protect && tab.selected_annotation) {
        view.current = mark_position(view.marks, tab.selected_annotation->first, tab.selected_annotation->second);
    }
    return view;
}

RedactionPanelRequests redaction_panel_contents(ui::Ui& ui, const RedactionPanelView& view, std::uint8_t& kind) {
    RedactionPanelRequests requests;
    const TaskPanelHeader header = task_panel_header(ui, "annotate-tool-redact", view.show_close);
    requests.close = header.leave;
    requests.hide = header.hide;
    ui.horizontal([&](ui::Ui& row) {
        if (row.radio(kind == 0, i18n::tr("redaction-kind-text")).clicked()) {
            kind = 0;
        }
        if (row.radio(kind == 1, i18n::tr("redaction-kind-area")).clicked()) {
            kind = 1;
        }
    });
    ui.horizontal([&](ui::Ui& row) {
        requests.previous = row.button(i18n::tr("menu-find-previous")).clicked();
        row.label(view.current ? fmt::format("{} / {}", *view.current + 1, view.marks.size())
                               : fmt::format("{}", view.marks.size()));
        requests.next = row.button(i18n::tr("menu-find-next")).clicked();
    });
    for (std::size_t i = 0; i < view.marks.size(); ++i) {
        const std::string text =
            i18n::tr_args("redaction-mark-row", {{"page", static_cast<double>(view.marks[i].page + 1)}});
        (void)ui.selectable(view.current == i, text);
    }
    return requests;
}

void apply_redaction_requests(App& app, const RedactionPanelView& view, const RedactionPanelRequests& requests) {
    tabs::Tab& tab = *app.active_tab;
    if (const auto target = mark_step_target(view.current, view.marks.size(), requests.previous, requests.next)) {
        const RedactionMarkEntry& mark = view.marks[*target];
        tab.selected_annotation = std::pair{mark.page, mark.annotation};
        tab.view.page_view.scroll_target = viewer::ScrollTarget{
            .page = mark.page, .kind = viewer::ScrollTarget::Kind::PageRect, .area = view_rect(tab, mark)};
        tab.current_page = mark.page;
    }
    if (requests.close) {
        close_task_tool(app);
    } else if (requests.hide) {
        app.inspector_shown = false;
    }
}

void show_redaction_panel(App& app, ui::Context& ctx) {
    const RedactionPanelView view = prepare_redaction_panel(app);
    std::uint8_t kind = view.kind;
    RedactionPanelRequests requests;
    show_left_task_panel(ctx, ui::Id::of("redaction-task-panel"),
                         [&](ui::Ui& ui) { requests = redaction_panel_contents(ui, view, kind); });
    if (kind != view.kind) {
        app.active_tab->redaction_kind = kind;
    }
    apply_redaction_requests(app, view, requests);
}

} // namespace quorvane::app::app::redaction_panel
