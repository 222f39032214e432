#include "app/src/app/action_frame.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/app/undo_snapshots.hpp"
#include "app/src/document_actions/document_info.hpp"
#include "app/src/document_actions/error_report.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/document/edit_snapshot.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/forms/field_info.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace quorvane::app::app {

namespace {

auto change_log() {
    return core::support::logger("quorvane_app::app");
}

} // namespace

void report_change_error(App& app, std::string_view error_id, const core::error::CoreError& error) {
    document_actions::report_error(app, document_actions::error_report_from_core_error(std::string(i18n::tr(error_id)), error));
}

namespace {

// The tab already waits with a change queued before this one.
bool change_waiting(const tabs::Tab& tab) {
    return !tab.replaying_deferred &&
           std::any_of(tab.deferred_actions.begin(), tab.deferred_actions.end(), [](const auto& e) {
               return std::holds_alternative<history::RunAction>(e.action);
           });
}

// Closes the window's open history group before a change of its own.
void close_open_group(App& app) {
    const history::HistoryStep open = std::exchange(app.pending_history_step, history::HistoryStep{});
    if (open.state == history::HistoryStepState::None) {
        return;
    }
    history::request_history_step(app, open, false);
}

// The undo entry's page marks: for each page after the change, the index
// of the same unchanged page before it. None when the change has no map.
std::optional<history::PageMarks>
page_marks_of(const document_actions::ChangedPages& changed, std::uint64_t count_before, std::uint64_t count_after) {
    std::optional<document_actions::PageMap> map = document_actions::expand_page_selection(changed, count_before);
    if (!map) {
        return std::nullopt;
    }
    return history::invert_page_map(count_after, *map);
}

// The engine step: the changed flag tells whether anything was written.
ChangeOutcome apply_change(App& app, DocumentChange& change, core::document::EditSnapshot snapshot) {
    tabs::Tab& tab = *app.active_tab;
    core::document::OpenDocument& document = *tab.document;
    const bool was_modified = document.modified;
    const std::uint64_t counter_before = document.edit_counter;
    const std::uint64_t count_before = snapshot.page_count;
    document.modified = false;
    auto result = change.operation(document);
    const bool wrote = document.modified || document.edit_counter != counter_before;
    ChangeOutcome outcome = ChangeOutcome::Unchanged;
    if (!wrote) {
        document.modified = was_modified;
    } else if (result) {
        outcome = ChangeOutcome::Changed;
    } else if (auto rolled_back = core::document::commit_document_edit(document, snapshot);
               rolled_back) {
        document.modified = was_modified;
    } else {
        change_log()->error("modification interrompue impossible à défaire : {}", rolled_back.error());
        outcome = ChangeOutcome::Changed;
    }
    if (outcome == ChangeOutcome::Changed) {
        document.modified = true;
        const std::uint64_t count = core::engine::document_page_count(document);
        history::history_push_entry(
            tab.history,
            history::HistoryEntry{
                .context = history::current_view_context(tab),
                .snapshot = std::move(snapshot),
                .page_marks = page_marks_of(change.changed, count_before, count),
                .page_count = count_before,
                .label = std::string(change.label),
            });
    }
    document_actions::refresh_tab_document_info(
        app,
        outcome == ChangeOutcome::Changed ? change.changed : document_actions::NothingChanged{},
        count_before);
    if (!result) {
        report_change_error(app, change.error_id, result.error());
        if (outcome != ChangeOutcome::Changed) {
            outcome = ChangeOutcome::Failed;
        }
    }
    return outcome;
}

// The guarded procedure; `again` repeats the whole request later.
} // namespace

