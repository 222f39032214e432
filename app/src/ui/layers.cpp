#include "app/src/ui/layers.hpp"

namespace quorvane::app::ui {

void WidgetRects::clear() {
    rects_.clear();
    by_id_.clear();
}

void WidgetRects::insert(const WidgetRect& w) {
    by_id_[w.id] = rects_.size();
    rects_.push_back(w);
}

const WidgetRect* WidgetRects::get(Id id) const {
    const auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : &rects_[it->second];
}

std::vector<WidgetRect> WidgetRects::in_layer(const LayerId& layer) const {
    std::vector<WidgetRect> out;
    for (const WidgetRect& w : rects_) {
        if (w.layer == layer) {
            out.push_back(w);
        }
    }
    return out;
}

} // namespace quorvane::app::ui
