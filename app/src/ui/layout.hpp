// How a Ui places what it is given.
#pragma once

#include "app/src/ui/types.hpp"

#include <cstdint>

namespace quorvane::app::ui {

struct Layout {
    enum class Dir : std::uint8_t { TopDown, BottomUp, LeftToRight, RightToLeft };
    Dir dir = Dir::TopDown;
    Align cross_align = Align::Min; // across the main direction
    bool cross_justify = false;     // items take the whole cross size

    [[nodiscard]] static constexpr Layout top_down(Align cross = Align::Min) {
        return {Dir::TopDown, cross, false};
    }
    [[nodiscard]] static constexpr Layout bottom_up(Align cross = Align::Min) {
        return {Dir::BottomUp, cross, false};
    }
    [[nodiscard]] static constexpr Layout left_to_right(Align cross = Align::Center) {
        return {Dir::LeftToRight, cross, false};
    }
    [[nodiscard]] static constexpr Layout right_to_left(Align cross = Align::Center) {
        return {Dir::RightToLeft, cross, false};
    }
    // Top-down with every item centred horizontally.
    [[nodiscard]] static constexpr Layout centered() {
        return {Dir::TopDown, Align::Center, false};
    }
    // Top-down with every item as wide as the Ui.
    [[nodiscard]] static constexpr Layout justified() { return {Dir::TopDown, Align::Min, true}; }
    [[nodiscard]] constexpr Layout with_cross_justify(bool justify) const {
        return {dir, cross_align, justify};
    }
    [[nodiscard]] constexpr bool is_horizontal() const {
        return dir == Dir::LeftToRight || dir == Dir::RightToLeft;
    }
    friend constexpr bool operator==(Layout, Layout) = default;
};

} // namespace quorvane::app::ui
