// Keyboard focus: at most one widget holds it. Focusable widgets register in
// layout order each pass; Tab and Shift+Tab move along that order (wrapping),
// the arrow keys move to the nearest widget in their direction unless a
// handler cancelled that for the pass, a press on a focusable widget focuses
// it and a press elsewhere clears focus. Moves made at the end of a pass take
// effect in the next one.
#pragma once

#include "app/src/ui/id.hpp"
#include "app/src/ui/input.hpp"
#include "app/src/ui/layers.hpp"
#include "app/src/ui/types.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace quorvane::app::ui {

class Focus {
public:
    [[nodiscard]] std::optional<Id> focused() const { return focused_; }
    [[nodiscard]] bool has(Id id) const { return focused_ == id && !id.is_null(); }
    // Focus went to `id` since the end of the previous pass.
    [[nodiscard]] bool gained(Id id) const { return has(id) && previous_ != id; }
    // `id` had focus at the end of the previous pass and has it no longer.
    [[nodiscard]] bool lost(Id id) const {
        return previous_ == id && !id.is_null() && focused_ != id;
    }
    // Focus goes to `id` at once.
    void request(Id id);
    // Gives up focus when `id` holds it.
    void surrender(Id id);
    void clear() { focused_.reset(); }
    // No arrow-key move of focus at the end of this pass.
    void cancel_directional_move() { directional_cancelled_ = true; }
    [[nodiscard]] bool directional_move_cancelled() const { return directional_cancelled_; }
    // Focus rings are shown: an arrow key or Tab was pressed more recently than
    // a pointer button.
    [[nodiscard]] bool keyboard_navigation_active() const { return keyboard_navigation_; }
    // A text field holds focus (it wants the keyboard's text).
    [[nodiscard]] bool text_edit_has_focus() const;

    // ---- driven by the context
    struct Candidate {
        Id id{};
        Rect rect{};
        LayerId layer{};
        bool text_edit = false;
    };
    void begin_pass(const std::vector<Event>& events);
    void register_widget(const Candidate& c) { candidates_.push_back(c); }
    void mark_text_edit(Id id) { text_edits_.push_back(id); }
    // The events still in the list at the end of the pass; `allowed` tells
    // whether a layer may take interaction (nothing blocks it).
    void
    end_pass(const std::vector<Event>& events, const std::function<bool(const LayerId&)>& allowed);
    // A pointer press landed on nothing focusable: clear focus at the end of the pass.
    void note_unclaimed_press() { unclaimed_press_ = true; }
    void note_claimed_press() { claimed_press_ = true; }

private:
    std::optional<Id> focused_{};
    std::optional<Id> previous_{}; // at the end of the previous pass
    bool directional_cancelled_ = false;
    bool keyboard_navigation_ = false;
    bool unclaimed_press_ = false;
    bool claimed_press_ = false;
    std::vector<Candidate> candidates_{};
    std::vector<Id> text_edits_{};
    std::vector<Id> last_text_edits_{};
};

} // namespace quorvane::app::ui
