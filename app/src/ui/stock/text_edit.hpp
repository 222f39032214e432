// Text fields, single and multi line.
//
// The field edits the caller's text in place while it has keyboard focus:
// typing, pasting, cutting and copying, deleting by character or word,
// moving by character, word, row and text (Shift extends the selection),
// selecting all, undo and redo, and the pointer (click, drag, double-click a
// word, triple-click all). Its cursor and selection are kept under its id.
//
// Enter rules: in a single-line field Enter ends editing (the field gives up
// keyboard focus and uses the press up). In a multi-line field the newline
// chord (Shift+Enter unless another is given) inserts a line break and plain
// Enter is left in the input for the caller. Tab and Escape are never used up:
// Tab moves focus, Escape makes the field give up focus.
#pragma once

#include "app/src/ui/galley.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/stock/options.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::app::ui {
class Context;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::ui::stock {

// A cursor or selection in characters (code points) of the text: `primary`
// is where the cursor is, `secondary` where the selection started.
struct CursorRange {
    std::size_t primary = 0;
    std::size_t secondary = 0;
    [[nodiscard]] static CursorRange one(std::size_t at) { return {at, at}; }
    [[nodiscard]] static CursorRange select(std::size_t from, std::size_t to) { return {to, from}; }
    [[nodiscard]] bool is_empty() const { return primary == secondary; }
    [[nodiscard]] std::size_t min() const { return std::min(primary, secondary); }
    [[nodiscard]] std::size_t max() const { return std::max(primary, secondary); }
    friend bool operator==(const CursorRange&, const CursorRange&) = default;
};

struct TextEditState {
    CursorRange cursor{};
    float scroll_x = 0.0f;
    std::vector<std::pair<std::string, CursorRange>> undo{};
    std::vector<std::pair<std::string, CursorRange>> redo{};
    double last_edit_time = -1.0e9;
    double last_activity_time = 0.0;
    std::string preedit{}; // text being composed by the input method
};

// The state of a field (cursor, selection, undo), kept while the field is
// shown and dropped one pass after it stops being shown.
[[nodiscard]] std::optional<TextEditState> load_text_edit_state(const Context& ctx, Id id);
void store_text_edit_state(Context& ctx, Id id, TextEditState state);

struct TextEditOutput {
    Response response{};
    Id id{};
    CursorRange cursor{};
    bool text_changed = false;
    bool submitted = false; // Enter ended editing of a single-line field
    std::shared_ptr<const Galley> galley{};
    Rect text_rect{};
};

TextEditOutput text_edit(Ui& ui, std::string& text, const TextEditOptions& options = {});

// Number of characters (code points) of a UTF-8 text.
[[nodiscard]] std::size_t char_count(std::string_view text);
// The byte offset of character `index` (the text's size past the end).
[[nodiscard]] std::size_t byte_of_char(std::string_view text, std::size_t index);

} // namespace quorvane::app::ui::stock
