#include "core/src/document/edit_outcome.hpp"

#include "core/src/document/signatures/reload.hpp"
#include "core/src/document/signatures/signature_state.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/text_edit/api/document.hpp"

#include <utility>

namespace quorvane::core::document {

namespace {

// The part done under the engine lock, which the caller holds: the check of
// the revision, the new engine document, the new revision stamped on the
// view and its pending record.
std::expected<InstalledTextEdit, error::CoreError>
install_under_engine_lock(OpenDocument& document, text_edit::writer::TextWriteResult& result) {
    if (document.change_generation.load() != result.revision) {
        return std::unexpected(error::CoreError{error::TextBlockChanged{}});
    }
    text_edit::writer::TextWriteOutcome& outcome = result.outcome;
    object_io::ObjectLevelView& view = result.view;
    if (outcome.engine_document) {
        // A text edit is appended to the document's bytes as an update:
        // unless it could not be, the signed revision and its signatures stay.
        const bool appended =
            signatures::bytes_keep_signed_revision(document, outcome.engine_document->bytes());
        signatures::install_engine_document(document, std::move(outcome.engine_document), appended);
    } else if (outcome.pending || outcome.advance_revision) {
        install_change(document);
    }
    const std::uint64_t revision = document.change_generation.load();
    if (revision != result.revision) {
        text_edit::api::forget_view_caches(view);
        view.generation = revision;
        if (outcome.pending) {
            outcome.pending->revision = revision;
            view.slots.get_or_insert<text_edit::writer::PendingTextSlot>().pending =
                std::move(outcome.pending);
        }
    }
    return InstalledTextEdit{
        std::move(outcome.working_copy),
        std::move(outcome.missing),
        outcome.page,
        outcome.bounds_before,
        outcome.bounds_after,
        outcome.written};
}

// The view goes back into the slot once the engine lock is left: the slot's
// mutex is taken before the engine lock everywhere else.
void put_view_back(const OpenDocument& document, object_io::ObjectLevelView view) {
    auto slot = document.object_cache->lock();
    *slot = std::move(view);
}

} // namespace

std::expected<InstalledTextEdit, error::CoreError>
install_edit_outcome(OpenDocument& document, text_edit::writer::TextWriteResult result) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto installed = install_under_engine_lock(document, result);
    engine::release_engine_lock(std::move(lock));
    if (installed) {
        put_view_back(document, std::move(result.view));
    }
    return installed;
}

EditInstallAttempt
try_install_edit_outcome(OpenDocument& document, text_edit::writer::TextWriteResult request) {
    std::optional<engine::EngineLockGuard> lock = engine::try_acquire_engine_lock();
    if (!lock) {
        return EditInstallBusy{std::move(request)};
    }
    auto installed = install_under_engine_lock(document, request);
    engine::release_engine_lock(std::move(*lock));
    if (installed) {
        put_view_back(document, std::move(request.view));
    }
    return installed;
}

} // namespace quorvane::core::document
