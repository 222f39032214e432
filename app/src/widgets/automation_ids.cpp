#include "app/src/widgets/automation_ids.hpp"

#include <array>

#include "app/src/automation/automation.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/ui_builder.hpp"

namespace quorvane::app::widgets {

void record_widget_message_id(std::uint64_t widget_id, std::string_view text) {
    if (!automation::automation_recording()) {
        return;
    }
    auto message_id = i18n::lookup_text_address(text.data(), text.size());
    if (!message_id) {
        return;
    }
    automation::record_widget_message(widget_id, std::move(*message_id));
}

void set_accessibility_author_id(ui::Context& ctx, std::uint64_t widget_id, std::string_view id) {
    ui::A11yNode* node = ctx.accessibility_node(ui::Id::from_value(widget_id));
    if (node == nullptr) {
        return;
    }
    node->author_id.assign(id);
}

void publish_label_node(ui::Ui& ui, const ui::Response& response, std::string_view label, std::string_view author_id) {
    ui::A11yNode* node = ui.ctx().accessibility_child(ui.a11y_parent(), response.id);
    if (node == nullptr) {
        return;
    }
    node->role = ui::Role::Label;
    node->label.assign(label);
    node->bounds = response.rect;
    if (!author_id.empty()) {
        node->author_id.assign(author_id);
    }
}

ui::Response&
attach_disabled_reason(ui::Response& response, std::optional<std::string_view> reason) {
    if (!reason || response.enabled()) {
        return response;
    }
    if (response.ctx != nullptr) {
        if (ui::A11yNode* node = response.ctx->accessibility_node(response.id)) {
            node->description.assign(*reason);
        }
    }
    response.on_disabled_hover_text(*reason);
    return response;
}

std::string qualify_message_id(std::string_view id, std::uint8_t area) {
    static constexpr std::array<std::string_view, 18> area_names{
        "menu", "context", "toolbar", "bar", "options", "rail", "status", "minibar", "finder",
        "inspector", "panel", "group", "more", "banner", "gallery", "frequent", "toast", "floating"};
    const std::string_view first = id.substr(0, id.find('.'));
    std::optional<std::uint8_t> named;
    if (first == "menu" || first == "cmd") {
        named = 0;
    } else if (first == "task") {
        named = 2;
    } else if (first == "tool") {
        named = 3;
    } else if (first == "opt") {
        named = 4;
    } else if (first == "panel") {
        named = 5;
    }
    if (named == area || area >= area_names.size()) {
        return std::string(id);
    }
    std::string out(id);
    out += '@';
    out += area_names[area];
    return out;
}

} // namespace quorvane::app::widgets
