#include "app/src/ui/response.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/context_impl.hpp"
#include "app/src/ui/menu.hpp"
#include "app/src/ui/popup.hpp"
#include "app/src/ui/tooltip.hpp"
#include "app/src/ui/ui_builder.hpp"

namespace quorvane::app::ui {

namespace {

Role role_of(WidgetType type) {
    switch (type) {
    case WidgetType::Label:
        return Role::Label;
    case WidgetType::Button:
    case WidgetType::ImageButton:
        return Role::Button;
    case WidgetType::Checkbox:
        return Role::CheckBox;
    case WidgetType::RadioButton:
        return Role::RadioButton;
    case WidgetType::SelectableLabel:
        return Role::Button;
    case WidgetType::ComboBox:
        return Role::ComboBox;
    case WidgetType::Slider:
        return Role::Slider;
    case WidgetType::DragValue:
        return Role::SpinButton;
    case WidgetType::TextEdit:
        return Role::TextInput;
    case WidgetType::ColorButton:
        return Role::ColorWell;
    case WidgetType::ProgressBar:
        return Role::ProgressIndicator;
    case WidgetType::Link:
        return Role::Link;
    case WidgetType::Other:
        break;
    }
    return Role::Unknown;
}

} // namespace

bool Response::has_focus() const {
    return ctx != nullptr && ctx->focus().has(id);
}
bool Response::gained_focus() const {
    return ctx != nullptr && ctx->focus().gained(id);
}
bool Response::lost_focus() const {
    return ctx != nullptr && ctx->focus().lost(id);
}

void Response::request_focus() const {
    if (ctx != nullptr) {
        ctx->focus().request(id);
    }
}

void Response::surrender_focus() const {
    if (ctx != nullptr) {
        ctx->focus().surrender(id);
    }
}

void Response::scroll_to_me(std::optional<Align> align) const {
    if (ctx != nullptr) {
        ctx->impl().scroll_target = detail::ScrollTarget{rect, align, ctx->cumulative_pass_nr()};
    }
}

Response& Response::on_hover_text(std::string_view text) {
    if (ctx != nullptr && enabled_ && hovered_ && tooltip_due(*ctx, id)) {
        show_tooltip_text(*ctx, id, text);
    }
    return *this;
}

Response& Response::on_disabled_hover_text(std::string_view text) {
    if (ctx != nullptr && !enabled_ && contains_pointer_ && tooltip_due(*ctx, id)) {
        show_tooltip_text(*ctx, id, text);
    }
    return *this;
}

Response& Response::on_hover_ui(const std::function<void(Ui&)>& content) {
    if (ctx != nullptr && enabled_ && hovered_ && tooltip_due(*ctx, id)) {
        show_tooltip_ui(*ctx, id, [&](Ui& ui) { content(ui); });
    }
    return *this;
}

bool Response::context_menu(const std::function<void(Ui&)>& menu) {
    if (ctx == nullptr) {
        return false;
    }
    const Id popup = id.with("context-menu");
    if (secondary_clicked()) {
        ctx->memory().open_popup(popup);
        ctx->memory().insert_temp<Vec2>(
            popup.with("pos"), interact_pointer_pos_.value_or(rect.center()));
    }
    if (!ctx->memory().is_popup_open(popup)) {
        return false;
    }
    const Vec2 pos = ctx->memory().get_temp_or_default<Vec2>(popup.with("pos"));
    return popup_at(*ctx, popup, pos, [&](Ui& ui) {
        ui.set_menu_popup(popup);
        if (A11yNode* node = ui.accessibility_node()) {
            node->role = Role::Menu;
        }
        Ui inner = ui.child_ui(ui.available_rect(), Layout::justified());
        menu(inner);
        ui.allocate_child(inner);
    });
}

void Response::widget_info(const WidgetInfo& info) const {
    if (ctx == nullptr) {
        return;
    }
    A11yNode* node = ctx->accessibility_node(id);
    if (node == nullptr) {
        return;
    }
    const Role role = role_of(info.type);
    if (role != Role::Unknown) {
        node->role = role;
    }
    node->label = info.label;
    node->disabled = !info.enabled;
    if (info.value) {
        node->value = *info.value;
    }
    if (info.selected) {
        if (info.type == WidgetType::Checkbox || info.type == WidgetType::RadioButton) {
            node->toggled = info.selected;
        } else {
            node->selected = info.selected;
        }
    }
}

Response Response::operator|(const Response& other) const {
    Response r = *this;
    r.rect = rect.union_with(other.rect);
    r.interact_rect = interact_rect.union_with(other.interact_rect);
    r.hovered_ = hovered_ || other.hovered_;
    r.contains_pointer_ = contains_pointer_ || other.contains_pointer_;
    r.pressed_ = pressed_ || other.pressed_;
    r.is_pointer_button_down_on_ = is_pointer_button_down_on_ || other.is_pointer_button_down_on_;
    for (std::size_t i = 0; i < clicked_.size(); ++i) {
        r.clicked_[i] = clicked_[i] || other.clicked_[i];
    }
    r.click_count_ = std::max(click_count_, other.click_count_);
    r.drag_started_ = drag_started_ || other.drag_started_;
    r.dragged_ = dragged_ || other.dragged_;
    r.drag_stopped_ = drag_stopped_ || other.drag_stopped_;
    r.drag_delta_ = dragged_ ? drag_delta_ : other.drag_delta_;
    r.interact_pointer_pos_ =
        interact_pointer_pos_ ? interact_pointer_pos_ : other.interact_pointer_pos_;
    r.hover_pos_ = hover_pos_ ? hover_pos_ : other.hover_pos_;
    r.changed_ = changed_ || other.changed_;
    return r;
}

} // namespace quorvane::app::ui
