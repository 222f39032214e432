#include "app/src/app/updates/window_updates.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/toasts.hpp"
#include "app/src/diagnostics/session_diagnostics.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"

#include <ctime>

namespace quorvane::app::app::updates {

std::span<const std::uint8_t> embedded_changelog(std::string_view name);

namespace {

std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

ToastKind toast_kind(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::Success:
        return ToastKind::Success;
    case NoticeKind::Error:
        return ToastKind::Error;
    case NoticeKind::Information:
    case NoticeKind::Warning:
        return ToastKind::Info;
    }
    return ToastKind::Info;
}

ToastAction::Kind action_kind(UpdateAction action) {
    switch (action) {
    case UpdateAction::CheckUpdates:
        return ToastAction::Kind::CheckUpdates;
    case UpdateAction::InstallUpdate:
        return ToastAction::Kind::InstallUpdate;
    case UpdateAction::RestartToUpdate:
        return ToastAction::Kind::RestartToUpdate;
    case UpdateAction::OpenUrl:
        return ToastAction::Kind::OpenUrl;
    }
    return ToastAction::Kind::CheckUpdates;
}

ToastButton toast_button(const UpdateButton& button) {
    return ToastButton{
        .label = std::string(i18n::tr(button.label_id)),
        .action = ToastAction{.kind = action_kind(button.action), .path = button.url}};
}

bool is_install_action(const ToastAction& action) {
    return action.kind == ToastAction::Kind::InstallUpdate || action.kind == ToastAction::Kind::RestartToUpdate;
}

UpdateSurface window_surface(App& app, ui::Context& ctx) {
    UpdateSurface surface;
    surface.push_notice = [&app](UpdateNotice notice) {
        Toast toast;
        toast.text = notice.version.empty()
                         ? std::string(i18n::tr(notice.text_id))
                         : i18n::tr_args(notice.text_id, {{"version", notice.version}});
        toast.kind = toast_kind(notice.kind);
        for (std::size_t i = 0; i < notice.buttons.size() && i < 3; ++i) {
            toast.buttons[i] = toast_button(notice.buttons[i]);
        }
        push_toast(app.toasts, std::move(toast));
    };
    surface.report_error = [&app](UpdateErrorReport report) {
        const document_actions::ErrorReport error{
            .title = std::string(i18n::tr(report.title_id)),
            .cause = report.cause,
            .details = report.details.empty() ? std::nullopt : std::optional<std::string>(report.details)};
        if (report.second_button) {
            document_actions::report_error_with_button(app, error, toast_button(*report.second_button));
        } else {
            document_actions::report_error(app, error);
        }
    };
    surface.remove_install_notices = [&app] {
        std::erase_if(app.toasts.shown, [](const Toast& toast) {
            return std::ranges::any_of(toast.buttons, [](const std::optional<ToastButton>& b) {
                return b && is_install_action(b->action);
            });
        });
    };
    surface.journal_line = [](std::string_view line) { diagnostics::journal_line(std::string(line)); };
    surface.repaint_after = [&ctx](std::chrono::milliseconds delay) { ctx.request_repaint_after(delay); };
    surface.translate = [](std::string_view id) { return std::string(i18n::tr(id)); };
    return surface;
}

UpdatePreferences update_preferences(const App& app) {
    return UpdatePreferences{
        .updates = app.preferences.updates,
        .update_url = app.preferences.update_url,
        .update_skip = app.preferences.update_skip};
}

std::int64_t now_seconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

} // namespace

std::string_view embedded_changelog_fr() {
    return as_text(embedded_changelog("changelog-fr"));
}

std::optional<std::string_view> embedded_changelog_en() {
    const std::string_view text = as_text(embedded_changelog("changelog-en"));
    return text.empty() ? std::nullopt : std::optional<std::string_view>(text);
}

WindowUpdates start_window_updates(const UpdateStart& start) {
    WindowUpdates updates;
    updates.state = new_update_state(start.public_key, start.install_kind, start.data_folder);
    updates.state.last_check = start.last_check;
    updates.state.job_language = start.language;
    if (start.pending_install) {
        updates.pending_install = start.pending_install;
    }
    if (const auto& folder = updates.state.update_folder) {
        whats_new::remove_stale_version_folders(*folder, updates.state.current);
        updates.install_record = whats_new::read_install_record(*folder);
        if (updates.install_record) {
            updates.rollback_offer = whats_new::rollback_offer(*updates.install_record, updates.state.current);
        }
    }
    if (!start.french_changelog.empty()) {
        updates.whats_new = whats_new::pick_whats_new(
            start.french_changelog, start.english_changelog, start.language, start.last_run, updates.state.current);
    }
    return updates;
}

void drive_window_updates(App& app, ui::Context& ctx) {
    if (!app.updates) {
        return;
    }
    UpdateState& state = app.updates->state;
    if (!state.job_repaint) {
        state.job_repaint = [repaint = ctx.repaint_handle()] { repaint.request_repaint(); };
    }
    update_check_and_download(state, update_preferences(app), window_surface(app, ctx), now_seconds(), false);
    if (state.last_check && *state.last_check >= 0) {
        app.last_update_check = static_cast<std::uint64_t>(*state.last_check);
    }
}

void perform_update_action(App& app, const ToastAction& action, ui::Context& ctx) {
    if (!app.updates) {
        return;
    }
    UpdateState& state = app.updates->state;
    const UpdateSurface surface = window_surface(app, ctx);
    switch (action.kind) {
    case ToastAction::Kind::CheckUpdates:
        spawn_update_check_job(state, update_preferences(app), surface, true, now_seconds());
        break;
    case ToastAction::Kind::InstallUpdate:
        spawn_update_download_job(state, surface);
        break;
    case ToastAction::Kind::RestartToUpdate:
        if (const auto* ready = std::get_if<StatusReady>(&state.status)) {
            arm_update_install(
                ArmRequest{
                    .kind = state.install_kind,
                    .update_folder = state.update_folder,
                    .current = state.current,
                    .new_version = ready->offer.manifest.version,
                    .package = ready->package},
                *app.updates->pending_install,
                [](std::string_view line) { diagnostics::journal_line(std::string(line)); },
                [&ctx] { ctx.send_viewport_cmd(ui::ViewportCommand::close()); });
        }
        break;
    case ToastAction::Kind::OpenUrl:
        if (!action.path.empty()) {
            ctx.open_url(action.path);
        }
        break;
    default:
        break;
    }
}

} // namespace quorvane::app::app::updates
