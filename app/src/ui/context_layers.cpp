// Layers of the context: registration, drawing order, hit tests, blocking.
#include "app/src/ui/context_impl.hpp"

#include <algorithm>

namespace quorvane::app::ui::detail {

namespace {

// Layers not shown for this many passes are forgotten (their shapes, draw
// list and place in the order), so a long run keeps memory flat.
constexpr std::uint64_t forget_after_passes = 120;

} // namespace

LayerState& ContextImpl::layer(const LayerId& id) {
    auto [it, inserted] = layers.try_emplace(id);
    if (inserted) {
        it->second = std::make_unique<LayerState>();
        it->second->id = id;
        z_list.push_back(id);
        const auto after =
            std::ranges::find_if(hit_order, [&](const LayerId& l) { return l.order > id.order; });
        hit_order.insert(after, id);
    }
    return *it->second;
}

LayerState& ContextImpl::show_layer(const LayerId& id) {
    LayerState& l = layer(id);
    if (!l.shown) {
        l.shown = true;
        l.shapes.clear();
        l.last_shown_pass = cumulative_pass_nr;
        if (a11y.active && std::ranges::find(a11y.layer_nodes, id.id) == a11y.layer_nodes.end()) {
            A11yNode& n = ensure_node(id.id, Id{});
            if (n.role == Role::Unknown) {
                n.role = id.order == Order::Tooltip ? Role::Tooltip : Role::Group;
            }
            a11y.layer_nodes.push_back(id.id);
        }
    }
    return l;
}

std::vector<LayerId> ContextImpl::render_order() const {
    // By order, and within an order as in the z list.
    std::vector<LayerId> out;
    out.reserve(z_list.size());
    for (const Order order : {Order::Background, Order::Middle, Order::Foreground, Order::Tooltip, Order::Debug}) {
        for (const LayerId& id : z_list) {
            if (id.order == order) {
                out.push_back(id);
            }
        }
    }
    return out;
}

std::optional<Rect> ContextImpl::effective_rect(const LayerState& l) const {
    if (l.shown && !l.rect.is_negative()) {
        return l.rect;
    }
    if (l.shown_prev && !l.prev_rect.is_negative()) {
        return l.prev_rect;
    }
    return std::nullopt;
}

std::optional<LayerId> ContextImpl::layer_at(Vec2 pos) const {
    const auto& order = hit_order;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto found = layers.find(*it);
        if (found == layers.end() || !found->second->interactable) {
            continue;
        }
        const auto rect = effective_rect(*found->second);
        if (rect && rect->contains(pos)) {
            return *it;
        }
    }
    return std::nullopt;
}

bool ContextImpl::allows_interaction(const LayerId& id) const {
    if (blocking.empty() && blocking_prev.empty()) {
        return true;
    }
    const auto& order = hit_order;
    const auto index = [&](const LayerId& l) -> std::ptrdiff_t {
        const auto it = std::ranges::find(order, l);
        return it == order.end() ? -1 : it - order.begin();
    };
    std::ptrdiff_t top_blocking = -1;
    for (const auto* list : {&blocking, &blocking_prev}) {
        for (const LayerId& b : *list) {
            top_blocking = std::max(top_blocking, index(b));
        }
    }
    return top_blocking < 0 || index(id) >= top_blocking;
}

std::optional<LayerId> ContextImpl::top_blocking() const {
    // Windows drawn later in a pass lie on top. The last blocking layer of
    // this pass is the top one when it is new; otherwise the previous pass,
    // complete, tells which is on top (one drawn later in this pass may not
    // have registered yet).
    if (!blocking.empty() &&
        std::ranges::find(blocking_prev, blocking.back()) == blocking_prev.end()) {
        return blocking.back();
    }
    if (!blocking_prev.empty()) {
        return blocking_prev.back();
    }
    if (!blocking.empty()) {
        return blocking.back();
    }
    return std::nullopt;
}

void ContextImpl::forget_old_layers() {
    std::erase_if(z_list, [this](const LayerId& id) {
        const auto it = layers.find(id);
        if (it == layers.end()) {
            return true;
        }
        const LayerState& l = *it->second;
        if (!l.shown && !l.shown_prev &&
            l.last_shown_pass + forget_after_passes < cumulative_pass_nr) {
            const ImGuiScope scope(imgui);
            layers.erase(it);
            std::erase(hit_order, id);
            return true;
        }
        return false;
    });
}

} // namespace quorvane::app::ui::detail
