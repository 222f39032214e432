// The rules of the edit mode's page layer that need no window: where a press
// falls on a page, which redaction mark it hits, what the frame's pointer
// events were on a page and the journal line they give, and the hatching of
// a replace hit on text that cannot be edited.
#pragma once

#include "app/src/ui/types.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::app::ui {
struct Event;
}

namespace quorvane::app::app::edit_layer {

// A press on a redaction mark, written by the first page whose layer saw
// the press in this frame: the hit flag, the page and the mark pressed.
struct MarkPressSlot {
    bool hit = false;
    std::uint64_t page = 0;
    std::optional<std::uint64_t> mark{};
    friend bool operator==(const MarkPressSlot&, const MarkPressSlot&) = default;
};

// A redaction mark of a page: its id, its annotation flags and its zones
// (each two corners in any order, points of the page as shown).
struct RedactionMarkZones {
    std::uint64_t id = 0;
    std::uint32_t flags = 0;
    std::vector<std::array<float, 4>> zones{};
};

// The page point under screen point `pos`, scaled from the page's screen
// rectangle (each screen extent at least 1.1920929e-7); none when `pos`
// lies outside the rectangle (edges included).
[[nodiscard]] std::optional<std::array<float, 2>>
screen_to_page_point(ui::Rect rect, std::array<float, 2> page_size, ui::Vec2 pos);

// The last mark, from the end of the list, with a zone holding `point`
// (edges included); marks flagged hidden (0x02) or no-view (0x20) are
// passed over.
[[nodiscard]] std::optional<std::uint64_t>
hit_redaction_mark(const std::vector<RedactionMarkZones>& marks, std::array<float, 2> point);

// The primary-button presses and releases of the frame inside `rect`.
struct PagePointerEvents {
    bool pressed = false;
    bool released = false;
};
[[nodiscard]] PagePointerEvents primary_events_in(const std::vector<ui::Event>& events, ui::Rect rect);

// What the journal line says about the state of the tools.
struct PointerJournalState {
    std::uint64_t page = 0;
    bool page_data = false;
    std::string_view tool_mode{};
    std::string_view tool_target{};
    bool image_selected = false;
    bool text_input = false;
};

// "Modifier, {action} page {p} : couche {oui|non}, outil {mode} {target},
// image {bool}, saisie {bool}"; empty when there was neither a press nor a
// release.
[[nodiscard]] std::string pointer_journal_line(PagePointerEvents events, const PointerJournalState& state);

// The hatch lines of a locked replace hit: from the bottom edge up and to
// the right at 45°, 4 px apart, the first starting one rectangle height
// left of the left edge, each clipped to the rectangle.
[[nodiscard]] std::vector<std::pair<ui::Vec2, ui::Vec2>> hatch_lines(ui::Rect rect);

} // namespace quorvane::app::app::edit_layer
