#include "app/src/edit/pending_text_update.hpp"

#include "core/src/support/utf8.hpp"

#include <string_view>
#include <utility>

namespace quorvane::app::edit {

void apply_pending_text_update(PendingTextUpdate& update) {
    std::optional<PendingTextChange> change = std::exchange(update.pending, std::nullopt);
    if (!change) {
        return;
    }
    const std::string_view text = core::support::trim_unicode_white_space(change->new_text);
    if (text == change->old_text) {
        return;
    }
    update.committed_text.assign(text);
    update.committed_first = change->first;
    update.committed_second = change->second;
}

} // namespace quorvane::app::edit
