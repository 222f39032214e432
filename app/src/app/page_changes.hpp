// Page changes of the active document made on the interface thread: setting
// the rotation of pages, moving pages and inserting a blank page. Each runs
// the same guarded procedure: the document must allow the change, a change
// asked while background work holds the document waits in the tab's queue
// and runs later as if asked then, the state from before the change becomes
// an undo entry, a change the engine gives up half-way is rolled back, and
// failures are shown as error toasts.
#pragma once

#include "core/src/document/edit_snapshot.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvane::app::app {

struct App;

// Gives each listed page the rotation `quarter_turns` (0 to 3, clockwise).
void edit_job_rotation(App& app, std::vector<std::uint64_t> pages, std::uint8_t quarter_turns);

// Moves the listed pages, in list order, to `destination` (counted in the
// document before the move); the moved pages are selected afterwards and
// the first becomes the current page.
void move_pages_action(App& app, std::vector<std::uint64_t> pages, std::uint64_t destination);

// Inserts an empty page of `width` × `height` points at `index`.
void edit_job_insert_blank(App& app, std::uint64_t index, float width, float height);

// Installs a document prepared by a background job from the active
// document as it was at `prepared.edit_counter` (bytes and page count), as
// one undoable change labelled `label`; the listed pages are selected
// afterwards. A document changed since the job took its copy is left alone.
void install_prepared_document(
    App& app,
    std::string_view label,
    std::string_view error_id,
    core::document::EditSnapshot prepared,
    std::vector<std::uint64_t> pages);

} // namespace quorvane::app::app
