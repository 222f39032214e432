// Ui: one layout scope of a pass. A Ui owns a region (its max rectangle),
// places what it is given from a cursor in its layout's direction, paints on
// its layer clipped to its clip rectangle, and reports what it used (its min
// rectangle) to the parent that made it.
#pragma once

#include "app/src/ui/context.hpp"
#include "app/src/ui/function_ref.hpp"
#include "app/src/ui/layout.hpp"
#include "app/src/ui/painter.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/stock/options.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvane::app::ui {

class Ui {
public:
    Ui(Context& ctx, LayerId layer, Id id, Rect max_rect, Rect clip_rect, Layout layout = {});
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;
    Ui(Ui&&) = default;
    Ui& operator=(Ui&&) = delete;
    ~Ui() = default;

    [[nodiscard]] Context& ctx() const { return *ctx_; }
    [[nodiscard]] Id id() const { return id_; }
    // An id under this Ui's id.
    [[nodiscard]] Id make_id(std::string_view salt) const { return id_.with(salt); }
    [[nodiscard]] Id make_id(std::uint64_t salt) const { return id_.with(salt); }
    // The next id in layout order, for widgets that have no stable key.
    Id next_auto_id();
    [[nodiscard]] const LayerId& layer_id() const { return layer_; }
    [[nodiscard]] Painter& painter() { return painter_; }
    [[nodiscard]] const Painter& painter() const { return painter_; }

    [[nodiscard]] Rect max_rect() const { return max_rect_; }
    [[nodiscard]] Rect min_rect() const { return min_rect_; }
    [[nodiscard]] Rect available_rect() const;
    [[nodiscard]] Vec2 available_size() const { return max(available_rect().size(), Vec2{}); }
    [[nodiscard]] float available_width() const { return available_size().x; }
    [[nodiscard]] float available_height() const { return available_size().y; }
    [[nodiscard]] Vec2 cursor() const { return cursor_; }
    [[nodiscard]] Rect clip_rect() const { return painter_.clip_rect(); }
    void set_clip_rect(Rect clip) { painter_.set_clip_rect(clip); }
    [[nodiscard]] const Layout& layout() const { return layout_; }

    [[nodiscard]] bool is_enabled() const { return enabled_; }
    // Disables this Ui and what it makes (it cannot enable again): widgets
    // take no input and are drawn at the style's disabled opacity.
    void disable();
    void set_enabled(bool enabled) {
        if (!enabled) {
            disable();
        }
    }
    [[nodiscard]] float opacity() const { return painter_.opacity(); }
    void multiply_opacity(float factor) { painter_.multiply_opacity(factor); }
    void set_invisible() { painter_.set_invisible(); }

    [[nodiscard]] const Style& style() const { return *style_; }
    // A copy of the style for this Ui and its children only.
    Style& style_mut();
    [[nodiscard]] const Visuals& visuals() const { return style_->visuals; }
    [[nodiscard]] const Spacing& spacing() const { return style_->spacing; }

    // Laid out unseen to measure an area: justified items keep their own width.
    [[nodiscard]] bool is_sizing_pass() const { return sizing_pass_; }
    void set_sizing_pass(bool sizing) { sizing_pass_ = sizing; }
    [[nodiscard]] bool is_inside_menu() const { return menu_popup_.has_value(); }
    [[nodiscard]] std::optional<Id> menu_popup() const { return menu_popup_; }
    void set_menu_popup(Id popup) { menu_popup_ = popup; }
    // The window (area) this Ui draws into, for close requests of its content.
    [[nodiscard]] Id window_id() const { return window_id_; }
    void set_window_id(Id id) { window_id_ = id; }
    // Asks the enclosing blocking window to close (its close request is true).
    void close_window();
    // The accessibility node that widgets of this Ui hang under.
    [[nodiscard]] Id a11y_parent() const { return a11y_parent_; }
    void set_a11y_parent(Id id) { a11y_parent_ = id; }
    // This Ui's own group node (made on first use) when the tree is active.
    A11yNode* accessibility_node();

    // ---- layout
    // A child Ui on `rect` (in this Ui's layer unless another is given); this
    // Ui does not allocate anything for it.
    [[nodiscard]] Ui
    child_ui(Rect max_rect, Layout layout, std::optional<LayerId> layer = std::nullopt);
    // Makes the parent account for a child's used rectangle.
    void allocate_child(const Ui& child);

