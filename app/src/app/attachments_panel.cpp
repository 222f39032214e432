#include "app/src/app/attachments_panel.hpp"

#include <algorithm>

namespace quorvane::app::app {
namespace {

bool listed(const std::vector<AttachmentItem>& items, const AttachmentKey& key) {
    return std::any_of(items.begin(), items.end(), [&](const AttachmentItem& item) { return item.key == key; });
}

} // namespace

void apply_attachment_list(AttachmentsPanel& panel, AttachmentReadResult result) {
    if (auto* items = std::get_if<std::vector<AttachmentItem>>(&result)) {
        if (panel.selected && !listed(*items, *panel.selected)) {
            panel.selected.reset();
        }
        if (panel.description_edit && !listed(*items, panel.description_edit->key)) {
            panel.description_edit.reset();
        }
        panel.list = AttachmentsLoaded{std::move(*items)};
    } else {
        panel.list = AttachmentsFailed{std::move(std::get<std::string>(result))};
    }
    panel.reload_wanted = false;
    panel.reload_running = false;
}

} // namespace quorvane::app::app
