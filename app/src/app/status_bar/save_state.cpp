#include "app/src/app/status_bar/save_state.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/main_bar/save_state_pill.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/icon_glyph.hpp"
#include "app/src/widgets/theme_colors.hpp"

namespace quorvane::app::app::status_bar {

namespace {

namespace colors = widgets::colors;
using main_bar::SaveState;

constexpr float text_size = 12.0f;
constexpr float mark_side = 10.0f;
constexpr std::string_view saved_glyph = "\uE182";

widgets::ThemedColor text_color(SaveState state) {
    return state == SaveState::Modified ? colors::strong_text : colors::secondary_text;
}

void state_label(ui::Ui& ui, std::string_view text, widgets::ThemedColor color, std::optional<std::string> hover) {
    ui::Response r = ui.label(
        text,
        ui::stock::LabelOptions{
            .font = ui::FontId::proportional(text_size),
            .color = widgets::pick(ui.ctx(), color),
            .wrap = ui::stock::LabelOptions::Wrap::Extend,
        });
    if (hover) {
        r.on_hover_text(*hover);
    }
}

} // namespace

std::optional<std::string> recovery_warning_reason(const tabs::Tab& tab) {
    if (main_bar::tab_save_state(tab) != SaveState::Modified) {
        return std::nullopt;
    }
    return tab.recovery.last_failure;
}

void show_save_state(const App& app, ui::Ui& ui) {
    const tabs::Tab& tab = *app.active_tab;
    const SaveState state = main_bar::tab_save_state(tab);
    ui.with_layout(ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& row) {
        row.style_mut().spacing.item_spacing.x = 6.0f;
        state_label(
            row, i18n::tr(main_bar::save_state_text_ids[static_cast<std::size_t>(state)]), text_color(state),
            std::nullopt);
        if (const std::optional<std::string> reason = recovery_warning_reason(tab)) {
            state_label(
                row, i18n::tr("status-recovery-failed"), colors::warning,
                i18n::tr_args("status-recovery-failed-tip", {{"reason", *reason}}));
        }
        const auto [rect, response] = row.allocate_exact_size({mark_side, mark_side}, ui::Sense::hover());
        (void)response;
        if (!row.clip_rect().intersects(rect)) {
            return;
        }
        ui::Painter& painter = row.painter();
        if (state == SaveState::Modified) {
            painter.circle_filled(rect.center(), 3.5f, widgets::pick(row.ctx(), colors::accent));
        } else {
            widgets::paint_icon_glyph(
                painter, saved_glyph, false, widgets::pick(row.ctx(), colors::success), rect.center(), text_size);
        }
    });
}

} // namespace quorvane::app::app::status_bar
