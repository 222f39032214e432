#include "app/src/widgets/zoom_field.hpp"

#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/memory.hpp"
#include "app/src/ui/popup.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/stock/text_edit.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/src/widgets/icon_button.hpp"
#include "app/src/widgets/menu_entry.hpp"
#include "app/src/widgets/text_field.hpp"
#include "core/src/support/utf8.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace quorvane::app::widgets {

namespace {

constexpr std::string_view presets_glyph = "\uE136";

} // namespace

std::optional<float> read_zoom_entry(std::string_view text) {
    std::string_view t = core::support::trim_unicode_white_space(text);
    while (!t.empty() && t.back() == '%') {
        t.remove_suffix(1);
    }
    std::string number(core::support::trim_unicode_white_space(t));
    std::ranges::replace(number, ',', '.');
    if (number.empty()) {
        return std::nullopt;
    }
    const char* first = number.data();
    if (*first == '+') {
        ++first;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(first, number.data() + number.size(), value);
    if (ec != std::errc{} || end != number.data() + number.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return static_cast<float>(std::clamp(value, double{min_typed_zoom}, double{max_typed_zoom}));
}

std::int64_t nearest_percent(float percent) {
    if (std::isnan(percent)) {
        return 0;
    }
    const double rounded = std::round(static_cast<double>(percent));
    if (rounded >= 9.2e18) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (rounded <= -9.2e18) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(rounded);
}

std::string zoom_percent_text(float percent) {
    return std::to_string(nearest_percent(percent)) + " %";
}

void show_zoom_presets_menu(ui::Ui& ui, float current_percent, std::string_view automation_id, ZoomFieldChoice& choice) {
    ui.set_min_width(180.0f);
    for (const float p : zoom_presets) {
        const std::string text = zoom_percent_text(p);
        const std::string author_id = std::string(automation_id) + ".level." + std::to_string(nearest_percent(p));
        const bool current = std::abs(p - current_percent) < 0.5f;
        if (add_menu_command_entry(ui, author_id, std::nullopt, text, std::nullopt, current, std::nullopt, std::nullopt)) {
            choice = {ZoomFieldChoice::Kind::Percent, p};
        }
    }
    ui.separator();
    if (add_menu_command_entry(
            ui, std::string(automation_id) + ".fit-width", std::nullopt, i18n::tr("zoom-fit-width"), std::nullopt,
            std::nullopt, std::nullopt, std::nullopt)) {
        choice = {ZoomFieldChoice::Kind::FitWidth, 0.0f};
    }
    if (add_menu_command_entry(
            ui, std::string(automation_id) + ".fit-page", std::nullopt, i18n::tr("zoom-fit-page"), std::nullopt,
            std::nullopt, std::nullopt, std::nullopt)) {
        choice = {ZoomFieldChoice::Kind::FitPage, 0.0f};
    }
}

void show_zoom_field(ui::Ui& ui, const ZoomFieldParams& params) {
    ui::Context& ctx = ui.ctx();
    EditedTextState& state = *params.state;
    ui.style_mut().spacing.item_spacing.x = 2.0f;
    const std::string label = std::string(i18n::tr("zoom-field")) + " " + zoom_percent_text(params.percent);
    const ui::Response field = add_text_field(
        ui,
        TextFieldParams{
            .label = label,
            .id = params.field_id,
            .text = &state.text,
            .width = 72.0f,
            .height = params.height,
        });
    set_accessibility_author_id(ctx, field.id.value(), params.automation_id);
    const std::string typed = state.text;
    const EditedTextEvents events = field_events(field, params.enter_pressed, params.escape_pressed);
    select_all_on_arrival(ctx, field.id, state, events);
    const EditEnd end = settle_edited_text(state, events);
    if (end == EditEnd::Cancel && field.has_focus()) {
        field.surrender_focus();
    }
    if (end == EditEnd::Commit) {
        if (const auto percent = read_zoom_entry(typed)) {
            *params.choice = {ZoomFieldChoice::Kind::Percent, *percent};
        }
        if (params.enter_pressed && field.has_focus()) {
            field.surrender_focus();
        }
    }
    const std::string_view tip = i18n::tr("zoom-presets");
    const ui::Response button = add_icon_button(
        ui,
        IconButtonParams{
            .tooltip = tip,
            .glyph = presets_glyph,
            .label = tip,
            .size = params.height,
            .glyph_size = 14.0f,
        });
    set_accessibility_author_id(ctx, button.id.value(), std::string(params.automation_id) + "-levels");
    const ui::Id popup = ui::Id::from_value(params.field_id).with("zoom-presets");
    if (button.clicked()) {
        ctx.memory().toggle_popup(popup);
    }
    ui::popup_below(
        ui, popup, button,
        [&](ui::Ui& menu) { show_zoom_presets_menu(menu, params.percent, params.automation_id, *params.choice); },
        ui::PopupOptions{.min_width = 180.0f});
}

} // namespace quorvane::app::widgets
