// Installing a written text edit into its open document: the reloaded engine
// document swapped in, the revision advanced, and the object-level view,
// which already holds the written objects, put back into the document's
// slot with the record that lets the same editor commit again on top of the
// document as it was before its first commit. The interface thread installs
// without ever waiting for the engine lock.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/text_edit/writer/transaction.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <variant>
#include <vector>

namespace quorvane::core::document {

struct InstalledTextEdit {
    text_edit::writer::EditWorkingCopy working_copy{};
    std::vector<text_edit::writer::MissingChar> missing{};
    std::uint64_t page = 0;
    std::array<float, 4> bounds_before{0, 0, 0, 0};
    std::array<float, 4> bounds_after{0, 0, 0, 0};
    bool written = false;
};

// TextBlockChanged, the document left as it is, when the document moved on
// since the view was built. Otherwise the outcome's engine document replaces
// the current one (a signed document is then noted as rewritten), the
// revision advances for a pending record (which, like the view, is stamped
// with the new revision and kept in the view) and the view goes back into the
// slot. Takes the engine lock re-entrantly.
[[nodiscard]] std::expected<InstalledTextEdit, error::CoreError>
install_edit_outcome(OpenDocument& document, text_edit::writer::TextWriteResult result);

// The request handed back untouched: another thread held the engine lock.
struct EditInstallBusy {
    text_edit::writer::TextWriteResult request{};
};

using EditInstallAttempt =
    std::variant<EditInstallBusy, std::expected<InstalledTextEdit, error::CoreError>>;

// install_edit_outcome when the engine lock can be had at once (or the
// calling thread holds it already); busy otherwise, for a later frame.
[[nodiscard]] EditInstallAttempt
try_install_edit_outcome(OpenDocument& document, text_edit::writer::TextWriteResult request);

} // namespace quorvane::core::document
