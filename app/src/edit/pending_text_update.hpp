// A text typed into a field that is committed later, once the edit session
// takes it: the old and new texts with the two numbers that travel with
// them (which object the text belongs to), and what was last committed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorvane::app::edit {

struct PendingTextChange {
    std::string old_text{};
    std::string new_text{};
    std::uint64_t first = 0;
    std::uint64_t second = 0;
};

struct PendingTextUpdate {
    std::optional<PendingTextChange> pending{};
    std::string committed_text{};
    std::uint64_t committed_first = 0;
    std::uint64_t committed_second = 0;
};

// Takes the pending change out (leaving none). Its new text, trimmed of
// white space at both ends, is committed with its two numbers when it
// differs from the old text; an equal text leaves the committed values.
void apply_pending_text_update(PendingTextUpdate& update);

} // namespace quorvane::app::edit
