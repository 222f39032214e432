#include "app/src/widgets/automation_ids.hpp"

#include "app/src/automation/automation.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/response.hpp"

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

} // namespace quorvane::app::widgets
