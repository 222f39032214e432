#include "core/src/text_edit/api/commit.hpp"

#include <utility>

namespace quorvane::core::text_edit::api {

bool commit_text_edit(
    EditExecutorState& state,
    std::optional<PendingCommit>& slot,
    const engine::OpenDocumentCore& document) {
    const std::optional<PendingCommit> pending = std::exchange(slot, std::nullopt);
    if (!pending || state.editors.empty()) {
        return false;
    }
    const auto editor = state.editors.find(pending->editor_id);
    if (editor == state.editors.end()) {
        return false;
    }
    EditEvent event{text_written_event, pending->editor_id, pending->request, std::nullopt};
    event.text_write = writer::write_text_edit_to_document(document, editor->second);
    if (state.replies) {
        post_edit_event(*state.replies, state.token, std::move(event));
    }
    return true;
}

void post_edit_event(EditReplyList& list, std::uint64_t token, EditEvent event) {
    {
        auto replies = list.replies.lock();
        if (replies->token != token) {
            return;
        }
        if (event.kind < 7) {
            replies->pending = true;
        }
        replies->events.push_back(std::move(event));
    }
    if (list.wake) {
        list.wake();
    }
}

} // namespace quorvane::core::text_edit::api
