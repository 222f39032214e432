#include "app/src/document_actions/tab_list_popup.hpp"

#include "app/src/i18n/translate.hpp"
#include "app/src/ui/menu.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <string>

namespace quorvane::app::document_actions {

void fill_tab_list_popup(
    ui::Ui& ui,
    std::span<const widgets::TabEntry> entries,
    std::uint64_t count,
    std::uint64_t active,
    std::vector<widgets::TabStripAction>& actions) {
    ui.set_min_width(240.0f);
    ui::Style& style = ui.style_mut();
    style.spacing.item_spacing.y = 0.0f;
    style.spacing.button_padding = {10.0f, 4.0f};
    for (std::uint64_t i = 0; i < count && i < entries.size(); ++i) {
        const widgets::TabEntry& entry = entries[i];
        const std::string label =
            entry.modified
                ? i18n::tr_args("tabs-modified-entry", {{"title", std::string(entry.name)}})
                : std::string(entry.name);
        if (ui.selectable(i == active, label).clicked()) {
            actions.emplace_back(widgets::tab_action::Activate{i});
            ui.ctx().memory().close_popup();
        }
    }
}

} // namespace quorvane::app::document_actions
