#include "app/src/app/copy_steps.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/text_selection/copy_job.hpp"
#include "app/src/text_selection/selection_commands.hpp"
#include "app/src/ui/context.hpp"
#include "core/src/support/utf8.hpp"

namespace quorvane::app::app {

namespace {

void push_copy_toast(App& app, std::string text, ToastKind kind, bool kept_out_of_history) {
    push_toast(app.toasts, Toast{.text = std::move(text), .kind = kind, .transient = kept_out_of_history});
}

void nothing_selected(App& app) {
    push_copy_toast(app, std::string(i18n::tr("copy-nothing-selected")), ToastKind::Info, true);
}

void copy_forbidden(App& app) {
    push_copy_toast(app, std::string(i18n::tr("reason-restricted-copy")), ToastKind::Info, false);
}

// The text goes to the clipboard, and the toast tells how many characters.
void copy_to_clipboard(App& app, ui::Context& ctx, std::string text) {
    if (text.empty()) {
        nothing_selected(app);
        return;
    }
    const auto characters = static_cast<double>(core::support::decode_utf8(text).size());
    ctx.copy_text(std::move(text));
    push_copy_toast(app, i18n::tr_args("toast-text-copied", {{"count", characters}}), ToastKind::Success, true);
}

// The selection stands for all the text of the document.
bool selects_whole_document(const text_selection::TextSelectionState& state) {
    if (!state.selection) {
        return false;
    }
    const text_selection::TextPosition first = state.selection->first();
    return first.page == 0 && first.index == 0 && state.selection->last().index == text_selection::end_of_page;
}

void take_copy_job_result(App& app, ui::Context& ctx) {
    text_selection::TextSelectionState& state = app.active_tab->text_selection;
    if (!state.copy_job || !state.copy_job->thread.done->load()) {
        if (state.copy_job) {
            ctx.request_repaint_after_secs(0.05);
        }
        return;
    }
    const bool stopped = state.copy_job->stop->load();
    text_selection::CopyResult result = text_selection::take_copy_result(state);
    if (result && *result && !stopped) {
        copy_to_clipboard(app, ctx, std::move(**result));
        return;
    }
    push_copy_toast(app, std::string(i18n::tr("toast-text-copy-stopped")), ToastKind::Info, false);
}

void serve_copy_request(App& app, ui::Context& ctx) {
    if (!std::exchange(app.copy_requested, false)) {
        return;
    }
    tabs::Tab& tab = *app.active_tab;
    const text_selection::TextSelectionState& state = tab.text_selection;
    if (selects_whole_document(state) || text_selection::collect_selected_text(state, 1)) {
        copy_selected_text(app, ctx);
        return;
    }
    if (!state.selection) {
        nothing_selected(app);
        return;
    }
    // A selection whose pages are not loaded yet: the copy job reads them.
    if (tab.document) {
        copy_selected_text(app, ctx);
    }
}

void report_image_copy(App& app) {
    switch (std::exchange(app.active_tab->image_copy_result, std::uint8_t{2})) {
    case 0:
        push_copy_toast(app, std::string(i18n::tr("toast-image-copy-failed")), ToastKind::Error, false);
        break;
    case 1: push_copy_toast(app, std::string(i18n::tr("toast-image-copied")), ToastKind::Success, true); break;
    default: break;
    }
}

} // namespace

void copy_selection_command(App& app, ui::Context& ctx) {
    const text_selection::TextSelectionState& state = app.active_tab->text_selection;
    if (app.mode == AppMode::Read && !selects_whole_document(state) &&
        !text_selection::collect_selected_text(state, 1) &&
        !ctx.focus().focused()) {
        app.copy_requested = true;
        return;
    }
    copy_selected_text(app, ctx);
}

void copy_selected_text(App& app, ui::Context& ctx) {
    tabs::Tab& tab = *app.active_tab;
    text_selection::TextSelectionState& state = tab.text_selection;
    if (!tab.document) {
        return;
    }
    if (!state.selection) {
        nothing_selected(app);
        return;
    }
    // Checked first: text already loaded for display is no reason to let it
    // leave a document that forbids copying.
    if (!tab.document->permissions.copy) {
        copy_forbidden(app);
        return;
    }
    if (auto text = text_selection::selection_text_at_hand(state)) {
        copy_to_clipboard(app, ctx, std::move(*text));
        return;
    }
    if (!state.copy_job) {
        (void)text_selection::spawn_text_copy_job(state, tab.document);
        ctx.request_repaint_after_secs(0.05);
    }
}

void run_copy_steps(App& app, ui::Context& ctx) {
    take_copy_job_result(app, ctx);
    serve_copy_request(app, ctx);
    report_image_copy(app);
}

} // namespace quorvane::app::app
