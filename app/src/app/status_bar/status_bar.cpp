#include "app/src/app/status_bar/status_bar.hpp"

#include "app/src/app/status_bar/save_state.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/status_bar/page_controls.hpp"
#include "app/src/app/status_bar/view_commands.hpp"
#include "app/src/document_area/document_area.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/input.hpp"
#include "app/src/ui/memory.hpp"
#include "app/src/ui/painter.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/stock/text_edit.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/src/widgets/icon_button.hpp"
#include "app/src/widgets/number_field.hpp"
#include "app/src/widgets/theme_colors.hpp"
#include "app/src/widgets/zoom_field.hpp"
#include "core/src/document/page_caches/page_labels_read.hpp"
#include "core/src/engine/page_queries.hpp"

#include <array>

namespace quorvane::app::app::status_bar {

namespace {

using catalogue::CatalogKind;
using document_actions::AppCommandOp;

const ui::Id page_field_key = ui::Id::of("status-bar.page-field");
const ui::Id zoom_field_key = ui::Id::of("status-bar.zoom-field");
const ui::Id focus_request_key = ui::Id::of("status-bar.page-field-focus-request");
constexpr float button_size = 24.0f;
constexpr float glyph_size = 16.0f;
constexpr float label_size = 12.0f;

struct BarButton {
    std::string_view glyph{};
    std::string_view tooltip{};
    std::string_view author_id{};
    bool enabled = true;
    std::optional<std::string_view> disabled_reason{};
    std::optional<bool> pressed{};
};

// An icon button of the bar; true when clicked (pointer or keyboard).
bool bar_button(ui::Ui& ui, const BarButton& b) {
    const ui::Response r = widgets::add_icon_button_maybe_disabled(
        ui,
        widgets::IconButtonParams{
            .tooltip = b.tooltip,
            .glyph = b.glyph,
            .label = b.tooltip,
            .size = button_size,
            .glyph_size = glyph_size,
            .accessible_selected = b.pressed,
            .selected = b.pressed.value_or(false),
        },
        !b.enabled,
        b.disabled_reason);
    widgets::set_accessibility_author_id(ui.ctx(), r.id.value(), b.author_id);
    return b.enabled && r.clicked();
}

void bar_label(ui::Ui& ui, std::string_view text, std::optional<std::string_view> hover = std::nullopt) {
    ui::Response r = ui.label(
        text,
        ui::stock::LabelOptions{
            .font = ui::FontId::proportional(label_size),
            .color = widgets::pick(ui.ctx(), widgets::colors::secondary_text),
            .wrap = ui::stock::LabelOptions::Wrap::Extend,
        });
    if (hover) {
        r.on_hover_text(*hover);
    }
}

void bar_separator(ui::Ui& ui) {
    ui.add_space(4.0f);
    const auto [rect, response] = ui.allocate_exact_size({1.0f, 14.0f}, ui::Sense::hover());
    (void)response;
    ui.painter().rect_filled(rect, ui::CornerRadius{}, widgets::pick(ui.ctx(), widgets::colors::border));
    ui.add_space(4.0f);
}

std::optional<std::string_view> as_view(const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

std::optional<std::string> command_reason_text(const App& app, AppCommandOp op) {
    const auto reason = document_actions::app_command_unavailable_reason(app, document_actions::app_command(op));
    if (!reason) {
        return std::nullopt;
    }
    return std::string(i18n::tr(document_actions::unavailable_reason_id(*reason)));
}

const std::string& cached_page_text(StatusBarTexts& texts, std::uint64_t page, std::uint64_t count) {
    const std::pair key{page, count};
    if (texts.page_key != key) {
        texts.page_key = key;
        texts.page_text = i18n::tr_args(
            "status-page", {{"page", static_cast<double>(page)}, {"count", static_cast<double>(count)}});
    }
    return texts.page_text;
}

const std::string& cached_count_text(StatusBarTexts& texts, std::uint64_t count) {
    if (texts.count_key != count) {
        texts.count_key = count;
        texts.count_text = i18n::tr_args("status-page-count", {{"count", static_cast<double>(count)}});
    }
    return texts.count_text;
}

void serve_focus_request(const tabs::Tab& tab, ui::Context& ctx) {
    const std::uint64_t* recorded = ctx.memory().get_temp<std::uint64_t>(focus_request_key);
    if (recorded == nullptr) {
        return;
    }
    const std::uint64_t at = *recorded;
    const std::uint64_t now = ctx.frame_nr();
    if (now <= at) {
        return;
    }
    (void)ctx.memory().take_temp<std::uint64_t>(focus_request_key);
    if (now - at < 5) {
        focus_page_field(tab, ctx);
    }
}

void show_page_controls(App& app, ui::Ui& ui, std::uint64_t pages) {
    tabs::Tab& tab = *app.active_tab;
    const PageStep previous = previous_page_step(tab.current_page, tab.view_mode);
    const std::optional<std::string> previous_reason = command_reason_text(app, AppCommandOp::PreviousPage);
    if (bar_button(
            ui,
            {.glyph = "\uE138",
             .tooltip = i18n::tr("menu-previous-page"),
             .author_id = "cmd.nav.previous-page",
             .enabled = previous.enabled && !previous_reason,
             .disabled_reason = as_view(previous_reason)}) &&
        previous.target < pages) {
        show_page(tab, previous.target);
    }
    if (pages != 0) {
        serve_focus_request(tab, ui.ctx());
        const std::uint64_t number = tab.current_page.value_or(0) + 1;
        const std::string description = cached_page_text(app.status_bar_texts, number, pages);
        ui::Response field;
        const widgets::NumberFieldOutput out = widgets::add_number_field(
            ui,
            widgets::NumberFieldParams{
                .description = description,
                .labels = tab.page_labels,
                .value = number,
                .id = page_field_id(),
                .min = 1,
                .max = pages,
                .size = {48.0f, button_size},
            },
            &field);
        widgets::set_accessibility_author_id(ui.ctx(), field.id.value(), "status.page");
        if (labels_differ_from_numbers(tab.page_labels)) {
            field.on_hover_text(i18n::tr("status-page-field-labels"));
        }
        if (out.committed && *out.committed - 1 < pages) {
            go_to_page_from_field(tab, *out.committed - 1);
        } else if (out.out_of_range) {
            push_toast(
                app.toasts,
                Toast{
                    .text = i18n::tr_args("status-page-out-of-range", {{"count", static_cast<double>(pages)}}),
                    .kind = widgets::ToastKind::Warning});
        }
        const std::string count_text = cached_count_text(app.status_bar_texts, pages);
        std::optional<std::string> hint;
        if (tab.current_page) {
            hint = page_label_hint(tab.page_labels, *tab.current_page);
        }
        bar_label(ui, count_text, hint);
    } else {
        bar_label(ui, i18n::tr("status-no-page"));
    }
    const PageStep next = next_page_step(tab.current_page, pages, tab.view_mode);
    const std::optional<std::string> next_reason = command_reason_text(app, AppCommandOp::NextPage);
    if (bar_button(
            ui,
            {.glyph = "\uE13A",
             .tooltip = i18n::tr("menu-next-page"),
             .author_id = "cmd.nav.next-page",
             .enabled = next.enabled && !next_reason,
             .disabled_reason = as_view(next_reason)}) &&
        next.target < pages) {
        show_page(tab, next.target);
    }
}

void show_zoom_controls(App& app, ui::Ui& ui, std::uint64_t pages) {
    tabs::Tab& tab = *app.active_tab;
    ui::Context& ctx = ui.ctx();
    bar_separator(ui);
    if (bar_button(
            ui,
            {.glyph = "\uE32A", .tooltip = i18n::tr("menu-zoom-out"), .author_id = "cmd.view.zoom-out", .enabled = pages != 0})) {
        run_bar_command(app, catalogue::command(CatalogKind::ZoomOut));
    }
    const float percent = tab.zoom * 100.0f;
    widgets::EditedTextState state = ctx.memory().get_temp<widgets::EditedTextState>(zoom_field_key) != nullptr
                                         ? *ctx.memory().get_temp<widgets::EditedTextState>(zoom_field_key)
                                         : widgets::EditedTextState{};
    widgets::mirror_value(state, widgets::nearest_percent(percent), widgets::zoom_percent_text(percent));
    widgets::ZoomFieldChoice choice;
    const bool enter = ctx.input().key_pressed(ui::Key::Enter);
    const bool escape = ctx.input().key_pressed(ui::Key::Escape);
    ui.horizontal([&](ui::Ui& row) {
        widgets::show_zoom_field(
            row,
            widgets::ZoomFieldParams{
                .field_id = zoom_field_id(),
                .percent = percent,
                .height = button_size,
                .automation_id = "status.zoom",
                .state = &state,
                .enter_pressed = enter,
                .escape_pressed = escape,
                .choice = &choice,
            });
    });
    ctx.memory().insert_temp(zoom_field_key, state);
    switch (choice.kind) {
    case widgets::ZoomFieldChoice::Kind::Percent:
        document_area::set_view_zoom_at_anchor(tab, std::nullopt, choice.percent / 100.0f);
        break;
    case widgets::ZoomFieldChoice::Kind::FitWidth:
        tab.zoom_mode = tabs::ZoomMode::FitWidth;
        break;
    case widgets::ZoomFieldChoice::Kind::FitPage:
        tab.zoom_mode = tabs::ZoomMode::FitPage;
        tab.rezoom_pending = true;
        break;
    case widgets::ZoomFieldChoice::Kind::Nothing:
        break;
    }
    if (bar_button(
            ui,
            {.glyph = "\uE3D4", .tooltip = i18n::tr("menu-zoom-in"), .author_id = "cmd.view.zoom-in", .enabled = pages != 0})) {
        run_bar_command(app, catalogue::command(CatalogKind::ZoomIn));
    }
    if (bar_button(
            ui,
            {.glyph = "\uE534",
             .tooltip = i18n::tr("menu-fit-width"),
             .author_id = "cmd.view.fit-width",
             .pressed = tab.zoom_mode == tabs::ZoomMode::FitWidth})) {
        run_bar_command(app, catalogue::command(CatalogKind::FitWidth));
    }
    if (bar_button(
            ui,
            {.glyph = "\uE1D0",
             .tooltip = i18n::tr("menu-fit-page"),
             .author_id = "cmd.view.fit-page",
             .pressed = tab.zoom_mode == tabs::ZoomMode::FitPage})) {
        run_bar_command(app, catalogue::command(CatalogKind::FitPage));
    }
}

// The view kind as three segments; picking another runs the View command.
void show_view_controls(App& app, ui::Ui& ui) {
    tabs::Tab& tab = *app.active_tab;
    bar_separator(ui);
    struct Segment {
        std::string_view label_id;
        std::string_view glyph;
    };
    constexpr std::array<Segment, 3> segments{
        Segment{"view-continuous", "\uE5A2"}, Segment{"view-single", "\uE230"}, Segment{"view-two", "\uE0E6"}};
    const auto selected = static_cast<std::uint8_t>(tab.view_mode);
    std::optional<std::uint8_t> picked;
    for (std::uint8_t kind = 0; kind < segments.size(); ++kind) {
        const std::string author_id = catalogue::command_automation_id(catalogue::command(CatalogKind::View, kind));
        if (bar_button(
                ui,
                {.glyph = segments[kind].glyph,
                 .tooltip = i18n::tr(segments[kind].label_id),
                 .author_id = author_id,
                 .pressed = kind == selected})) {
            picked = kind;
        }
    }
    if (picked && *picked != selected) {
        run_bar_command(app, catalogue::command(CatalogKind::View, *picked));
    }
    if (tab.view_rotation != 0) {
        bar_separator(ui);
        if (bar_button(
                ui,
                {.glyph = "\uE038", .tooltip = i18n::tr("menu-reset-view-rotation"), .author_id = "cmd.view.reset-rotation"})) {
            run_bar_command(app, catalogue::command(CatalogKind::ResetViewRotation));
        }
        bar_label(ui, i18n::tr("status-view-rotated"));
    }
}

} // namespace

std::uint64_t page_field_id() {
    return page_field_key.value();
}

std::uint64_t zoom_field_id() {
    return zoom_field_key.value();
}

void refresh_page_labels(tabs::Tab& tab) {
    if (!tab.document) {
        tab.page_labels.clear();
        tab.page_labels_read_for.reset();
        return;
    }
    const std::pair<const void*, std::uint64_t> key{tab.document.get(), tab.document->edit_counter};
    if (tab.page_labels_read_for == key) {
        return;
    }
    if (auto labels = core::document::page_caches::try_read_page_labels(*tab.document)) {
        tab.page_labels = std::move(*labels);
        tab.page_labels_read_for = key;
    }
}

void focus_page_field(const tabs::Tab& tab, ui::Context& ctx) {
    if (!tab.document || core::engine::document_page_count(*tab.document) == 0) {
        return;
    }
    const ui::Id id = ui::Id::from_value(page_field_id());
    ctx.focus().request(id);
    ui::stock::TextEditState edit = ui::stock::load_text_edit_state(ctx, id).value_or(ui::stock::TextEditState{});
    edit.cursor = ui::stock::CursorRange::select(0, widgets::decimal_digits(tab.current_page.value_or(0) + 1));
    ui::stock::store_text_edit_state(ctx, id, std::move(edit));
}

void request_page_field_focus(ui::Context& ctx) {
    ctx.memory().insert_temp(focus_request_key, ctx.frame_nr());
}

void show_status_bar(App& app, ui::Ui& ui) {
    tabs::Tab& tab = *app.active_tab;
    refresh_page_labels(tab);
    const std::uint64_t pages = tab.document ? core::engine::document_page_count(*tab.document) : 0;
    ui.style_mut().spacing.item_spacing.x = 4.0f;
    show_page_controls(app, ui, pages);
    show_zoom_controls(app, ui, pages);
    show_view_controls(app, ui);
    show_save_state(app, ui);
}

} // namespace quorvane::app::app::status_bar