    void horizontal(FunctionRef<void(Ui&)> content);
    void horizontal_centered(FunctionRef<void(Ui&)> content);
    void vertical(FunctionRef<void(Ui&)> content);
    void vertical_centered(FunctionRef<void(Ui&)> content);
    void with_layout(Layout layout, FunctionRef<void(Ui&)> content);
    void scope(FunctionRef<void(Ui&)> content);
    void indent(FunctionRef<void(Ui&)> content);
    // A child of exactly `size` (laid out as `layout`), allocated whole.
    void allocate_ui_with_layout(Vec2 size, Layout layout, FunctionRef<void(Ui&)> content);
    // A child on `rect` that the parent allocates.
    void allocate_ui_at_rect(Rect rect, FunctionRef<void(Ui&)> content);
    // A child on `rect`, optionally on another layer; nothing allocated.
    void child_at(Rect rect, std::optional<LayerId> layer, FunctionRef<void(Ui&)> content);

    Response allocate_response(Vec2 size, Sense sense);
    std::pair<Rect, Response> allocate_exact_size(Vec2 size, Sense sense);
    std::pair<Id, Rect> allocate_space(Vec2 size);
    Response allocate_rect(Rect rect, Sense sense);
    // Registers a widget on `rect` (no layout) and publishes its
    // accessibility node.
    Response interact(Rect rect, Id id, Sense sense);
    // The place the next item of `size` would take, without taking it.
    [[nodiscard]] Rect next_widget_rect(Vec2 size) const;
    void add_space(float amount);
    void expand_to_include_rect(Rect rect);
    void set_min_width(float width);
    void set_min_height(float height);
    void set_max_width(float width);
    void set_width(float width) {
        set_min_width(width);
        set_max_width(width);
    }
    void set_row_height(float height) { row_height_ = height; }

    // Scrolls the enclosing scroll areas so that `rect` is visible.
    void scroll_to_rect(Rect rect, std::optional<Align> align = std::nullopt);

    // ---- stock widgets (see app/src/ui/stock)
    Response label(std::string_view text, const stock::LabelOptions& options = {});
    Response heading(std::string_view text);
    Response button(std::string_view text, const stock::ButtonOptions& options = {});
    Response selectable(bool selected, std::string_view text);
    Response checkbox(bool& checked, std::string_view text);
    Response radio(bool selected, std::string_view text);
    Response text_edit(std::string& text, const stock::TextEditOptions& options = {});
    Response slider(float& value, float lo, float hi, const stock::SliderOptions& options = {});
    Response slider(int& value, int lo, int hi, const stock::SliderOptions& options = {});
    Response drag_value(double& value, const stock::DragValueOptions& options = {});
    Response combo(
        Id id,
        std::string_view selected_text,
        FunctionRef<void(Ui&)> content,
        const stock::ComboOptions& options = {});
    Response color_button(Color32 color, Vec2 size);
    Response progress_bar(float fraction, const stock::ProgressBarOptions& options = {});
    Response image(TextureId texture, Vec2 size, const stock::ImageOptions& options = {});
    Response separator();
    void spinner(float size);
    // Closes the drop-down menu this Ui is in; outside a menu it only logs a warning.
    void close_menu();

    // ---- for containers and widgets of the toolkit
    void set_cursor(Vec2 cursor) { cursor_ = cursor; }
    void advance_after_rect(Rect frame, Rect widget);

private:
    [[nodiscard]] Rect next_frame(Vec2 size) const;
    [[nodiscard]] Rect widget_rect_in_frame(Rect frame, Vec2 size) const;
    [[nodiscard]] Ui make_child(Rect max_rect, Layout layout);

    Context* ctx_;
    Id id_;
    LayerId layer_;
    Painter painter_;
    Rect max_rect_;
    Rect min_rect_;
    Vec2 cursor_;
    Layout layout_;
    float row_height_ = 0.0f; // horizontal layouts: height of the row
    std::shared_ptr<const Style> style_;
    std::shared_ptr<Style> own_style_;
    bool enabled_ = true;
    bool sizing_pass_ = false;
    std::optional<Id> menu_popup_{};
    Id window_id_{};
    Id a11y_parent_{};
    std::uint64_t next_auto_ = 0;
    std::uint64_t children_ = 0;
};

} // namespace quorvane::app::ui
