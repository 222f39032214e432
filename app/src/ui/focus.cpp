#include "app/src/ui/focus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane::app::ui {

namespace {

enum class Direction : std::uint8_t { Up, Down, Left, Right };

bool is_navigation_key(Key k) {
    return k == Key::Tab || k == Key::ArrowDown || k == Key::ArrowUp || k == Key::ArrowLeft ||
           k == Key::ArrowRight;
}

// The nearest candidate whose centre lies in `dir` from `from`; the distance
// across the direction counts double so that a widget straight ahead wins
// over a nearer one far to the side.
std::optional<std::size_t>
nearest_in_direction(const std::vector<Focus::Candidate>& list, std::size_t from, Direction dir) {
    const Vec2 origin = list[from].rect.center();
    std::optional<std::size_t> best;
    float best_score = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i == from) {
            continue;
        }
        const Vec2 d = list[i].rect.center() - origin;
        float along = 0.0f;
        float across = 0.0f;
        switch (dir) {
        case Direction::Up:
            along = -d.y;
            across = std::abs(d.x);
            break;
        case Direction::Down:
            along = d.y;
            across = std::abs(d.x);
            break;
        case Direction::Left:
            along = -d.x;
            across = std::abs(d.y);
            break;
        case Direction::Right:
            along = d.x;
            across = std::abs(d.y);
            break;
        }
        if (along <= 0.5f) {
            continue;
        }
        const float score = along + 2.0f * across;
        if (score < best_score) {
            best_score = score;
            best = i;
        }
    }
    return best;
}

} // namespace

void Focus::request(Id id) {
    if (!id.is_null()) {
        focused_ = id;
    }
}

void Focus::surrender(Id id) {
    if (has(id)) {
        focused_.reset();
    }
}

bool Focus::text_edit_has_focus() const {
    if (!focused_) {
        return false;
    }
    return std::ranges::find(text_edits_, *focused_) != text_edits_.end() ||
           std::ranges::find(last_text_edits_, *focused_) != last_text_edits_.end();
}

void Focus::begin_pass(const std::vector<Event>& events) {
    candidates_.clear();
    last_text_edits_.swap(text_edits_);
    text_edits_.clear();
    directional_cancelled_ = false;
    unclaimed_press_ = false;
    claimed_press_ = false;
    for (const Event& e : events) {
        if (e.kind == Event::Kind::Key && e.pressed && is_navigation_key(e.key)) {
            keyboard_navigation_ = true;
        } else if (e.kind == Event::Kind::PointerButton && e.pressed) {
            keyboard_navigation_ = false;
        } else if (e.kind == Event::Kind::A11yAction && e.action == A11yActionKind::Focus) {
            request(e.target);
        }
    }
}

void Focus::end_pass(
    const std::vector<Event>& events, const std::function<bool(const LayerId&)>& allowed) {
    const std::optional<Id> at_end = focused_;

    // A focused widget that was not laid out this pass is gone, unless it got
    // focus only now (it may appear in the next pass).
    if (focused_ && previous_ == focused_ &&
        std::ranges::none_of(candidates_, [&](const Candidate& c) { return c.id == *focused_; })) {
        focused_.reset();
    }
    if (unclaimed_press_ && !claimed_press_) {
        focused_.reset();
    }

    std::vector<Candidate> reachable;
    for (const Candidate& c : candidates_) {
        if (allowed(c.layer)) {
            reachable.push_back(c);
        }
    }
    const auto index_of_focus = [&]() -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < reachable.size(); ++i) {
            if (focused_ && reachable[i].id == *focused_) {
                return i;
            }
        }
        return std::nullopt;
    };

    for (const Event& e : events) {
        if (e.kind != Event::Kind::Key || !e.pressed || reachable.empty()) {
            continue;
        }
        if (e.modifiers.ctrl || e.modifiers.alt || e.modifiers.command || e.modifiers.mac_cmd) {
            continue;
        }
        const auto current = index_of_focus();
        if (e.key == Key::Tab) {
            const std::size_t n = reachable.size();
            std::size_t next = 0;
            if (e.modifiers.shift) {
                next = current ? (*current + n - 1) % n : n - 1;
            } else {
                next = current ? (*current + 1) % n : 0;
            }
            focused_ = reachable[next].id;
            continue;
        }
        if (directional_cancelled_ || !current || reachable[*current].text_edit ||
            e.modifiers.shift) {
            continue;
        }
        std::optional<Direction> dir;
        switch (e.key) {
        case Key::ArrowUp:
            dir = Direction::Up;
            break;
        case Key::ArrowDown:
            dir = Direction::Down;
            break;
        case Key::ArrowLeft:
            dir = Direction::Left;
            break;
        case Key::ArrowRight:
            dir = Direction::Right;
            break;
        default:
            break;
        }
        if (dir) {
            if (const auto target = nearest_in_direction(reachable, *current, *dir)) {
                focused_ = reachable[*target].id;
            }
        }
    }
    previous_ = at_end;
}

} // namespace quorvane::app::ui
