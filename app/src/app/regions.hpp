// The window's regions and keyboard navigation between them: F6 moves the
// keyboard focus to the first control of the next region (main bar, tool
// strip, tool bar, left column, document area, floating bar, right column,
// status bar), Shift+F6 to the previous one. Also the status bar's place,
// reserved along the bottom edge before the side panels, and its contents,
// drawn into that place later in the pass.
#pragma once

#include "app/src/ui/id.hpp"
#include "app/src/ui/types.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

// The kinds of region, in visiting order.
enum class RegionKind : std::uint8_t {
    MainBar = 0,
    ToolStrip = 1,
    ToolBar = 2,
    LeftColumn = 3,
    DocumentArea = 4,
    FloatingBar = 5,
    RightColumn = 6,
    StatusBar = 7,
};

struct NavRegion {
    RegionKind kind = RegionKind::DocumentArea;
    ui::Rect rect{};
};

// What the regions are made from: the bars that are present, the document
// area and the screen.
struct RegionLayout {
    ui::Rect screen{};
    ui::Rect document_area{};
    std::optional<ui::Rect> main_bar{};
    std::optional<ui::Rect> tool_strip{};
    std::optional<ui::Rect> tool_bar{};
    std::optional<ui::Rect> floating_bar{};
    std::optional<ui::Rect> status_bar{};
};

// A control that can take the keyboard focus, as the previous pass placed it.
struct FocusCandidate {
    ui::Id id{};
    ui::Rect rect{};
};

struct RegionTarget {
    RegionKind kind = RegionKind::DocumentArea;
    ui::Id widget{};
};

// The regions in kind order; the two columns run from the lowest top bar
// (or the document area's top, whichever is higher) down to the status bar
// (or the screen's bottom).
[[nodiscard]] std::vector<NavRegion> navigation_regions(const RegionLayout& layout);

// The region holding the centre of `rect`: the smallest such region, the
// earlier one on a tie; none when no region holds it.
[[nodiscard]] std::optional<std::size_t> region_index_of(std::span<const NavRegion> regions, ui::Rect rect);

// The region after (or before) the one holding `focused`, with its first
// control in reading order (top edges rounded to whole points, then left
// edges); regions without a control are skipped. Without a current region,
// forwards goes to the first region, backwards to the last.
[[nodiscard]] std::optional<RegionTarget> next_region_target(
    std::span<const NavRegion> regions,
    std::span<const FocusCandidate> candidates,
    std::optional<ui::Id> focused,
    bool forwards);

// F6 and Shift+F6, while the main window takes input and no popup or menu
// is open: moves the focus, shows the focus ring, remembers the region in
// `last_focus_region` and repaints.
void navigate_regions(App& app, ui::Context& ctx);

// Keeps a control out of region navigation for this pass (the side panel's
// controls that must not be a region's first stop).
void exclude_from_region_navigation(ui::Context& ctx, ui::Id id);
[[nodiscard]] std::vector<ui::Id> region_navigation_exclusions(const ui::Context& ctx);

// The status bar's place: an empty bottom panel "status-bar", 26 points
// high, while the active tab has a document and no presentation runs; its
// rectangle is left for show_status_bar_contents.
void show_status_bar_place(App& app, ui::Context& ctx);

// Takes the place left by show_status_bar_place (each is used once) and,
// when the active tab has a document, draws the status bar (status_bar/)
// into it.
void show_status_bar_contents(App& app, ui::Context& ctx);

} // namespace quorvane::app::app
