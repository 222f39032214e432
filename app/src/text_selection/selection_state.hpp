// The text and object selection of a tab: an anchor and a focus (a page and
// a character each, possibly on different pages), the selected page object,
// the multi-click bookkeeping and the tab's page data. Used on the interface
// thread only; only the copy job of a long selection runs elsewhere.
#pragma once

#include "app/src/jobs/job_thread.hpp"
#include "app/src/page_data/page_data.hpp"
#include "app/src/text_selection/page_text_accessibility.hpp"
#include "app/src/ui/types.hpp"
#include "core/src/support/guarded.hpp"
#include "core/src/text/page_objects.hpp"
#include "core/src/text/text_range.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::text_selection {

inline constexpr std::uint64_t end_of_page = std::numeric_limits<std::uint64_t>::max();

struct TextPosition {
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    friend auto operator<=>(const TextPosition&, const TextPosition&) = default;
};

struct TextSelection {
    TextPosition anchor{};
    TextPosition focus{};
    [[nodiscard]] TextPosition first() const { return std::min(anchor, focus); }
    [[nodiscard]] TextPosition last() const { return std::max(anchor, focus); }
};

struct LastPress {
    std::uint64_t page = 0;
    ui::Vec2 pos{};
    double time = 0;
    std::uint32_t count = 0;
};

struct WordRange {
    TextPosition start{};
    TextPosition end{};
};

struct PendingObjectPress {
    std::uint64_t page = 0;
    core::text::ViewPoint point{};
};

struct SelectedObject {
    core::text::PageObjectInfo object{};
    std::uint64_t page = 0;
    std::uint64_t index = 0;
};

// Where a page is drawn: its screen rectangle, its size in points and the
// view's quarter turns.
struct PageGeometry {
    ui::Rect screen{};
    float width = 0;
    float height = 0;
    std::uint8_t rotation = 0;
};

struct DrawnPage {
    std::uint64_t page = 0;
    PageGeometry geometry{};
};

// The background copy of a long selection: none while it runs; then the text,
// or none inside when it was stopped.
using CopyResult = std::optional<std::optional<std::string>>;

struct TextCopyJob {
    jobs::JobThread thread{};
    jobs::StopFlag stop = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<std::uint64_t>> progress = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::shared_ptr<core::support::Guarded<CopyResult>> result =
        std::make_shared<core::support::Guarded<CopyResult>>();
    std::uint64_t pages = 0; // pages to read
    // When the copy started (the status bar's work list orders by it).
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

struct TextSelectionState {
    std::optional<TextSelection> selection{};
    std::optional<LastPress> last_press{};
    std::optional<WordRange> word_range{};
    std::optional<PendingObjectPress> pending_object_press{};
    std::optional<TextCopyJob> copy_job{};
    std::vector<DrawnPage> drawn_pages{};
    // The text lines that the drawn pages publish for screen readers, kept
    // while each page stays drawn.
    std::map<std::uint64_t, AccessibleLines> line_cache{};
    std::optional<SelectedObject> selected_object{};
    std::chrono::nanoseconds copy_pause{0};
    page_data::PageDataStore page_data{};
    // Present only while the document area works on a frame.
    std::optional<jobs::JobRepaintHandle> repaint_handle{};
    std::optional<page_data::DocumentHandle> document{};
    ui::Vec2 pan_offset{};
    std::optional<ui::Rect> selection_bounds{};
    bool drag_selecting = false;
    bool pressed_on_page = false;
    bool pan_allowed = false;
    bool panning = false;
    bool multi_click_handled = false;
    bool objects_selectable = false;
    std::uint8_t view_rotation = 0;
    // Copy jobs that were stopped, joined once they end.
    jobs::ThreadReaper stopped_jobs{};
};

// Screen point to page space (points from the page's top-left corner).
[[nodiscard]] core::text::ViewPoint view_point_to_page(const PageGeometry& geometry, ui::Vec2 point);
// Page-space rectangle (x0, y0, x1, y1) to the screen, corners ordered.
[[nodiscard]] ui::Rect page_rect_to_view(const PageGeometry& geometry, const core::text::RangeRect& rect);

// The page's text when loaded (none for the failed marker); otherwise
// requested while the frame's handles are present.
const core::text::PageText* page_text_or_request(TextSelectionState& state, std::uint64_t page);

// The characters [start, end) of `page` that the selection covers, clamped
// to the page's `count` characters; none when the page is outside it.
struct PageRange {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};
[[nodiscard]] std::optional<PageRange>
selection_range_on_page(const TextSelection& selection, std::uint64_t page, std::uint64_t count);

// Loads on this thread the texts that a selection over several pages still
// lacks, when no more than 8 are missing.
void load_selection_pages_text(TextSelectionState& state);

// (page, start, end) when the selection lies on one loaded page and is not empty.
struct SinglePageRange {
    std::uint64_t page = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    friend bool operator==(const SinglePageRange&, const SinglePageRange&) = default;
};
[[nodiscard]] std::optional<SinglePageRange> single_page_selection_range(const TextSelectionState& state);

// The selected text of the loaded pages in page order, joined by line
// feeds, stopping once `limit` characters are reached; none when no
// selected character is available.
[[nodiscard]] std::optional<std::string> collect_selected_text(const TextSelectionState& state, std::uint64_t limit);

// Whether the selection holds text: always for the select-all form.
[[nodiscard]] bool selection_has_text(const TextSelectionState& state);

void clear_page_selection(TextSelectionState& state);

// Selects the whole document: nothing for a document without pages.
void select_all_text(TextSelectionState& state, std::uint64_t page_count);

// Selects the topmost object of `page` under `point`, or waits for the page's
// object list when it is not there yet.
void select_object_at(TextSelectionState& state, std::uint64_t page, core::text::ViewPoint point);

// After a change of the tab's document: the page data moves to the next
// generation and every selection and running copy goes.
void reset_page_data_and_selection(TextSelectionState& state);

} // namespace quorvane::app::text_selection
