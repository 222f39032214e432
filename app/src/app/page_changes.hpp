// Page changes of the active document made on the interface thread: setting
// the rotation of pages, moving pages, inserting a blank page, cropping pages
// and removing their crop. Each runs
// the same guarded procedure: the document must allow the change, a change
// asked while background work holds the document waits in the tab's queue
// and runs later as if asked then, the state from before the change becomes
// an undo entry, a change the engine gives up half-way is rolled back, and
// failures are shown as error toasts.
#pragma once

#include "app/src/app/page_commands/page_bodies.hpp"
#include "core/src/document/edit_snapshot.hpp"
#include "core/src/document/page_caches/page_boxes.hpp"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace quorvane::app::edit {
struct BlockEditing;
}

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

// Crops each listed page to its box; needs the right to modify the document.
// When every box is the one its page shows already (within 0.01 point),
// nothing is changed and the user is told so. Cropping two pages or more
// ends with a success toast that can undo the crop.
void edit_job_crop(App& app, std::vector<CropEntry> entries);

// Gives the listed pages their whole page box back; pages not cropped are
// left alone. Two pages or more end with a success toast that can undo it.
void edit_job_reset_crop(App& app, std::vector<std::uint64_t> pages);

// Drops the pages of the App's pending page transfer into the active
// document at `index`: their copies are made by the job
// "transfert-de-pages" and inserted when they arrive
// (apply_page_insertion_result). Nothing happens without a transfer, when
// the pages come from the active tab itself, or when the active tab has no
// document or is being saved. A document that forbids page changes says so
// instead.
void insert_pages_from_tab_job(App& app, std::uint64_t index);

// Takes the result of the active tab's page-insertion job once it is there:
// the copied pages go in at the job's index through the guarded procedure
// (undo label of the job, then they are selected and shown); a failure is
// an error toast. Called by the window's pass every frame.
void apply_page_insertion_result(App& app);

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

// Writes the text of a block opened in the edit mode into the active
// document, replacing the block's text, as one undoable change of its page.
void edit_job_text_block(App& app, std::shared_ptr<const edit::BlockEditing> editing);

} // namespace quorvane::app::app
