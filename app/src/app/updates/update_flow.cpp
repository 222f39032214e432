#include "app/src/app/updates/update_flow.hpp"

#include "app/src/app/updates/update_cause.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/i18n/unicode_text.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/thread.hpp"
#include "core/src/update/minisign.hpp"

#include <fmt/format.h>

namespace quorvane::app::app::updates {
namespace {

using core::update::fmt_release_version;
constexpr std::string_view log_target = "quorvane_app::app::updates";

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The job pattern: a detached named thread that takes the interface
// language, runs the job, posts its one reply and asks for a repaint; when
// the thread cannot be created the job runs here instead.
template <class Reply>
core::support::Receiver<Reply> start_job(std::string name, i18n::UiLanguage language,
                                         std::function<void()> repaint, std::function<Reply()> body) {
    auto [sender, receiver] = core::support::channel<Reply>();
    auto work = [sender, language, repaint, body] {
        i18n::set_thread_language(language);
        sender.send(body());
        if (repaint) {
            repaint();
        }
    };
    auto thread = core::support::spawn_named(name, work);
    if (thread) {
        thread->detach();
    } else {
        core::support::logger("quorvane_app::jobs")->error("thread d'arrière-plan impossible à créer : {}", thread.error());
        work();
    }
    return std::move(receiver);
}

std::string translate(const UpdateSurface& surface, std::string_view id) {
    return surface.translate ? surface.translate(id) : std::string(id);
}

void handle_check_reply(UpdateState& state, const UpdatePreferences& preferences, const UpdateSurface& surface,
                        CheckReply reply, bool manual) {
    const auto log = core::support::logger(log_target);
    if (!reply) {
        const auto& error = reply.error();
        const std::string text = core::update::fmt_update_error(error);
        log->warn("recherche de mise à jour : {}", text);
        const std::string cause = translate(surface, update_error_cause(error, true));
        state.status = StatusFailed{cause};
        if (manual && surface.report_error) {
            UpdateErrorReport report{"update-check-title", cause, text, std::nullopt, 30};
            if (!std::holds_alternative<core::update::SignatureFailure>(error)) {
                report.second_button = UpdateButton{"update-retry", UpdateAction::CheckUpdates, {}};
            }
            surface.report_error(std::move(report));
        }
        return;
    }
    if (std::holds_alternative<core::update::UpToDate>(*reply)) {
        state.status = StatusUpToDate{};
        if (manual && surface.push_notice) {
            surface.push_notice({NoticeKind::Success, "update-up-to-date", fmt_release_version(state.current), std::nullopt, {}});
        }
        return;
    }
    if (auto* offer = std::get_if<core::update::UpdateOffer>(&*reply)) {
        const std::string version = fmt_release_version(offer->manifest.version);
        log->info("mise à jour disponible : {}", version);
        const bool tell = manual || std::string(i18n::trim_unicode_space(preferences.update_skip)) != version;
        UpdateNotice notice{NoticeKind::Information, "update-available", version, 30.0,
                            {{"update-install", UpdateAction::InstallUpdate, {}}}};
        if (offer->manifest.notes) {
            notice.buttons.push_back({"update-notes", UpdateAction::OpenUrl, *offer->manifest.notes});
        }
        state.status = StatusAvailable{std::move(*offer)};
        if (tell && surface.push_notice) {
            surface.push_notice(std::move(notice));
        }
        return;
    }
    auto& elsewhere = std::get<core::update::NoPackage>(*reply);
    UpdateNotice notice{NoticeKind::Information, "update-available", fmt_release_version(elsewhere.manifest.version), 30.0, {}};
    if (elsewhere.manifest.notes) {
        notice.buttons.push_back({"update-download-page", UpdateAction::OpenUrl, *elsewhere.manifest.notes});
    }
    state.status = StatusAvailableElsewhere{std::move(elsewhere.manifest)};
    if (surface.push_notice) {
        surface.push_notice(std::move(notice));
    }
}

void handle_download_reply(UpdateState& state, const UpdateSurface& surface, DownloadReply reply) {
    UpdateStatus taken = std::exchange(state.status, StatusIdle{});
    auto* downloading = std::get_if<StatusDownloading>(&taken);
    if (downloading == nullptr) {
        return; // the status moved on meanwhile: the reply is dropped
    }
    const auto log = core::support::logger(log_target);
    if (reply) {
        const std::string version = fmt_release_version(downloading->offer.manifest.version);
        log->info("mise à jour {} téléchargée et vérifiée : {}", version, reply->string());
        state.status = StatusReady{*reply, std::move(downloading->offer)};
        if (surface.remove_install_notices) {
            surface.remove_install_notices();
        }
        if (surface.push_notice) {
            surface.push_notice({NoticeKind::Success, "update-ready", version, 30.0,
                                 {{"update-restart", UpdateAction::RestartToUpdate, {}}}});
        }
        return;
    }
    const auto& error = reply.error();
    const auto* download = std::get_if<core::update::UpdateDownloadError>(&error);
    if (download != nullptr && download->kind == core::update::UpdateDownloadError::Kind::DownloadCancelled) {
        state.status = StatusAvailable{std::move(downloading->offer)};
        return;
    }
    const std::string text = core::update::fmt_update_error(error);
    log->warn("téléchargement de la mise à jour : {}", text);
    const std::string cause = translate(surface, update_error_cause(error, false));
    const bool signature = std::holds_alternative<core::update::SignatureFailure>(error);
    state.kept_offer.reset();
    if (!signature) {
        state.kept_offer = std::move(downloading->offer);
    }
    state.status = StatusFailed{cause};
    if (surface.report_error) {
        UpdateErrorReport report{"update-failed-title", cause, text, std::nullopt, 30};
        if (!signature) {
            report.second_button = UpdateButton{"update-retry", UpdateAction::InstallUpdate, {}};
        }
        surface.report_error(std::move(report));
    }
}

bool automatic_check_due(const UpdateState& state, const UpdatePreferences& preferences, std::int64_t now) {
    if (!preferences.updates || !state.public_key || state.check_started || state.check_job || state.download_job) {
        return false;
    }
    if (!state.last_check) {
        return true;
    }
    if (now < 0) {
        return false;
    }
    return std::max<std::int64_t>(0, now - *state.last_check) > 86399;
}

} // namespace

UpdateState new_update_state(std::string_view key_text, InstallKind kind, std::optional<std::filesystem::path> data_folder) {
    UpdateState state;
    if (core::update::parse_minisign_text(key_text)) {
        state.public_key = std::string(key_text);
    }
    state.current = *core::update::parse_release_version(program_version);
    state.install_kind = std::move(kind);
    if (data_folder) {
        state.update_folder = update_folder_of(*data_folder);
    }
    return state;
}

std::string manifest_address(const UpdatePreferences& preferences, std::string_view manifest_template) {
    const auto kind = core::update::classify_server_url(preferences.update_url);
    std::string address = (kind.kind == core::update::ServerUrlKind::Https || kind.kind == core::update::ServerUrlKind::Http)
                              ? kind.text
                              : std::string(manifest_template);
    address = replace_all(std::move(address), "{canal}", "stable");
    return replace_all(std::move(address), "{channel}", "stable");
}

void spawn_update_check_job(UpdateState& state, const UpdatePreferences& preferences, const UpdateSurface& surface,
                            bool manual, std::int64_t now) {
    if (!state.public_key || state.check_job || state.download_job) {
        return;
    }
    state.check_started = true;
    state.kept_offer.reset();
    state.last_check = now;
    state.status = StatusChecking{};
    if (surface.journal_line) {
        surface.journal_line("recherche de mise à jour");
    }
    core::update::UpdateCheckRequest request;
    request.manifest_url = manifest_address(preferences, state.manifest_template);
    request.public_key = *state.public_key;
    request.user_agent = std::string(update_user_agent);
    request.timeout = update_timeout;
    request.current_version = state.current;
    request.platform_key = update_platform_key(state.install_kind).value_or(std::string());
    CheckJob job;
    job.manual = manual;
    job.reply = start_job<CheckReply>("mise-a-jour", state.job_language, state.job_repaint,
                                      [request] { return core::update::parse_update_manifest(request); });
    state.check_job = std::move(job);
}

void spawn_update_download_job(UpdateState& state, const UpdateSurface& surface) {
    std::optional<core::update::UpdateOffer> offer;
    if (auto* available = std::get_if<StatusAvailable>(&state.status)) {
        offer = available->offer;
    } else if (std::holds_alternative<StatusFailed>(state.status) && state.kept_offer && !state.download_job) {
        offer = state.kept_offer;
    }
    if (!offer || !state.update_folder) {
        return;
    }
    if (surface.journal_line) {
        surface.journal_line("téléchargement de la mise à jour");
    }
    DownloadJob job;
    core::update::UpdateDownloadJob input;
    input.folder = version_folder(*state.update_folder, offer->manifest.version);
    input.timeout = update_timeout;
    input.offer = *offer;
    input.cancel = job.stop;
    input.progress = job.progress;
    input.repaint = state.job_repaint;
    job.reply = start_job<DownloadReply>("telechargement-mise-a-jour", state.job_language, state.job_repaint,
                                         [input] { return core::update::run_update_download(input); });
    state.download_job = std::move(job);
    state.status = StatusDownloading{std::move(*offer)};
    if (surface.remove_install_notices) {
        surface.remove_install_notices();
    }
}

void update_check_and_download(UpdateState& state, const UpdatePreferences& preferences, const UpdateSurface& surface,
                               std::int64_t now, bool preferences_window_open) {
    if (automatic_check_due(state, preferences, now)) {
        spawn_update_check_job(state, preferences, surface, false, now);
    }
    if (state.check_job && state.check_job->reply) {
        if (auto reply = state.check_job->reply->try_recv()) {
            const bool manual = state.check_job->manual;
            state.check_job.reset();
            handle_check_reply(state, preferences, surface, std::move(*reply), manual);
        }
    }
    if (state.download_job && state.download_job->reply) {
        if (auto reply = state.download_job->reply->try_recv()) {
            state.download_job.reset();
            handle_download_reply(state, surface, std::move(*reply));
        } else if (preferences_window_open && surface.repaint_after) {
            surface.repaint_after(std::chrono::milliseconds(200));
        }
    }
}

} // namespace quorvane::app::app::updates
