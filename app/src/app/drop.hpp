// Files that reach the window from outside: dropped onto it, or handed over
// by a later launch of the program. Once per frame each batch is turned
// into one decision (open in tabs, ask the user, insert into the active
// document, or nothing), the files set aside are named in one toast, and the
// decision is carried out. Interface thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;
namespace tabs {
struct OrganizerGrid;
}

enum class BatchOrigin : std::uint8_t { Dropped, HandedOver };

struct DropDecision {
    enum class Kind : std::uint8_t { Nothing, OpenInTabs, AskUser, InsertIntoDocument };
    Kind kind = Kind::Nothing;
    std::vector<std::filesystem::path> paths{};
    // InsertIntoDocument: the PDFs go before this page (the page count
    // appends them after the last page).
    std::uint64_t gap_index = 0;
    friend bool operator==(const DropDecision&, const DropDecision&) = default;
};

// The paths whose extension is pdf (any case), in order.
std::vector<std::filesystem::path> pdf_paths_of(const std::vector<std::filesystem::path>& paths);
// The PDFs and office documents, in order.
std::vector<std::filesystem::path> openable_paths_of(const std::vector<std::filesystem::path>& paths);
// A PDF, a raster image or an office document.
bool is_directly_usable(const std::filesystem::path& path);
// Plain text, Markdown or HTML: files the conversion can turn into a PDF.
bool is_text_like(const std::filesystem::path& path);

// The general rule for a batch: with an insertion gap (a drop on the
// organiser's grid) the PDFs are inserted there; a handed-over batch opens
// its PDFs and office documents; a dropped batch asks the user when it holds
// several usable files, something that cannot open in a tab, or text-like
// files without a PDF, and otherwise opens what it can.
DropDecision general_drop_decision(
    const std::vector<std::filesystem::path>& batch,
    BatchOrigin origin,
    std::optional<std::uint64_t> insertion_gap);

// The gap of the organiser's grid under the point (x, y), in the window's
// points: 0 to the page count, where the page count appends.
std::uint64_t organizer_gap_index(const tabs::OrganizerGrid& grid, float x, float y);

// The texts joined by ", ".
std::string join_with_commas(const std::vector<std::string>& texts);

// The "drop-skipped-name" text of each path of the batch that the decision
// leaves out (paths compared component by component), in batch order.
std::vector<std::string>
dropped_files_skipped_notice(const std::vector<std::filesystem::path>& batch, const DropDecision& decision);

// The active tab holds a document and no work runs on it: the test that
// insertion and the document area's drop hint use.
bool active_tab_idle_for_drop(const App& app);

// Carries the decision out: opens each path through the open action, shows
// the dropped-files dialog, or inserts the PDFs into the idle active
// document.
void perform_drop_decision(App& app, const DropDecision& decision, ui::Context& ctx);

// Opens the PDFs and office documents of a dropped batch in tabs and names
// the other files in one toast (the dropped-files dialog's "tabs" choice).
void open_dropped_in_tabs(App& app, const std::vector<std::filesystem::path>& batch, ui::Context& ctx);

// The frame step: the handed-over documents that the open-request step
// took, the drop hint of the document area, then the dropped batch and the
// handed-over batch.
void handle_dropped_files(App& app, ui::Context& ctx);

// Whether the active tab passed the idle test in this frame, as the frame
// left it in the toolkit's temporary memory for the document area's hints.
bool drop_hint_tab_idle(const ui::Context& ctx);

} // namespace quorvane::app::app