ChangeOutcome run_document_change(App& app, DocumentChange change, const std::function<void(App&)>& again) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return ChangeOutcome::Stopped;
    }
    const auto& permissions = tab.document->permissions;
    if (change.right == NeededRight::Modify && !permissions.modify) {
        toast_unavailable_reason(app, "reason-restricted-modify");
        return ChangeOutcome::Stopped;
    }
    if (change.right == NeededRight::AssembleOrModify && !permissions.modify && !permissions.assemble) {
        toast_unavailable_reason(app, "reason-restricted-assemble");
        return ChangeOutcome::Stopped;
    }
    if (change.precheck && !change.precheck(app)) {
        return ChangeOutcome::Stopped;
    }
    if (change_waiting(tab) || history::active_document_busy(app) ||
        !history::document_exclusive_for_edit(app)) {
        history::queue_deferred_action(app, history::RunAction{again});
        return ChangeOutcome::Deferred;
    }
    close_open_group(app);
    std::optional<core::document::EditSnapshot> prepared = take_prepared_undo_snapshot(*app.active_tab);
    if (!history::document_exclusive_for_edit(app) || app.active_tab->document.use_count() != 1) {
        change_log()->warn("document encore lu : modification abandonnée");
        return ChangeOutcome::Stopped;
    }
    if (!prepared) {
        auto fresh = core::document::start_document_edit(*app.active_tab->document);
        if (!fresh) {
            report_change_error(app, change.error_id, fresh.error());
            return ChangeOutcome::Stopped;
        }
        prepared = std::move(*fresh);
    }
    return apply_change(app, change, std::move(*prepared));
}

void confirm_change_to_signed_document(App& app, bool was_signed, bool was_not_broken) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return;
    }
    // A certified document that permits no change is told about when editing
    // starts, and by the save.
    if (tab.certified_warning_shown) {
        return;
    }
    enum class Notice { Kept, Broken, AlreadyBroken };
    Notice notice = Notice::Kept;
    switch (tab.document->signature_state.tag) {
    case core::engine::SignatureTag::Unsigned:
        return;
    case core::engine::SignatureTag::Lost:
        if (tab.signed_broken_notice_shown || tab.save_over_signed_chosen) {
            return;
        }
        tab.signed_broken_notice_shown = true;
        notice = was_signed && !was_not_broken ? Notice::AlreadyBroken : Notice::Broken;
        break;
    case core::engine::SignatureTag::Signed:
        if (tab.signed_kept_notice_shown || tab.signed_broken_notice_shown) {
            return;
        }
        tab.signed_kept_notice_shown = true;
        break;
    }
    std::optional<std::filesystem::path> path;
    if (tab.document->file_path) {
        path = std::filesystem::path(*tab.document->file_path);
    }
    const std::string name = document_actions::document_display_name(path);
    const ToastAction save_copy{.kind = ToastAction::Kind::SaveCopy, .tab_id = tab.id};
    const std::string copy_label(i18n::tr("signed-continue-copy"));
    Toast toast{.kind = notice == Notice::Kept ? ToastKind::Info : ToastKind::Warning, .duration = 12.0};
    switch (notice) {
    case Notice::Kept:
        toast.text = i18n::tr_args("form-signed-kept", {{"name", name}});
        toast = toast_with_undo_button(std::move(toast), tab);
        break;
    case Notice::Broken:
        toast.text = i18n::tr_args("form-signed-broken", {{"name", name}});
        toast = toast_with_undo_button(std::move(toast), tab);
        toast = toast_with_label_action(std::move(toast), copy_label, save_copy);
        break;
    case Notice::AlreadyBroken:
        // Undoing the last change no longer saves the signature: no undo.
        toast.text = i18n::tr_args("form-signed-already-broken", {{"name", name}});
        toast.buttons[0] = ToastButton{.label = copy_label, .action = save_copy};
        break;
    }
    push_toast(app.toasts, std::move(toast));
}

std::vector<std::uint64_t>
field_widget_pages(const std::vector<core::forms::FormFieldInfo>& fields, std::string_view name) {
    std::vector<std::uint64_t> pages;
    for (const core::forms::FormFieldInfo& field : fields) {
        if (field.full_name != name) {
            continue;
        }
        for (const core::forms::FieldWidgetInfo& widget : field.widgets) {
            pages.push_back(widget.page);
        }
    }
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

} // namespace quorvane::app::app
