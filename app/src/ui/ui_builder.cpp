#include "app/src/ui/ui_builder.hpp"

#include "app/src/ui/context_impl.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::ui {

namespace {

Vec2 start_corner(Rect max_rect, Layout layout) {
    switch (layout.dir) {
    case Layout::Dir::TopDown:
    case Layout::Dir::LeftToRight:
        return max_rect.min;
    case Layout::Dir::BottomUp:
        return max_rect.left_bottom();
    case Layout::Dir::RightToLeft:
        return max_rect.right_top();
    }
    return max_rect.min;
}

bool finite(float v) {
    return std::isfinite(v);
}

} // namespace

Ui::Ui(Context& ctx, LayerId layer, Id id, Rect max_rect, Rect clip_rect, Layout layout)
    : ctx_(&ctx)
    , id_(id)
    , layer_(layer)
    , painter_(ctx, layer, clip_rect)
    , max_rect_(max_rect)
    , min_rect_(Rect::from_min_size(start_corner(max_rect, layout), {}))
    , cursor_(start_corner(max_rect, layout))
    , layout_(layout)
    // Borrowed: the context's style outlives every Ui of the pass.
    , style_(std::shared_ptr<const Style>(std::shared_ptr<void>{}, &ctx.style()))
    , a11y_parent_(layer.id) {
    if (layout.is_horizontal() && finite(max_rect.height())) {
        row_height_ = max_rect.height();
    }
}

