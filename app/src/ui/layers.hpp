// Layers: every panel, area, window, pop-up and tooltip paints into a layer of
// its own. Layers are drawn by order (background first, debug last) and, within
// one order, in the order they were last brought to the top. The pointer
// belongs to the topmost layer under it; a blocking layer (the backdrop of a
// blocking window) takes every interaction from the layers beneath it.
#pragma once

#include "app/src/ui/id.hpp"
#include "app/src/ui/types.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

namespace quorvane::app::ui {

enum class Order : std::uint8_t { Background, Middle, Foreground, Tooltip, Debug };

struct LayerId {
    Order order = Order::Background;
    Id id{};

    [[nodiscard]] static LayerId background() { return {Order::Background, Id::of("background")}; }
    [[nodiscard]] static LayerId debug() { return {Order::Debug, Id::of("debug")}; }
    friend bool operator==(const LayerId&, const LayerId&) = default;
};

struct Sense {
    bool clicks = false; // clicks and keyboard activation
    bool drags = false;
    bool focusable = false;

    [[nodiscard]] static constexpr Sense hover() { return {}; }
    // Clicks (and keyboard activation): the widget takes keyboard focus.
    [[nodiscard]] static constexpr Sense click() { return {true, false, true}; }
    [[nodiscard]] static constexpr Sense drag() { return {false, true, true}; }
    [[nodiscard]] static constexpr Sense click_and_drag() { return {true, true, true}; }
    // Takes keyboard focus but no pointer input (text in a document).
    [[nodiscard]] static constexpr Sense focusable_noninteractive() { return {false, false, true}; }
    [[nodiscard]] constexpr bool interactive() const { return clicks || drags; }
    [[nodiscard]] constexpr Sense operator|(Sense o) const {
        return {clicks || o.clicks, drags || o.drags, focusable || o.focusable};
    }
    friend constexpr bool operator==(Sense, Sense) = default;
};

// How a layer's drawing is moved and scaled. Nothing in the toolkit sets
// one: every layer draws as laid out (the identity).
struct LayerTransform {
    Vec2 translation{};
    float scaling = 1.0f;
    [[nodiscard]] Vec2 apply(Vec2 p) const { return p * scaling + translation; }
    [[nodiscard]] Vec2 inverse(Vec2 p) const { return (p - translation) / scaling; }
    friend bool operator==(const LayerTransform&, const LayerTransform&) = default;
};

// One widget as laid out in a pass.
struct WidgetRect {
    Id id{};
    LayerId layer{};
    Rect rect{};          // as drawn
    Rect interact_rect{}; // clipped to what the pointer can reach
    Sense sense{};
    bool enabled = true;
};

// The widgets of one pass, in the order they were laid out.
class WidgetRects {
public:
    void clear();
    void insert(const WidgetRect& w);
    [[nodiscard]] const WidgetRect* get(Id id) const;
    [[nodiscard]] std::vector<WidgetRect> in_layer(const LayerId& layer) const;
    [[nodiscard]] std::span<const WidgetRect> all() const { return rects_; }
    [[nodiscard]] std::size_t size() const { return rects_.size(); }

private:
    std::vector<WidgetRect> rects_{};
    std::unordered_map<Id, std::size_t> by_id_{}; // the last one laid out wins
};

} // namespace quorvane::app::ui

template <>
struct std::hash<quorvane::app::ui::LayerId> {
    std::size_t operator()(const quorvane::app::ui::LayerId& l) const noexcept {
        return std::hash<quorvane::app::ui::Id>{}(l.id) ^ static_cast<std::size_t>(l.order);
    }
};
