#include "app/src/app/recovery_copies.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/object_io/view.hpp"

namespace quorvane::app::app {

recovery::RecoveryDocument recovery_document_of(const core::document::OpenDocument& document) {
    recovery::RecoveryDocument copy;
    copy.has_unsaved_changes = document.modified;
    copy.change_counter = document.edit_counter;
    if (document.file_path) {
        copy.path = std::filesystem::path(*document.file_path);
    }
    copy.snapshot = [engine_document = document.engine_document] {
        return std::function<std::expected<std::vector<std::uint8_t>, std::string>()>(
            [engine_document]() -> std::expected<std::vector<std::uint8_t>, std::string> {
                const auto lock = core::engine::acquire_engine_lock();
                auto bytes =
                    core::object_io::save_pdfium_document_to_bytes(engine_document->document());
                if (!bytes) {
                    return std::unexpected(core::error::to_string(
                        core::error::CoreError{core::error::EngineFailure{bytes.error()}}));
                }
                return std::move(*bytes);
            });
    };
    return copy;
}

std::optional<std::chrono::nanoseconds> recovery_interval(const App& app) {
    if (app.recovery_interval_override) {
        return app.recovery_interval_override;
    }
    if (!app.preferences.autosave) {
        return std::nullopt;
    }
    return std::chrono::minutes(app.preferences.autosave_minutes);
}

std::optional<std::filesystem::path> recovery_folder_of(const App& app) {
    if (!app.app_data_dir || !*app.app_data_dir) {
        return std::nullopt;
    }
    return **app.app_data_dir / recovery::recovery_folder_name;
}

void poll_recovery_copies(App& app) {
    const std::optional<std::filesystem::path> found = recovery_folder_of(app);
    if (app.recovery_frozen || !found) {
        return;
    }
    const std::filesystem::path& folder = *found;
    const auto interval = recovery_interval(app);
    std::optional<ui::RepaintHandle> repaint;
    {
        const std::lock_guard guard(app.repaint_handle.slot->mutex);
        repaint = app.repaint_handle.slot->context;
    }
    const ui::RepaintHandle handle = repaint.value_or(ui::RepaintHandle{});
    bool first_failure = false;
    const auto step = [&](tabs::Tab& tab) {
        std::optional<recovery::RecoveryDocument> document;
        if (tab.document) {
            document = recovery_document_of(*tab.document);
        }
        first_failure = recovery::recovery_copies_job(
                            tab.recovery, document ? &*document : nullptr, folder, interval, handle) ||
                        first_failure;
        if (tab.recovery.has_copy && app.recovery_registry) {
            recovery::register_written_copy(*app.recovery_registry, tab.recovery.name);
        }
    };
    step(*app.active_tab);
    for (std::uint64_t i = 0; i < tabs::tab_count(app); ++i) {
        if (i != app.active_tab_index) {
            step(tabs::tab_at(app, i));
        }
    }
    std::optional<std::string> reason = app.active_tab->recovery.last_failure;
    for (std::uint64_t i = 0; i < tabs::tab_count(app) && !reason; ++i) {
        reason = tabs::tab_at(app, i).recovery.last_failure;
    }
    if (!reason) {
        app.recovery_failure_shown = false;
        return;
    }
    if (first_failure && !app.recovery_failure_shown) {
        app.recovery_failure_shown = true;
        push_toast(
            app.toasts,
            Toast{
                .text = i18n::tr_args("recovery-failed", {{"reason", *reason}}),
                .kind = ToastKind::Error});
    }
}

} // namespace quorvane::app::app