Id Ui::next_auto_id() {
    return id_.with(0x8000'0000'0000'0000ULL | next_auto_++);
}

Rect Ui::available_rect() const {
    const Rect m = max_rect_;
    switch (layout_.dir) {
    case Layout::Dir::TopDown:
        return {{m.min.x, cursor_.y}, m.max};
    case Layout::Dir::BottomUp:
        return {m.min, {m.max.x, cursor_.y}};
    case Layout::Dir::LeftToRight:
        return {{cursor_.x, m.min.y}, m.max};
    case Layout::Dir::RightToLeft:
        return {m.min, {cursor_.x, m.max.y}};
    }
    return m;
}

void Ui::disable() {
    if (enabled_) {
        enabled_ = false;
        painter_.multiply_opacity(style_->visuals.disabled_alpha);
    }
}

Style& Ui::style_mut() {
    if (!own_style_) {
        own_style_ = std::make_shared<Style>(*style_);
        style_ = own_style_;
    }
    return *own_style_;
}

void Ui::close_window() {
    if (!window_id_.is_null()) {
        ctx_->memory().insert_temp<std::uint64_t>(
            window_id_.with("close-request"), ctx_->cumulative_pass_nr());
    }
}

A11yNode* Ui::accessibility_node() {
    return ctx_->accessibility_node(a11y_parent_);
}

Rect Ui::next_frame(Vec2 size) const {
    const Rect m = max_rect_;
    switch (layout_.dir) {
    case Layout::Dir::TopDown:
    case Layout::Dir::BottomUp: {
        const float x0 = m.min.x;
        const float x1 = finite(m.max.x) ? std::max(m.max.x, x0 + size.x) : x0 + size.x;
        if (layout_.dir == Layout::Dir::TopDown) {
            return {{x0, cursor_.y}, {x1, cursor_.y + size.y}};
        }
        return {{x0, cursor_.y - size.y}, {x1, cursor_.y}};
    }
    case Layout::Dir::LeftToRight:
    case Layout::Dir::RightToLeft: {
        const float h = std::max(size.y, row_height_);
        const float y0 = m.min.y;
        if (layout_.dir == Layout::Dir::LeftToRight) {
            return {{cursor_.x, y0}, {cursor_.x + size.x, y0 + h}};
        }
        return {{cursor_.x - size.x, y0}, {cursor_.x, y0 + h}};
    }
    }
    return Rect::from_min_size(cursor_, size);
}

Rect Ui::widget_rect_in_frame(Rect frame, Vec2 size) const {
    if (layout_.is_horizontal()) {
        const float y0 =
            layout_.cross_justify
                ? frame.min.y
                : align_in_range(layout_.cross_align, frame.min.y, frame.max.y, size.y);
        const float h = layout_.cross_justify ? frame.height() : size.y;
        const float x0 =
            layout_.dir == Layout::Dir::LeftToRight ? frame.min.x : frame.max.x - size.x;
        return {{x0, y0}, {x0 + size.x, y0 + h}};
    }
    // Measuring an area: everything at the start, at its own width, so the
    // width found is the content's.
    const bool justify = layout_.cross_justify && !sizing_pass_;
    const float x0 = justify || sizing_pass_
                         ? frame.min.x
                         : align_in_range(layout_.cross_align, frame.min.x, frame.max.x, size.x);
    const float w = justify ? frame.width() : size.x;
    const float y0 = layout_.dir == Layout::Dir::TopDown ? frame.min.y : frame.max.y - size.y;
    return {{x0, y0}, {x0 + w, y0 + size.y}};
}

Rect Ui::next_widget_rect(Vec2 size) const {
    return widget_rect_in_frame(next_frame(size), size);
}

void Ui::advance_after_rect(Rect frame, Rect widget) {
    const Vec2 sp = style_->spacing.item_spacing;
    switch (layout_.dir) {
    case Layout::Dir::TopDown:
        cursor_.y = std::max(cursor_.y, frame.max.y + sp.y);
        break;
    case Layout::Dir::BottomUp:
        cursor_.y = std::min(cursor_.y, frame.min.y - sp.y);
        break;
    case Layout::Dir::LeftToRight:
        cursor_.x = std::max(cursor_.x, frame.max.x + sp.x);
        row_height_ = std::max(row_height_, frame.height());
        break;
    case Layout::Dir::RightToLeft:
        cursor_.x = std::min(cursor_.x, frame.min.x - sp.x);
        row_height_ = std::max(row_height_, frame.height());
        break;
    }
    min_rect_ = min_rect_.union_with(widget);
}

Ui Ui::make_child(Rect max_rect, Layout layout) {
    Ui child(
        *ctx_,
        layer_,
        id_.with(0x4000'0000'0000'0000ULL | children_++),
        max_rect,
        painter_.clip_rect(),
        layout);
    child.painter_ = painter_;
    child.style_ = style_;
    child.own_style_ = own_style_;
    child.enabled_ = enabled_;
    child.sizing_pass_ = sizing_pass_;
    child.menu_popup_ = menu_popup_;
    child.window_id_ = window_id_;
    child.a11y_parent_ = a11y_parent_;
    return child;
}

Ui Ui::child_ui(Rect max_rect, Layout layout, std::optional<LayerId> layer) {
    Ui child = make_child(max_rect, layout);
    if (layer && !(*layer == layer_)) {
        child.layer_ = *layer;
        child.painter_ = painter_.on_layer(*layer).with_clip_rect(ctx_->screen_rect());
        child.painter_.set_clip_rect(ctx_->screen_rect());
        child.a11y_parent_ = layer->id;
    }
    return child;
}

void Ui::allocate_child(const Ui& child) {
    Rect used = child.min_rect();
    if (used.is_negative()) {
        used = Rect::from_min_size(child.max_rect().min, {});
    }
    advance_after_rect(used, used);
}

void Ui::horizontal(FunctionRef<void(Ui&)> content) {
    Rect avail = available_rect();
    if (!layout_.is_horizontal()) {
        avail.max.y = avail.min.y + style_->spacing.interact_size.y;
    }
    Ui child = make_child(avail, Layout::left_to_right(Align::Center));
    content(child);
    allocate_child(child);
}

void Ui::horizontal_centered(FunctionRef<void(Ui&)> content) {
    horizontal(content);
}

void Ui::vertical(FunctionRef<void(Ui&)> content) {
    Ui child = make_child(available_rect(), Layout::top_down(Align::Min));
    content(child);
    allocate_child(child);
}

void Ui::vertical_centered(FunctionRef<void(Ui&)> content) {
    Ui child = make_child(available_rect(), Layout::centered());
    content(child);
    allocate_child(child);
}

void Ui::with_layout(Layout layout, FunctionRef<void(Ui&)> content) {
    Rect avail = available_rect();
    if (layout.is_horizontal() && !layout_.is_horizontal()) {
        avail.max.y = avail.min.y + style_->spacing.interact_size.y;
    }
    Ui child = make_child(avail, layout);
    content(child);
    allocate_child(child);
}

void Ui::scope(FunctionRef<void(Ui&)> content) {
    Ui child = make_child(available_rect(), layout_);
    content(child);
    allocate_child(child);
}

void Ui::indent(FunctionRef<void(Ui&)> content) {
    Rect avail = available_rect();
    avail.min.x += style_->spacing.indent;
    Ui child = make_child(avail, layout_);
    content(child);
    allocate_child(child);
}

void Ui::allocate_ui_with_layout(Vec2 size, Layout layout, FunctionRef<void(Ui&)> content) {
    const Rect frame = next_frame(size);
    const Rect rect = widget_rect_in_frame(frame, size);
    Ui child = make_child(rect, layout);
    content(child);
    const Rect used = child.min_rect().is_negative() ? rect : rect.union_with(child.min_rect());
    advance_after_rect(frame.union_with(used), used);
}

void Ui::allocate_ui_at_rect(Rect rect, FunctionRef<void(Ui&)> content) {
    Ui child = make_child(rect, layout_);
    content(child);
    const Rect used = child.min_rect().is_negative() ? rect : child.min_rect();
    advance_after_rect(used, used);
}

void Ui::child_at(Rect rect, std::optional<LayerId> layer, FunctionRef<void(Ui&)> content) {
    Ui child = child_ui(rect, layout_, layer);
    child.set_clip_rect(child.clip_rect().intersect(rect));
    content(child);
}

Response Ui::interact(Rect rect, Id id, Sense sense) {
    Response r = ctx_->interact(rect, painter_.clip_rect(), layer_, id, sense, enabled_);
    if (ctx_->accessibility_active() && (sense.interactive() || sense.focusable)) {
        A11yNode* parent = ctx_->accessibility_node(a11y_parent_);
        A11yNode* n = parent != nullptr ? ctx_->accessibility_child(a11y_parent_, id)
                                        : ctx_->accessibility_child(layer_.id, id);
        if (n != nullptr) {
            n->bounds = rect;
            n->focusable = sense.focusable;
            n->disabled = !enabled_;
        }
    }
    return r;
}

std::pair<Rect, Response> Ui::allocate_exact_size(Vec2 size, Sense sense) {
    const Rect frame = next_frame(size);
    const Rect rect = widget_rect_in_frame(frame, size);
    advance_after_rect(frame, rect);
    const Id id = next_auto_id();
    return {rect, interact(rect, id, sense)};
}

Response Ui::allocate_response(Vec2 size, Sense sense) {
    return allocate_exact_size(size, sense).second;
}

std::pair<Id, Rect> Ui::allocate_space(Vec2 size) {
    const Rect frame = next_frame(size);
    const Rect rect = widget_rect_in_frame(frame, size);
    advance_after_rect(frame, rect);
    return {next_auto_id(), rect};
}

Response Ui::allocate_rect(Rect rect, Sense sense) {
    advance_after_rect(rect, rect);
    return interact(rect, next_auto_id(), sense);
}

void Ui::add_space(float amount) {
    switch (layout_.dir) {
    case Layout::Dir::TopDown:
        cursor_.y += amount;
        min_rect_.max.y = std::max(min_rect_.max.y, cursor_.y);
        break;
    case Layout::Dir::BottomUp:
        cursor_.y -= amount;
        min_rect_.min.y = std::min(min_rect_.min.y, cursor_.y);
        break;
    case Layout::Dir::LeftToRight:
        cursor_.x += amount;
        min_rect_.max.x = std::max(min_rect_.max.x, cursor_.x);
        break;
    case Layout::Dir::RightToLeft:
        cursor_.x -= amount;
        min_rect_.min.x = std::min(min_rect_.min.x, cursor_.x);
        break;
    }
}

void Ui::expand_to_include_rect(Rect rect) {
    min_rect_ = min_rect_.union_with(rect);
}

void Ui::set_min_width(float width) {
    if (layout_.dir == Layout::Dir::RightToLeft) {
        min_rect_.min.x = std::min(min_rect_.min.x, min_rect_.max.x - width);
    } else {
        min_rect_.max.x = std::max(min_rect_.max.x, min_rect_.min.x + width);
    }
}

void Ui::set_min_height(float height) {
    if (layout_.dir == Layout::Dir::BottomUp) {
        min_rect_.min.y = std::min(min_rect_.min.y, min_rect_.max.y - height);
    } else {
        min_rect_.max.y = std::max(min_rect_.max.y, min_rect_.min.y + height);
    }
}

void Ui::set_max_width(float width) {
    if (layout_.dir == Layout::Dir::RightToLeft) {
        max_rect_.min.x = std::max(max_rect_.min.x, max_rect_.max.x - width);
    } else {
        max_rect_.max.x = std::min(max_rect_.max.x, max_rect_.min.x + width);
    }
}

void Ui::scroll_to_rect(Rect rect, std::optional<Align> align) {
    ctx_->impl().scroll_target = detail::ScrollTarget{rect, align, ctx_->cumulative_pass_nr()};
}

} // namespace quorvane::app::ui
