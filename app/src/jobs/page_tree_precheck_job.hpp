// The job "contrôle de l'arbre des pages": when a document is put into a
// tab, its page tree is examined once on a thread of its own, so that the
// first page-structure edit finds the answer ready instead of writing the
// whole document out and reading it back at object level while the user
// waits. The answer is one byte, 1 when the tree needs no rewrite before an
// edit. The tab keeps the job with what the document was when it started; an
// answer for a document that changed or was replaced since is dropped.
#pragma once

#include "app/src/jobs/job_thread.hpp"
#include "app/src/jobs/repaint.hpp"
#include "app/src/jobs/tab_job_handle.hpp"
#include "core/src/engine/engine_document.hpp"
#include "core/src/support/once_cell.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quorvane::core::document {
class OpenDocument;
}

namespace quorvane::app::jobs {

// What the work owns: the document's password, a share of its engine
// document, its once-filled structure-tree cell, and whether its page tree
// was already examined (then the tree itself is not walked again).
struct PageTreePrecheckWork {
    std::optional<std::string> password{};
    core::engine::EngineDocumentPtr engine_document{};
    std::shared_ptr<core::support::OnceCell<bool>> has_structure_tree{};
    bool tree_already_checked = false;
};

// What an answer must still match to be applied: the document's edit
// counter, the tab's serial of the installed document, and the engine
// document's count of structural replacements, all as they were at launch.
struct PageTreeVerdictKey {
    std::uint64_t edit_counter = 0;
    std::uint64_t document_serial = 0;
    std::uint64_t structural_changes = 0;
    friend bool operator==(const PageTreeVerdictKey&, const PageTreeVerdictKey&) = default;
};

struct PageTreeJob {
    PageTreeVerdictKey key{};
    TabJobHandle<std::uint8_t> handle;
};

// The work. Under the engine lock: the engine's page count P, the document
// written to bytes, its security-handler revision; then without the lock
// the bytes read at object level with the password and the page tree walked.
// 1 when the tree needs no rewrite before an edit
// (core::document::page_caches::page_tree_ready_for_edit with P), or when it
// was already examined; 1 too for an encrypted document the object level
// cannot read, when the engine measures each of its pages (the same
// acceptance as the check before an edit). 0 otherwise, after the info line
// "arbre des pages non vérifié d'avance : {}" for a failure to write or read
// the document. Fills the structure-tree cell when it is still empty.
[[nodiscard]] std::uint8_t precheck_document_structure(PageTreePrecheckWork work);

// The work for `document` as it stands (the caller owns the handle).
[[nodiscard]] PageTreePrecheckWork page_tree_precheck_work(const core::document::OpenDocument& document);

// Starts the work on its thread; a fault of the work posts 0. When no
// thread can be made, logs "thread d'arrière-plan impossible à créer : {}"
// and posts 0 here, so that the flags are already raised on return.
[[nodiscard]] PageTreeJob launch_page_tree_job(
    PageTreePrecheckWork work,
    PageTreeVerdictKey key,
    const JobRepaintHandle& repaint,
    const ThreadStarter& starter = {});

// Reads a finished job's answer without waiting: none while it runs.
[[nodiscard]] std::optional<std::uint8_t> receive_page_tree_answer(const PageTreeJob& job);

// The job still works on the document: its answer is not posted yet.
[[nodiscard]] bool page_tree_job_running(const PageTreeJob& job);

} // namespace quorvane::app::jobs
