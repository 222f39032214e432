// PDFs dropped on the organiser's grid: the insertion job started for the
// idle active document, and its reply installed as one undoable change in
// the tab that asked, with toasts for what could not be inserted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::app::app {

struct App;

// Starts the insertion of `pdfs` before page `gap_index` of the active
// document when the active tab is idle and the engine is there; a document
// that does not permit assembling pages shows why instead. A job still
// running is given up.
void start_pdf_insertion(App& app, const std::vector<std::filesystem::path>& pdfs, std::uint64_t gap_index);

// Takes the insertion job's reply without waiting and applies it.
void take_pdf_insertion_reply(App& app);

// The "merge-scripts-unfollowed" notice for these field names (at most
// three named, "…" after them when there are more); empty for no name.
std::string scripts_unfollowed_notice(const std::vector<std::string>& names);

} // namespace quorvane::app::app
