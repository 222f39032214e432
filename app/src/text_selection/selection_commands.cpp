#include "app/src/text_selection/selection_commands.hpp"

namespace quorvane::app::text_selection {

namespace {

// Whether every page of the selection has its text loaded.
bool all_pages_loaded(const TextSelectionState& state) {
    const TextSelection& s = *state.selection;
    std::uint64_t count = 0;
    for (auto it = state.page_data.text.lower_bound(s.first().page);
         it != state.page_data.text.end() && it->first <= s.last().page; ++it) {
        ++count;
    }
    return count == s.last().page - s.first().page + 1;
}

} // namespace

std::optional<std::string> selection_text_at_hand(const TextSelectionState& state) {
    if (!state.selection || !all_pages_loaded(state)) {
        return std::nullopt;
    }
    auto text = collect_selected_text(state, copy_at_once_limit + 1);
    if (!text || text->size() > copy_at_once_limit) {
        return std::nullopt;
    }
    return text;
}

} // namespace quorvane::app::text_selection
