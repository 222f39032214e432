// What the thumbnails, the organiser, the page view, the menus and the tool
// bars ask of the pages of the active document, as one value, and the
// actions that carry it out: rotating, deleting and duplicating pages go
// through the action frame here; moving, inserting, cropping and extracting
// go to their own handlers.
#pragma once

#include "app/src/app/page_commands/page_bodies.hpp"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace quorvane::app::app {

struct App;

namespace page_action {
// Show the page without leaving the mode.
struct ScrollToPage {
    std::uint64_t page = 0;
};
// Back to reading, on the page.
struct GoToPage {
    std::uint64_t page = 0;
};
// Turn each listed page by `angle` degrees clockwise (a multiple of 90;
// negative turns anticlockwise).
struct Rotate {
    std::int32_t angle = 0;
    std::vector<std::uint64_t> pages{};
};
// Give each listed page the rotation `quarter_turns` (0 to 3).
struct RotateByEdit {
    std::vector<std::uint64_t> pages{};
    std::uint8_t quarter_turns = 0;
};
struct Delete {
    std::vector<std::uint64_t> pages{};
};
struct Duplicate {
    std::vector<std::uint64_t> pages{};
};
// The listed pages, in list order, go to `target` (counted before the move).
struct Move {
    std::uint64_t target = 0;
    std::vector<std::uint64_t> pages{};
};
struct InsertBlank {
    std::uint64_t position = 0;
    float width = 0;
    float height = 0;
};
// Ask for a PDF file and insert its pages at `position`.
struct InsertFromFile {
    std::uint64_t position = 0;
};
// Insert the pages dragged out of another tab at `position`.
struct InsertPdf {
    std::uint64_t position = 0;
};
struct OpenCrop {
    std::uint64_t page = 0;
};
struct ApplyCrop {
    std::vector<CropEntry> entries{};
};
struct ResetCrop {
    std::vector<std::uint64_t> pages{};
};
struct CloseCrop {};
// A length typed with a unit the crop editor does not know.
struct UnknownUnit {
    std::string text{};
};
struct Extract {
    std::vector<std::uint64_t> pages{};
};
struct ShowFolder {
    std::string path{};
};
} // namespace page_action

using PageAction = std::variant<
    page_action::ScrollToPage,
    page_action::GoToPage,
    page_action::Rotate,
    page_action::RotateByEdit,
    page_action::Delete,
    page_action::Duplicate,
    page_action::Move,
    page_action::InsertBlank,
    page_action::InsertFromFile,
    page_action::InsertPdf,
    page_action::OpenCrop,
    page_action::ApplyCrop,
    page_action::ResetCrop,
    page_action::CloseCrop,
    page_action::UnknownUnit,
    page_action::Extract,
    page_action::ShowFolder>;

// Carries out `action` on the active tab.
void apply_page_action(App& app, PageAction action);

// Turns each listed page by `angle` degrees clockwise, in list order (a page
// listed twice turns twice), as one undoable change. Needs the right to
// change or to assemble the document.
void rotate_pages_action(App& app, std::vector<std::uint64_t> pages, std::int32_t angle);

// Deletes the listed pages as one undoable change, then empties the page
// selection and keeps the current page within the document. A list that
// covers every page is refused with a warning ("tool-bar-delete-all"); a
// deletion ends with a 10-second toast that can undo it.
void delete_pages_action(App& app, std::vector<std::uint64_t> pages);

// Duplicates the listed pages as one undoable change (the copies of each run
// of consecutive pages follow the run); the copies become the selection and
// the first is shown. Fields that took new names without their scripts are
// named in a warning.
void duplicate_pages_action(App& app, std::vector<std::uint64_t> pages);

// Asks for a PDF file ("file-dialog-insert") and inserts its pages at
// `position` in the background, as one undoable change.
void open_insert_file_dialog(App& app, std::uint64_t position);

// Opens the crop editor on `page` in the organiser, with margins suggested
// from what the page draws (all zero for a page that draws nothing).
void open_crop_tool_for_page(App& app, std::uint64_t page);

// Opens the page extraction in the organiser for the listed pages: they
// become the selection and the extraction tool is chosen.
void open_extract_for_pages(App& app, std::vector<std::uint64_t> pages);

// Moves the selected pages (or, with no selection, the current page) one
// place towards the start (`step` -1) or the end (+1), as one undoable
// change; at the document's edges nothing happens.
void move_selected_pages(App& app, int step);

} // namespace quorvane::app::app
