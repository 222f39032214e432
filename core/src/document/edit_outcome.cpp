#include "core/src/document/edit_outcome.hpp"

#include "core/src/document/signatures/reload.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/text_edit/api/document.hpp"

#include <utility>

namespace quorvane::core::document {

std::expected<InstalledTextEdit, error::CoreError>
install_edit_outcome(OpenDocument& document, text_edit::writer::TextWriteResult result) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    if (document.change_generation.load() != result.revision) {
        return std::unexpected(error::CoreError{error::TextBlockChanged{}});
    }
    text_edit::writer::TextWriteOutcome& outcome = result.outcome;
    object_io::ObjectLevelView& view = result.view;
    if (outcome.engine_document) {
        signatures::install_engine_document(document, std::move(outcome.engine_document), false);
    } else if (outcome.pending || outcome.advance_revision) {
        install_change(document);
    }
    const std::uint64_t revision = document.change_generation.load();
    if (revision != result.revision) {
        text_edit::api::forget_view_caches(view);
        view.generation = revision;
        if (outcome.pending) {
            outcome.pending->revision = revision;
            view.slots.get_or_insert<text_edit::writer::PendingTextSlot>().pending = std::move(outcome.pending);
        }
    }
    {
        auto slot = document.object_cache->lock();
        *slot = std::move(view);
    }
    engine::release_engine_lock(std::move(lock));
    return InstalledTextEdit{
        std::move(outcome.working_copy),
        std::move(outcome.missing),
        outcome.page,
        outcome.bounds_before,
        outcome.bounds_after,
        outcome.written};
}

EditInstallAttempt try_install_edit_outcome(OpenDocument& document, text_edit::writer::TextWriteResult request) {
    std::optional<engine::EngineLockGuard> lock = engine::try_acquire_engine_lock();
    if (!lock) {
        return EditInstallBusy{std::move(request)};
    }
    auto installed = install_edit_outcome(document, std::move(request));
    engine::release_engine_lock(std::move(*lock));
    return installed;
}

} // namespace quorvane::core::document
