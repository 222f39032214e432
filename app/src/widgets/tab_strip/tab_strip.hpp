// The row of document tabs at the top of the window: activate, close, drag
// to reorder, scroll with the wheel, list all tabs, compare, and drop pages
// dragged out of the thumbnails onto another tab. The strip changes nothing
// itself: it returns the actions the frame update carries out.
#pragma once

#include "app/src/ui/id.hpp"
#include "app/src/ui/types.hpp"
#include "app/src/widgets/icon_button.hpp"
#include "app/src/widgets/tab_strip/tab_entry.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quorvane::app::ui {
class Response;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::widgets {

enum class TabMenuCommand : std::uint8_t {
    CloseTab = 0,
    CloseOthers = 1,
    CloseToTheRight = 2,
    ShowInFolder = 3,
    CopyPath = 4,
};

namespace tab_action {
struct Activate {
    std::uint64_t tab = 0;
    friend bool operator==(const Activate&, const Activate&) = default;
};
struct Close {
    std::uint64_t tab = 0;
    friend bool operator==(const Close&, const Close&) = default;
};
struct Move {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    friend bool operator==(const Move&, const Move&) = default;
};
struct NewTab {
    friend bool operator==(const NewTab&, const NewTab&) = default;
};
struct Compare {
    friend bool operator==(const Compare&, const Compare&) = default;
};
struct TabMenu {
    TabMenuCommand command = TabMenuCommand::CloseTab;
    std::uint64_t tab = 0;
    friend bool operator==(const TabMenu&, const TabMenu&) = default;
};
struct DwellSwitch {
    std::uint64_t tab = 0;
    friend bool operator==(const DwellSwitch&, const DwellSwitch&) = default;
};
struct DropPages {
    std::uint64_t tab = 0;
    friend bool operator==(const DropPages&, const DropPages&) = default;
};
} // namespace tab_action

using TabStripAction = std::variant<
    tab_action::Activate,
    tab_action::Close,
    tab_action::Move,
    tab_action::NewTab,
    tab_action::Compare,
    tab_action::TabMenu,
    tab_action::DwellSwitch,
    tab_action::DropPages>;

struct TabDrag {
    std::uint64_t index = 0;  // position of the dragged tab when the drag started
    float grab_offset = 0.0f; // pointer x minus the tab's left edge
};

struct TabDwell {
    std::uint64_t index = 0;
    double start = 0.0; // input time when the pointer arrived over the tab
};

// Owned by the application, lent to the strip every frame.
struct TabStripState {
    std::optional<TabDrag> drag{};
    std::optional<std::pair<std::uint64_t, std::uint64_t>> last_seen{}; // (active, count)
    std::optional<TabDwell> dwell{};
    ui::Id id = ui::Id::of("tab-strip");
    float scroll = 0.0f; // 0..max scroll
};

inline constexpr float tab_strip_height = 36.0f;
inline constexpr double tab_dwell_seconds = 0.6;

std::vector<TabStripAction> show_tab_strip(
    ui::Ui& ui,
    TabStripState& state,
    std::span<const TabEntry> entries,
    std::uint64_t active,
    bool pages_dragging);

// The width of each tab and how far the row can scroll.
struct TabRowMetrics {
    float tab_width = 0.0f;
    float max_scroll = 0.0f;
};
[[nodiscard]] TabRowMetrics tab_row_metrics(float available, std::size_t count);

// The scroll that shows the tab at `index` whole, moving as little as needed.
[[nodiscard]] float
scroll_to_show_tab(float scroll, std::uint64_t index, float width, float available);

// Where the dragged tab would land, and where each tab is shown meanwhile.
[[nodiscard]] std::uint64_t
drag_target_slot(float dragged_x, float area_left, float scroll, float width, std::uint64_t count);
[[nodiscard]] std::uint64_t
display_slot(std::uint64_t i, std::optional<std::pair<std::uint64_t, std::uint64_t>> drag);

// An icon button centred in `rect`.
ui::Response put_icon_button(ui::Ui& ui, ui::Rect rect, const IconButtonParams& params);

void show_tab_context_menu(
    ui::Ui& menu,
    std::uint64_t index,
    std::uint64_t count,
    const TabEntry& entry,
    std::vector<TabStripAction>& actions);

// Words joined by single blanks; more than 24 characters are cut to 24
// (trailing blanks dropped) and followed by "…".
[[nodiscard]] std::string shorten_label_text(std::string_view text);

} // namespace quorvane::app::widgets
