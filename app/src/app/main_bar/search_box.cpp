#include "app/src/app/main_bar/search_box.hpp"

#include "app/src/i18n/translate.hpp"
#include "app/src/search/text_search.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/input.hpp"
#include "app/src/ui/keys.hpp"
#include "app/src/ui/stock/text_edit.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/src/widgets/icon_button.hpp"
#include "app/src/widgets/menu_entry.hpp"
#include "app/src/widgets/text_field.hpp"
#include "app/src/widgets/theme_colors.hpp"

#include <algorithm>

namespace quorvane::app::app::main_bar {

namespace {

constexpr std::string_view search_glyph = "\uE30C";
constexpr std::string_view previous_glyph = "\uE13C";
constexpr std::string_view next_glyph = "\uE136";
constexpr std::string_view close_glyph = "\uE4F6";

ui::Id search_field_id() {
    return ui::Id::of("top-bar-search-field");
}

std::string shortcut_text(ui::Modifiers modifiers, ui::Key key) {
    return widgets::format_shortcut_label(ui::format_shortcut(ui::KeyboardShortcut{modifiers, key}));
}

void select_all_text(ui::Context& ctx, const std::string& text) {
    ui::stock::TextEditState state = ui::stock::load_text_edit_state(ctx, search_field_id()).value_or(ui::stock::TextEditState{});
    state.cursor = ui::stock::CursorRange::select(0, ui::stock::char_count(text));
    ui::stock::store_text_edit_state(ctx, search_field_id(), std::move(state));
}

// The labelled button on a wide screen, the square one otherwise.
void show_search_button(search::TextSearch& search, bool wide_screen, ui::Ui& ui) {
    const std::string shortcut = shortcut_text(ui::Modifiers::with_ctrl(), ui::Key::F);
    const std::string_view label = i18n::tr("toolbar-search");
    ui::Response r;
    if (wide_screen) {
        const std::string hover = std::string(label) + " (" + shortcut + ")";
        r = ui.button(label);
        r.on_hover_text(hover);
    } else {
        r = widgets::add_icon_button(
            ui,
            {.shortcut = shortcut, .glyph = search_glyph, .label = label, .size = 32.0f, .glyph_size = 16.0f});
    }
    widgets::set_accessibility_author_id(ui.ctx(), r.id.value(), widgets::qualify_message_id("cmd.edit.find", widgets::toolbar_area));
    if (r.clicked()) {
        search::open_text_search(search);
    }
}

void paint_count(ui::Ui& ui, const ui::Rect& field, const std::string& text) {
    if (text.empty()) {
        return;
    }
    const ui::Color32 color = widgets::pick(ui.ctx(), widgets::colors::secondary_text);
    auto galley = ui.ctx().layout_no_wrap(text, ui::FontId::proportional(12.0f), color);
    ui.painter().galley_with_color(
        {field.right() - 8.0f - galley->size().x, field.center().y - galley->size().y / 2.0f}, galley, color);
}

} // namespace

std::string search_count_text(const search::TextSearch& search) {
    if (!search.last_search || search.last_search->folded.empty()) {
        return {};
    }
    const std::size_t n = search.results.size();
    std::string text;
    if (n > 0) {
        text = search.current ? i18n::tr_args(
                                    "search-count",
                                    {{"current", static_cast<double>(*search.current + 1)},
                                     {"count", static_cast<double>(n)}})
                              : i18n::tr_args("search-count-only", {{"count", static_cast<double>(n)}});
        if (!search.finished) {
            text += "\u2026";
        }
        return text;
    }
    return std::string(i18n::tr(search.finished ? "search-no-result" : "search-searching"));
}

void close_search_box(search::TextSearch& search) {
    search::close_text_search(search);
    search.restore_index = 0;
}

void show_search_box(search::TextSearch& search, float width, bool wide_screen, ui::Ui& ui) {
    if (!search.active) {
        show_search_button(search, wide_screen, ui);
        return;
    }
    ui::Context& ctx = ui.ctx();
    const std::string hint(i18n::tr("search-hint"));
    const std::string_view label = i18n::tr("toolbar-search");
    const std::size_t enter_presses = ctx.input().count_presses(ui::Key::Enter);
    const bool shift = ctx.input().modifiers.shift;
    const bool escape = ctx.input().key_pressed(ui::Key::Escape);
    const ui::Response field = widgets::add_text_field(
        ui,
        {.hint = hint,
         .icon = search_glyph,
         .label = label,
         .id = search_field_id().value(),
         .text = &search.query,
         .width = width,
         .height = 28.0f});
    widgets::set_accessibility_author_id(ctx, field.id.value(), widgets::qualify_message_id("opt.search.query", widgets::toolbar_area));
    if (std::exchange(search.focus_request, false)) {
        ctx.focus().request(search_field_id());
        select_all_text(ctx, search.query);
    }
    if ((field.has_focus() || field.lost_focus()) && enter_presses > 0) {
        if (shift) {
            search::previous_search_result(search);
        } else {
            search::next_search_result(search);
        }
        ctx.focus().request(search_field_id());
    }
    if (field.has_focus()) {
        ui::InputState& input = ctx.input_mut();
        if (input.consume_shortcut({ui::Modifiers::with_ctrl(), ui::Key::F})) {
            select_all_text(ctx, search.query);
        }
        if (input.consume_shortcut({ui::Modifiers::with_shift(), ui::Key::F3})) {
            search::previous_search_result(search);
        } else if (input.consume_shortcut({ui::Modifiers::none(), ui::Key::F3})) {
            search::next_search_result(search);
        }
    }
    paint_count(ui, field.rect, search_count_text(search));
    const bool any = !search.results.empty();
    struct SmallButton {
        std::string_view glyph;
        std::string_view hover;
        std::string shortcut;
        std::string automation_id;
        bool enabled;
    };
    const SmallButton buttons[] = {
        {previous_glyph, "search-previous", shortcut_text(ui::Modifiers::with_shift(), ui::Key::F3),
         widgets::qualify_message_id("opt.search.previous", widgets::toolbar_area), any},
        {next_glyph, "search-next", shortcut_text(ui::Modifiers::none(), ui::Key::F3), widgets::qualify_message_id("opt.search.next", widgets::toolbar_area),
         any},
        {close_glyph, "search-close", shortcut_text(ui::Modifiers::none(), ui::Key::Escape),
         widgets::qualify_message_id("opt.search.close", widgets::toolbar_area), true},
    };
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const SmallButton& b = buttons[i];
        const ui::Response r = widgets::add_icon_button_maybe_disabled(
            widgets::IconButtonSpec{
                .shortcut = b.shortcut,
                .glyph = b.glyph,
                .label = i18n::tr(b.hover),
                .size = 28.0f,
                .glyph_size = 16.0f},
            b.enabled,
            ui);
        widgets::set_accessibility_author_id(ctx, r.id.value(), b.automation_id);
        if (r.clicked() && b.enabled) {
            if (i == 0) {
                search::previous_search_result(search);
            } else if (i == 1) {
                search::next_search_result(search);
            } else {
                close_search_box(search);
            }
        }
    }
    if (search.active && field.lost_focus() && escape) {
        close_search_box(search);
    }
}

} // namespace quorvane::app::app::main_bar
