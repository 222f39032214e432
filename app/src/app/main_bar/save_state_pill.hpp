// Whether the active document is saved, as the top bar shows it: a small
// pill with an indicator and, when the width allows, a short text; and the
// save button, marked while there is something to save.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::app {
struct App;
namespace tabs {
struct Tab;
}
} // namespace quorvane::app::app

namespace quorvane::app::app::main_bar {

enum class SaveState : std::uint8_t { Saving = 0, Modified = 1, Unsaved = 2, Saved = 3 };

// The four texts, in the order of the states.
inline constexpr std::array<std::string_view, 4> save_state_text_ids{
    "status-saving", "status-modified", "status-unsaved", "status-saved"};

// A running save first, then unsaved changes, then a document without a
// file, else saved.
[[nodiscard]] SaveState tab_save_state(const tabs::Tab& tab);

// The pill (26 pt wide without its text), then 4 pt of space.
void show_save_state_pill(const tabs::Tab& tab, bool show_text, ui::Ui& ui);

// The square save button: enabled while saving can run, marked while it
// could and the tab has unsaved changes; a click saves in place (or asks
// for a path when the document has no file).
void show_save_button(App& app, ui::Ui& ui);

} // namespace quorvane::app::app::main_bar
