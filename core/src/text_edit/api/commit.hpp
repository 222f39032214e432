// The commit half of the edit executor's text work: the executor keeps the
// open editors of the blocks being edited and one pending commit (the editor
// whose replayed commands are not written yet, with the value its request
// carried); committing writes that editor into the document and posts the
// result to the executor's reply list, which wakes the interface. Requests
// that must run after a commit go back to the front of the executor's queue.
#pragma once

#include "core/src/engine/open_document_core.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/support/guarded.hpp"
#include "core/src/text_edit/api/editor_records.hpp"
#include "core/src/text_edit/writer/transaction.hpp"

#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace quorvane::core::text_edit::api {

// The kind of an event that reports a written text edit.
inline constexpr std::uint64_t text_written_event = 2;

// One reply of the executor; a written text edit carries the editor id, the
// request value that came with it and the write's result.
struct EditEvent {
    std::uint64_t kind = 0;
    std::uint64_t editor_id = 0;
    std::uint64_t request = 0;
    std::optional<std::expected<writer::TextWriteResult, error::CoreError>> text_write{};
};

struct EditReplies {
    std::vector<EditEvent> events{};
    std::uint64_t token = 0; // of the executor that owns the list
    bool pending = false;    // events the interface has not looked at
};

// The reply list an executor shares with the interface; `wake` asks for a
// repaint.
struct EditReplyList {
    support::Guarded<EditReplies> replies{};
    std::function<void()> wake{};
};

struct EditExecutorState {
    std::unordered_map<std::uint64_t, TextEditor> editors{};
    std::shared_ptr<EditReplyList> replies{};
    std::uint64_t token = 0;
};

// The editor whose commands were replayed but not written, and its request value.
struct PendingCommit {
    std::uint64_t editor_id = 0;
    std::uint64_t request = 0;
};

// Writes the editor of the pending slot (emptied) into the document and
// posts the result, success or failure, as a written-text event. False when
// the slot was empty or names no open editor.
bool commit_text_edit(
    EditExecutorState& state,
    std::optional<PendingCommit>& slot,
    const engine::OpenDocumentCore& document);

// Appends the event when `token` is the list's own (an event below kind 7
// also sets the pending flag) and wakes the interface once the list is
// unlocked; an event for a replaced executor is dropped.
void post_edit_event(EditReplyList& list, std::uint64_t token, EditEvent event);

// The executor's request queue and the token it accepts requests for.
template <class Request>
struct EditRequestQueue {
    std::deque<Request> requests{};
    std::uint64_t accepted_token = 0;
};

// Puts `request`, then `rest` in order, at the front of the queue, ahead of
// anything queued meanwhile; dropped when the queue no longer accepts `token`.
template <class Request>
void requeue_edit_requests(
    support::Guarded<EditRequestQueue<Request>>& queue,
    std::uint64_t token,
    Request request,
    std::vector<Request> rest) {
    auto locked = queue.lock();
    if (locked->accepted_token != token) {
        return;
    }
    locked->requests.insert(
        locked->requests.begin(),
        std::make_move_iterator(rest.begin()),
        std::make_move_iterator(rest.end()));
    locked->requests.push_front(std::move(request));
}

} // namespace quorvane::core::text_edit::api
