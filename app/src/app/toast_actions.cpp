#include "app/src/app/toast_actions.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"

namespace quorvane::app::app {

namespace {

// Makes the tab `id` the active one; false when it is gone.
bool bring_forward(App& app, std::uint64_t id) {
    for (std::uint64_t i = 0; i < tabs::tab_count(app); ++i) {
        if (tabs::tab_at(app, i).id == id) {
            tabs::switch_to_tab(app, i);
            return app.active_tab->id == id;
        }
    }
    return false;
}

} // namespace

Toast toast_with_undo_button(const App& app, Toast toast) {
    const tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return toast;
    }
    for (auto& slot : toast.buttons) {
        if (!slot) {
            slot = ToastButton{
                .label = std::string(i18n::tr("toast-undo")),
                .action = ToastAction{
                    .kind = ToastAction::Kind::Undo,
                    .tab_id = tab.id,
                    .edit_counter = tab.document->edit_counter}};
            break;
        }
    }
    return toast;
}

void toast_unavailable_reason(App& app, std::string_view reason_id) {
    std::string text(i18n::tr(reason_id));
    if (toast_shown(app.toasts, text)) {
        return;
    }
    push_toast(app.toasts, Toast{.text = std::move(text), .kind = ToastKind::Info});
}

void perform_toast_action(App& app, const ToastAction& action, ui::Context& ctx) {
    switch (action.kind) {
    case ToastAction::Kind::RetrySave:
        if (bring_forward(app, action.tab_id)) {
            document_actions::save_active_document(app, std::nullopt, ctx);
        }
        break;
    case ToastAction::Kind::SaveCopy:
        if (bring_forward(app, action.tab_id) && app.active_tab->document) {
            app.blocking_dialog = dialogs::BlockingDialog{
                .kind = dialogs::BlockingDialog::Kind::SavePath, .tab_id = action.tab_id};
        }
        break;
    case ToastAction::Kind::OpenSalvaged:
        tabs::open_path_in_tab(app, action.path, std::nullopt);
        break;
    case ToastAction::Kind::Undo:
        if (bring_forward(app, action.tab_id) && app.active_tab->document &&
            app.active_tab->document->edit_counter == action.edit_counter) {
            history::undo_redo_document(app, true);
        }
        break;
    case ToastAction::Kind::ErrorDetails:
        // The details are shown with the toast itself.
        break;
    }
}

} // namespace quorvane::app::app
