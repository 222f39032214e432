#include "app/src/app/main_bar/mode_tabs.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/mode_request.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/keys.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/menu_entry.hpp"
#include "app/src/widgets/segmented.hpp"
#include "app/src/widgets/theme_colors.hpp"

#include <vector>

namespace quorvane::app::app::main_bar {

const std::array<ModeTab, 6>& mode_tabs() {
    static const std::array<ModeTab, 6> tabs{{
        {AppMode::Read, "mode-read", "mode-read-tip", "\uE8F2", "read"},
        {AppMode::Annotate, "mode-annotate", "mode-annotate-tip", "\uEBC6", "comment"},
        {AppMode::Form, "mode-form", "mode-form-tip", "\uEADC", "fill-sign"},
        {AppMode::Edit, "mode-edit", "mode-edit-tip", "\uE6EE", "edit"},
        {AppMode::Organize, "mode-organize", "mode-organize-tip", "\uE464", "pages"},
        {AppMode::Protect, "mode-protect", "mode-protect-tip", "\uE40A", "protect"},
    }};
    return tabs;
}

std::string mode_tab_automation_id(std::uint8_t mode) {
    for (const ModeTab& tab : mode_tabs()) {
        if (static_cast<std::uint8_t>(tab.mode) == mode) {
            return "task." + std::string(tab.automation_key);
        }
    }
    return {};
}

std::string mode_tab_hover_text(std::size_t position) {
    const ModeTab& tab = mode_tabs().at(position);
    const ui::KeyboardShortcut shortcut{
        ui::Modifiers{.ctrl = true, .shift = true, .command = true},
        static_cast<ui::Key>(static_cast<int>(ui::Key::Num1) + static_cast<int>(position))};
    return std::string(i18n::tr(tab.tip)) + " (" + widgets::format_shortcut_label(ui::format_shortcut(shortcut)) +
           ")";
}

void show_mode_tabs(App& app, ui::Ui& ui, bool icons, bool tight, bool icon_only) {
    std::vector<widgets::Segment> segments;
    for (std::size_t i = 0; i < mode_tabs().size(); ++i) {
        const ModeTab& tab = mode_tabs()[i];
        widgets::Segment segment{
            .label = std::string(i18n::tr(tab.label)),
            .value = static_cast<std::uint8_t>(tab.mode),
            .hover = mode_tab_hover_text(i)};
        if (icons || icon_only) {
            segment.icon = std::string(tab.icon);
        }
        segments.push_back(std::move(segment));
    }
    std::uint8_t selected = static_cast<std::uint8_t>(app.mode);
    bool changed = false;
    const ui::Response r = widgets::add_segmented_control(
        ui,
        widgets::SegmentedParams{
            .segments = segments,
            .automation_id = mode_tab_automation_id,
            .height = 28.0f,
            .label_color = widgets::pick(ui.ctx(), widgets::colors::strong_text),
            .tight = tight,
            .icon_only = icon_only},
        selected,
        changed);
    app.mode_tabs_rect = r.rect;
    if (changed) {
        request_app_mode(ui.ctx(), static_cast<AppMode>(selected));
    }
}

} // namespace quorvane::app::app::main_bar
