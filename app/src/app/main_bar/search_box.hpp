// The search control at the right of the top bar: a button while the tab's
// search is closed; once open, a field with the result count inside it and
// the previous, next and close buttons. The scan itself is the tab's text
// search, which the frame feeds while the search is open.
#pragma once

#include <string>

namespace quorvane::app::search {
struct TextSearch;
}

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::app::main_bar {

// The count text shown in the field: none until a search was started for a
// text that is not blank; "search-count", "search-count-only" (with "…"
// while the scan runs), "search-no-result" or "search-searching".
[[nodiscard]] std::string search_count_text(const search::TextSearch& search);

// The button or the open field of `width` with its buttons.
void show_search_box(search::TextSearch& search, float width, bool wide_screen, ui::Ui& ui);

// The search is closed: a query that is not empty is remembered, the scan
// stops and no current match is kept.
void close_search_box(search::TextSearch& search);

} // namespace quorvane::app::app::main_bar
