#include "app/src/app/main_bar/save_state_pill.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/document_actions/save_entries.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/src/widgets/icon_button.hpp"
#include "app/src/widgets/icon_glyph.hpp"
#include "app/src/widgets/menu_entry.hpp"
#include "app/src/widgets/theme_colors.hpp"

namespace quorvane::app::app::main_bar {

namespace {

namespace colors = widgets::colors;

constexpr float pill_height = 22.0f;
constexpr float pill_dot_width = 26.0f;
constexpr float pill_text_extra = 30.0f;
constexpr float pill_indicator_x = 13.0f;
constexpr float pill_text_x = 22.0f;
constexpr std::string_view saved_glyph = "\uE182";
constexpr std::string_view save_glyph = "\uE248";

widgets::ThemedColor state_color(SaveState state) {
    switch (state) {
    case SaveState::Modified:
        return colors::strong_text;
    case SaveState::Saved:
        return colors::success;
    case SaveState::Saving:
    case SaveState::Unsaved:
        return colors::secondary_text;
    }
    return colors::secondary_text;
}

} // namespace

SaveState tab_save_state(const tabs::Tab& tab) {
    if (tab.save_job || document_actions::deferred_save_queued(tab)) {
        return SaveState::Saving;
    }
    if (document_actions::tab_has_unsaved_changes(tab)) {
        return SaveState::Modified;
    }
    if (!tab.path) {
        return SaveState::Unsaved;
    }
    return SaveState::Saved;
}

void show_save_state_pill(const tabs::Tab& tab, bool show_text, ui::Ui& ui) {
    ui::Context& ctx = ui.ctx();
    const bool dark = widgets::dark_theme(ctx);
    const SaveState state = tab_save_state(tab);
    const std::string_view text = i18n::tr(save_state_text_ids[static_cast<std::size_t>(state)]);
    const ui::Color32 color = widgets::pick(dark, state_color(state));
    std::shared_ptr<const ui::Galley> galley;
    float width = pill_dot_width;
    if (show_text) {
        galley = ctx.layout_no_wrap(std::string(text), ui::FontId::proportional(12.0f), color);
        width = galley->size().x + pill_text_extra;
    }
    auto [rect, response] = ui.allocate_exact_size({width, pill_height}, ui::Sense::hover());
    widgets::publish_label_node(
        ui, response, text, widgets::qualify_message_id("status.save-state", widgets::toolbar_area));
    if (ui.clip_rect().intersects(rect)) {
        ui::Painter& painter = ui.painter();
        painter.rect_filled(rect, ui::CornerRadius::same(11.0f), widgets::pick(dark, colors::surface));
        const ui::Vec2 indicator{rect.left() + pill_indicator_x, rect.center().y};
        if (state == SaveState::Saved) {
            widgets::paint_icon_glyph(painter, saved_glyph, false, color, indicator, 12.0f);
        } else {
            const widgets::ThemedColor dot = state == SaveState::Modified ? colors::accent : colors::secondary_text;
            painter.circle_filled(indicator, 3.5f, widgets::pick(dark, dot));
        }
        if (galley) {
            painter.galley_with_color(
                {rect.left() + pill_text_x, rect.center().y - galley->size().y / 2.0f}, galley, color);
        }
    }
    if (!show_text) {
        response.on_hover_text(text);
    }
    ui.add_space(4.0f);
}

void show_save_button(App& app, ui::Ui& ui) {
    using document_actions::AppCommandOp;
    const auto reason =
        document_actions::app_command_unavailable_reason(app, document_actions::app_command(AppCommandOp::Save));
    const std::string shortcut = widgets::format_shortcut_label(
        ui::format_shortcut(ui::KeyboardShortcut{ui::Modifiers::with_ctrl(), ui::Key::S}));
    const bool marked = !reason && document_actions::tab_has_unsaved_changes(*app.active_tab);
    ui::Response r = widgets::add_icon_button_maybe_disabled(
        widgets::IconButtonSpec{
            .shortcut = shortcut,
            .glyph = save_glyph,
            .label = i18n::tr("toolbar-save"),
            .size = 32.0f,
            .glyph_size = 16.0f,
            .selected = marked},
        !reason,
        ui);
    widgets::set_accessibility_author_id(ui.ctx(), r.id.value(), widgets::qualify_message_id("cmd.file.save", widgets::toolbar_area));
    if (reason) {
        widgets::attach_disabled_reason(r, i18n::tr(document_actions::unavailable_reason_id(*reason)));
    }
    if (r.clicked() && !reason) {
        (void)document_actions::save_command(app, document_actions::AfterSaveAction::None);
    }
}

} // namespace quorvane::app::app::main_bar
