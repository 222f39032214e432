// The window's remaining shortcuts once the other key handlers of the pass
// had their turn: undo and redo, the file commands, zoom, rotation of the
// current page, select all, moving through the pages and, in the organiser,
// deleting the chosen pages.
#pragma once

#include "app/src/app/keys.hpp"

#include <cstdint>
#include <span>

namespace quorvane::app::ui {
class Context;
class InputState;
} // namespace quorvane::app::ui

namespace quorvane::app::app {

struct App;

enum class PageKeyCommand : std::uint8_t {
    Redo,
    Undo,
    Open,
    NewDocument,
    CloseTab,
    SaveAs,
    Save,
    ZoomIn,
    ZoomOut,
    ActualSize,
    FitWidth,
    FitPage,
    RotateLeft,
    RotateRight,
    TurnViewRight,
    TurnViewLeft,
    SelectAll,
    PreviousPage,
    NextPage,
    ScreenUp,
    ScreenDown,
    FirstPage,
    LastPage,
};

struct PageKey {
    KeyChord chord{};
    PageKeyCommand command = PageKeyCommand::Undo;
};

// The keys in the order they are tried: a chord with Shift comes before the
// same chord without it, which would also match it.
[[nodiscard]] std::span<const PageKey> page_key_table();

// Ctrl+Shift+Z, else Ctrl+Y: redo; else Ctrl+Z: undo, of the active
// document's history.
void handle_undo_redo_keys(App& app, ui::InputState& input);

// Ctrl+Shift+1 to Ctrl+Shift+6 (by the key or its place on the keyboard):
// the read, annotate, form, edit, organize and protect modes.
void handle_mode_keys(App& app, ui::InputState& input);

// Takes the mode keys and every key of the table pressed in this pass and carries its command
// out; the page commands need a document in the active tab.
void dispatch_page_command(App& app, ui::Context& ctx);

// The zoom factor a zoom key gives from `zoom`: 1.25 times for zoom in,
// 0.8 times for zoom out (clamping is the page view's).
[[nodiscard]] float stepped_zoom(float zoom, bool zoom_in);

} // namespace quorvane::app::app
