// What a widget learns from one pass: where it is and what the user did to it.
#pragma once

#include "app/src/ui/id.hpp"
#include "app/src/ui/input.hpp"
#include "app/src/ui/layers.hpp"
#include "app/src/ui/types.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::ui {

class Context;
class Ui;

enum class WidgetType : std::uint8_t {
    Label,
    Button,
    Checkbox,
    RadioButton,
    SelectableLabel,
    ComboBox,
    Slider,
    DragValue,
    TextEdit,
    ImageButton,
    ColorButton,
    ProgressBar,
    Link,
    Other,
};

// The description of a widget for the accessibility tree.
struct WidgetInfo {
    WidgetType type = WidgetType::Other;
    bool enabled = true;
    std::string label{};
    std::optional<bool> selected{};
    std::optional<std::string> value{};
};

class Response {
public:
    // ---- set by the context's interaction
    Context* ctx = nullptr;
    Id id{};
    Rect rect{};
    Rect interact_rect{};
    LayerId layer{};
    Sense sense{};
    bool enabled_ = true;
    bool hovered_ = false;
    bool contains_pointer_ = false;
    bool pressed_ = false; // a pointer button went down on it this pass
    bool is_pointer_button_down_on_ = false;
    std::array<bool, pointer_button_count> clicked_{};
    std::uint16_t click_count_ = 0; // of the click this pass
    bool drag_started_ = false;
    bool dragged_ = false;
    bool drag_stopped_ = false;
    Vec2 drag_delta_{}; // motion during this pass while dragged
    std::optional<Vec2> interact_pointer_pos_{};
    std::optional<Vec2> hover_pos_{};
    bool changed_ = false;

    [[nodiscard]] bool enabled() const { return enabled_; }
    [[nodiscard]] bool hovered() const { return hovered_; }
    [[nodiscard]] bool contains_pointer() const { return contains_pointer_; }
    // Primary click: the pointer's primary button, Space or Enter while the
    // widget has keyboard focus, or the assistive click action.
    [[nodiscard]] bool clicked() const { return clicked_[0]; }
    [[nodiscard]] bool clicked_by(PointerButton b) const {
        return clicked_.at(static_cast<std::size_t>(b));
    }
    [[nodiscard]] bool secondary_clicked() const { return clicked_[1]; }
    [[nodiscard]] bool middle_clicked() const { return clicked_[2]; }
    [[nodiscard]] bool double_clicked() const { return clicked_[0] && click_count_ == 2; }
    [[nodiscard]] bool triple_clicked() const { return clicked_[0] && click_count_ == 3; }
    [[nodiscard]] bool is_pointer_button_down_on() const { return is_pointer_button_down_on_; }
    [[nodiscard]] bool pressed() const { return pressed_; }
    [[nodiscard]] bool drag_started() const { return drag_started_; }
    [[nodiscard]] bool dragged() const { return dragged_; }
    [[nodiscard]] bool drag_stopped() const { return drag_stopped_; }
    [[nodiscard]] Vec2 drag_delta() const { return drag_delta_; }
    [[nodiscard]] std::optional<Vec2> interact_pointer_pos() const { return interact_pointer_pos_; }
    [[nodiscard]] std::optional<Vec2> hover_pos() const { return hover_pos_; }
    [[nodiscard]] bool changed() const { return changed_; }
    void mark_changed() { changed_ = true; }

    // Keyboard focus of the widget.
    [[nodiscard]] bool has_focus() const;
    [[nodiscard]] bool gained_focus() const;
    [[nodiscard]] bool lost_focus() const;
    void request_focus() const;
    void surrender_focus() const;

    // Scrolls the enclosing scroll areas so that the widget is visible
    // (aligned as asked, or just into view).
    void scroll_to_me(std::optional<Align> align = std::nullopt) const;

    // A hover text shown after the tooltip delay while the pointer rests on
    // the widget (only when it is enabled) ...
    Response& on_hover_text(std::string_view text);
    // ... and one shown only while it is disabled.
    Response& on_disabled_hover_text(std::string_view text);
    Response& on_hover_ui(const std::function<void(Ui&)>& content);
    // Shows `menu` as a context menu after a secondary click; true while it
    // is open.
    bool context_menu(const std::function<void(Ui&)>& menu);

    // Publishes the widget to the accessibility tree.
    void widget_info(const WidgetInfo& info) const;

    // Both widgets: rectangles joined, states or-ed.
    [[nodiscard]] Response operator|(const Response& other) const;
};

} // namespace quorvane::app::ui
