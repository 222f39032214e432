#include "app/src/widgets/tab_strip/tab_strip.hpp"

#include "app/src/document_actions/tab_list_popup.hpp"
#include "app/src/edit/accessibility_text.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/motion/motion.hpp"
#include "app/src/ui/popup.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/src/widgets/menu_entry.hpp"
#include "app/src/widgets/tab_strip/tab_paint.hpp"
#include "app/src/widgets/theme_colors.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

namespace quorvane::app::widgets {

namespace {

constexpr std::string_view strip_new_tab_glyph = "\uE3D4";
constexpr std::string_view strip_compare_glyph = "\uE27C";
constexpr std::string_view strip_list_glyph = "\uE136";
constexpr std::string_view menu_close_glyph = "\uE4F6";
constexpr std::string_view menu_folder_glyph = "\uE256";
constexpr std::string_view menu_copy_glyph = "\uE1CA";
constexpr float strip_edge_zone = 24.0f;
constexpr float strip_autoscroll_speed = 600.0f;

// Everything the steps of one frame share.
struct StripFrame {
    ui::Ui& ui;
    TabStripState& state;
    std::span<const TabEntry> entries;
    std::uint64_t active = 0;
    bool pages_dragging = false;
    std::vector<TabStripAction> actions{};
    ui::Rect strip{};
    float middle = 0.0f;
    float area_left = 0.0f;
    float area_right = 0.0f;
    float available = 0.0f;
    TabRowMetrics row{};
    bool dragging = false;
    float dragged_x = 0.0f;
    std::uint64_t target = 0;
    std::optional<std::uint64_t> hovered{};
    bool reduce_motion = false;
};

ui::Rect strip_square_at(ui::Vec2 center) {
    return ui::Rect::from_center_size(center, {28.0f, 28.0f});
}

ui::Rect clip_to_area(const StripFrame& f, ui::Rect r) {
    const ui::Rect bounds{{f.area_left, f.strip.top()}, {f.area_right, f.strip.bottom()}};
    return r.intersect(bounds).intersect(f.ui.clip_rect());
}

// The strip, its buttons and the room left for the tabs.
bool lay_out_strip(StripFrame& f) {
    ui::Ui& ui = f.ui;
    const bool dark = dark_theme(ui.ctx());
    f.strip =
        ui.allocate_exact_size({ui.available_width(), tab_strip_height}, ui::Sense::hover()).first;
    f.middle = f.strip.center().y;
    ui.painter().rect_filled(f.strip, ui::CornerRadius{}, pick(dark, colors::background));
    ui.painter().hline(
        f.strip.left(),
        f.strip.right(),
        f.strip.bottom() - 0.5f,
        ui::Stroke{1.0f, pick(dark, colors::border)});

    const std::string new_tab_shortcut =
        format_shortcut_label(ui::format_shortcut({ui::Modifiers::with_ctrl(), ui::Key::T}));
    const ui::Rect new_tab = strip_square_at({f.strip.right() - 22.0f, f.middle});
    if (put_icon_button(
            ui,
            new_tab,
            {.shortcut = new_tab_shortcut,
             .glyph = strip_new_tab_glyph,
             .label = i18n::tr("tabs-new")})
            .clicked()) {
        f.actions.emplace_back(tab_action::NewTab{});
    }
    float leftmost = new_tab.left();
    const std::uint64_t n = f.entries.size();
    if (n >= 2) {
        const ui::Rect compare = strip_square_at({new_tab.left() - 18.0f, f.middle});
        if (put_icon_button(
                ui, compare, {.glyph = strip_compare_glyph, .label = i18n::tr("tabs-compare")})
                .clicked()) {
            f.actions.emplace_back(tab_action::Compare{});
        }
        const ui::Rect list = strip_square_at({compare.left() - 18.0f, f.middle});
        const ui::Response list_button =
            put_icon_button(ui, list, {.glyph = strip_list_glyph, .label = i18n::tr("tabs-list")});
        const ui::Id popup = ui::Id::of("tabs-list-popup");
        if (list_button.clicked()) {
            ui.ctx().memory().toggle_popup(popup);
        }
        ui::popup_below(ui, popup, list_button, [&](ui::Ui& body) {
            document_actions::fill_tab_list_popup(body, f.entries, n, f.active, f.actions);
        });
        leftmost = list.left();
    }
    if (n == 0) {
        return false;
    }
    f.area_left = f.strip.left() + 8.0f;
    f.area_right = leftmost - 8.0f;
    f.available = f.area_right - f.area_left;
    return f.available > 0.0f;
}

// The wheel scrolls the row; a newly active tab comes into view.
void scroll_row(StripFrame& f) {
    ui::Context& ctx = f.ui.ctx();
    ui::InputState& in = ctx.input_mut();
    const auto pos = in.pointer.latest_pos;
    if (f.row.max_scroll > 0.0f && pos && pos->x >= f.area_left && pos->x <= f.area_right &&
        pos->y >= f.strip.top() && pos->y <= f.strip.bottom()) {
        const ui::Vec2 wheel = in.raw_scroll_delta;
        const float delta = wheel.x != 0.0f ? wheel.x : wheel.y;
        if (delta != 0.0f) {
            f.state.scroll -= delta;
            in.clear_scroll_delta();
        }
    }
    const std::pair<std::uint64_t, std::uint64_t> seen{f.active, f.entries.size()};
    if (f.state.last_seen != seen) {
        f.state.last_seen = seen;
        f.state.scroll = scroll_to_show_tab(f.state.scroll, f.active, f.row.tab_width, f.available);
    }
    f.state.scroll = std::min(f.row.max_scroll, std::max(0.0f, f.state.scroll));
}

struct HeldTab {
    std::size_t index = 0;
    TabPaintParams params{};
};

// For one tab: its widgets, actions and painting.
void show_tab(StripFrame& f, std::size_t i, std::optional<HeldTab>& held) {
    ui::Ui& ui = f.ui;
    ui::Context& ctx = ui.ctx();
    const TabEntry& entry = f.entries[i];
    const std::uint64_t n = f.entries.size();
    const float w = f.row.tab_width;
    const float seconds = f.reduce_motion ? 0.0f : static_cast<float>(motion::motion_seconds);
    const bool is_dragged = f.dragging && f.state.drag->index == i;

    std::optional<std::pair<std::uint64_t, std::uint64_t>> drag_slots;
    if (f.dragging) {
        drag_slots = std::pair{f.state.drag->index, f.target};
    }
    const auto slot = static_cast<float>(display_slot(i, drag_slots));
    const float animated =
        ctx.animate_value(f.state.id.with("slot").with(entry.tab_id), slot, seconds);
    const float x = is_dragged ? f.dragged_x : animated * w + f.area_left - f.state.scroll;
    const float t = motion::appear_progress(ctx, f.state.id.with("appear").with(entry.tab_id));
    const float top = f.middle - 14.0f + (1.0f - t) * 4.0f;
    const ui::Rect rect{{x, top}, {x + w, top + 28.0f}};

    const ui::Id tab_id = f.state.id.with("tab").with(entry.tab_id);
    ui::Response tab = ui.interact(clip_to_area(f, rect), tab_id, ui::Sense::click_and_drag());
    tab.rect = rect;
    const std::string label =
        entry.modified ? i18n::tr_args("toolbar-name-modified", {{"name", std::string(entry.name)}})
                       : std::string(entry.name);
    tab.widget_info(ui::WidgetInfo{
        .type = ui::WidgetType::SelectableLabel,
        .enabled = true,
        .label = label,
        .selected = i == f.active});
    set_accessibility_author_id(ctx, tab_id.value(), fmt::format("tab.document.{}", i + 1));

    const auto pos = ctx.input().pointer.latest_pos;
    bool tab_hovered = tab.hovered();

    // The close button, on top of the tab.
    const bool close_on_left = ctx.os() == ui::Os::Mac;
    const ui::Vec2 close_center{
        close_on_left ? x + 17.0f : x + w - 17.0f, (rect.top() + rect.bottom()) / 2.0f};
    bool close_shown = false;
    bool close_hovered = false;
    if (!f.pages_dragging && !f.state.drag) {
        const ui::Rect close_rect = ui::Rect::from_center_size(close_center, {18.0f, 18.0f});
        const ui::Rect close_clip = clip_to_area(f, close_rect);
        const bool pointer_on_close = pos && close_clip.contains(*pos) &&
                                      ctx.layer_id_at(*pos) == std::optional(ui.layer_id());
        if (tab_hovered || pointer_on_close) {
            const ui::Id close_id = f.state.id.with("close").with(entry.tab_id);
            const ui::Response close = ui.interact(close_clip, close_id, ui::Sense::click());
            close.widget_info(ui::WidgetInfo{
                .type = ui::WidgetType::Button,
                .enabled = true,
                .label = i18n::tr_args("tabs-close-named", {{"name", std::string(entry.name)}})});
            set_accessibility_author_id(
                ctx, close_id.value(), fmt::format("tab.document.{}.close", i + 1));
            if (close.clicked()) {
                f.actions.emplace_back(tab_action::Close{i});
            }
            close_hovered = close.hovered();
            // The pointer on the close button is still on its tab.
            tab_hovered = tab_hovered || close_hovered;
            close_shown = tab_hovered;
        }
    }
    if (tab_hovered || (f.pages_dragging && pos && tab.interact_rect.contains(*pos))) {
        f.hovered = i;
    }

    const ui::InputState& in = ctx.input();
    const bool pressed_now = tab.hovered() && in.pointer_pressed(ui::PointerButton::Primary);
    if (i != f.active && !close_hovered && (pressed_now || tab.clicked())) {
        f.actions.emplace_back(tab_action::Activate{i});
    }
    if (tab.middle_clicked()) {
        f.actions.emplace_back(tab_action::Close{i});
    }
    if (tab.drag_started() && in.pointer.button_down(ui::PointerButton::Primary) &&
        in.pointer.press_origin) {
        f.state.drag = TabDrag{i, in.pointer.press_origin->x - x};
    }
    if (tab_hovered) {
        if (f.state.drag) {
            ctx.set_cursor_icon(ui::CursorIcon::Grabbing);
        } else if (entry.hover_text) {
            tab.on_hover_text(*entry.hover_text);
        }
    }
    tab.context_menu([&](ui::Ui& menu) { show_tab_context_menu(menu, i, n, entry, f.actions); });

    TabPaintParams params{
        .rect = rect,
        .close_center = close_center,
        .hover_progress = ctx.animate_value(
            tab_id.with("hover"), tab_hovered && !f.state.drag ? 1.0f : 0.0f, seconds),
        .appear_progress = t,
        .active = i == f.active,
        .drop_highlight = false, // decided once the hovered tab of the frame is known
        .close_shown = close_shown,
        .close_hovered = close_hovered,
        .close_on_left = close_on_left};
    if (is_dragged) {
        held = HeldTab{i, params};
        return;
    }
    params.drop_highlight = f.pages_dragging && entry.accepts_pages && f.hovered == i;
    ui::Painter painter = ui.painter().with_clip_rect(clip_to_area(f, f.strip));
    painter.multiply_opacity(std::clamp(t, 0.0f, 1.0f));
    const bool no_separator = i + 1 == n || i + 1 == f.active;
    paint_tab(ui, painter, entry, params, no_separator, i == f.active);
}

// The end of a tab drag, or the row scrolling while a tab is held
// near one of its ends.
void finish_or_scroll_drag(StripFrame& f) {
    if (!f.state.drag) {
        return;
    }
    ui::Context& ctx = f.ui.ctx();
    const ui::InputState& in = ctx.input();
    if (!in.pointer.button_down(ui::PointerButton::Primary)) {
        if (f.dragging && f.target != f.state.drag->index) {
            f.actions.emplace_back(tab_action::Move{f.state.drag->index, f.target});
        }
        f.state.drag.reset();
        return;
    }
    const auto pos = in.pointer.latest_pos;
    if (!pos) {
        return;
    }
    float direction = 0.0f;
    if (pos->x < f.area_left + strip_edge_zone) {
        direction = -1.0f;
    } else if (pos->x > f.area_right - strip_edge_zone) {
        direction = 1.0f;
    }
    if (f.row.max_scroll > 0.0f && direction != 0.0f) {
        const float step = direction * strip_autoscroll_speed * std::min(in.stable_dt, 0.05f);
        f.state.scroll = std::clamp(f.state.scroll + step, 0.0f, f.row.max_scroll);
        ctx.request_repaint();
    }
}

// A page drag resting on another tab switches to it; released on
// it, the pages are dropped there.
void track_page_drag(StripFrame& f) {
    if (!f.pages_dragging) {
        f.state.dwell.reset();
        return;
    }
    ui::Context& ctx = f.ui.ctx();
    const ui::InputState& in = ctx.input();
    if (f.hovered && f.entries[*f.hovered].accepts_pages) {
        const std::uint64_t h = *f.hovered;
        const bool held = in.pointer.button_down(ui::PointerButton::Primary) &&
                          !in.pointer_released(ui::PointerButton::Primary);
        if (held) {
            if (!f.state.dwell || f.state.dwell->index != h) {
                f.state.dwell = TabDwell{h, in.time};
            }
            const double elapsed = in.time - f.state.dwell->start;
            if (elapsed < tab_dwell_seconds) {
                ctx.request_repaint_after_secs(tab_dwell_seconds - elapsed);
                return;
            }
            f.actions.emplace_back(tab_action::DwellSwitch{h});
        } else {
            f.actions.emplace_back(tab_action::DropPages{h});
        }
    }
    f.state.dwell.reset();
}

void paint_fades(const StripFrame& f) {
    const ui::Color32 color = pick(f.ui.ctx(), colors::background);
    ui::Painter painter = f.ui.painter();
    const float top = f.strip.top();
    const float bottom = f.strip.bottom() - 1.0f;
    if (f.state.scroll > 0.5f) {
        paint_edge_fade(
            painter, {{f.area_left, top}, {f.area_left + strip_edge_zone, bottom}}, color, true);
    }
    if (f.state.scroll < f.row.max_scroll - 0.5f) {
        paint_edge_fade(
            painter, {{f.area_right - strip_edge_zone, top}, {f.area_right, bottom}}, color, false);
    }
}

} // namespace

TabRowMetrics tab_row_metrics(float available, std::size_t count) {
    if (count == 0) {
        return {};
    }
    const auto n = static_cast<float>(count);
    const float w = std::min(std::max(available / n, std::min(available, 140.0f)), 280.0f);
    return {w, std::max(n * w - available, 0.0f)};
}

float scroll_to_show_tab(float scroll, std::uint64_t index, float width, float available) {
    const float x = static_cast<float>(index) * width;
    if (x < scroll) {
        return x;
    }
    if (x + width > scroll + available) {
        return x + width - available;
    }
    return scroll;
}

std::uint64_t
drag_target_slot(float dragged_x, float area_left, float scroll, float width, std::uint64_t count) {
    if (count == 0 || width <= 0.0f) {
        return 0;
    }
    const float slot = std::floor((dragged_x - area_left + scroll + width / 2.0f) / width);
    const float last = static_cast<float>(count - 1);
    return static_cast<std::uint64_t>(std::min(last, std::max(0.0f, slot)));
}

std::uint64_t
display_slot(std::uint64_t i, std::optional<std::pair<std::uint64_t, std::uint64_t>> drag) {
    if (!drag) {
        return i;
    }
    const auto [from, target] = *drag;
    if (from < target && i > from && i <= target) {
        return i - 1;
    }
    if (target < from && i >= target && i < from) {
        return i + 1;
    }
    return i;
}

ui::Response put_icon_button(ui::Ui& ui, ui::Rect rect, const IconButtonParams& params) {
    ui::Response out;
    ui.child_at(rect, std::nullopt, [&](ui::Ui& child) {
        child.with_layout(
            ui::Layout{ui::Layout::Dir::TopDown, ui::Align::Center, true}, [&](ui::Ui& centred) {
                const float pad = std::max((rect.height() - params.size) / 2.0f, 0.0f);
                centred.add_space(pad);
                out = add_icon_button(centred, params);
            });
    });
    return out;
}

void show_tab_context_menu(
    ui::Ui& menu,
    std::uint64_t index,
    std::uint64_t count,
    const TabEntry& entry,
    std::vector<TabStripAction>& actions) {
    edit::set_accessibility_node_text(
        menu.ctx(), menu.id(), ui::Role::Menu, i18n::tr("menu-context"));
    menu.set_min_width(220.0f);
    ui::Style& style = menu.style_mut();
    style.spacing.item_spacing.y = 0.0f;
    style.spacing.button_padding = {10.0f, 4.0f};

    const ui::KeyboardShortcut close_key{ui::Modifiers::with_ctrl(), ui::Key::W};
    const bool close =
        menu_item_with_shortcut(menu, i18n::tr("tabs-close"), menu_close_glyph, close_key, true);
    const bool others = menu_item_with_shortcut(
        menu, i18n::tr("tabs-close-others"), std::nullopt, std::nullopt, count >= 2);
    const bool right = menu_item_with_shortcut(
        menu, i18n::tr("tabs-close-right"), std::nullopt, std::nullopt, index + 1 < count);
    menu.separator();
    const bool folder = menu_item_with_shortcut(
        menu, i18n::tr("tabs-show-in-folder"), menu_folder_glyph, std::nullopt, entry.has_file);
    const bool copy = menu_item_with_shortcut(
        menu, i18n::tr("tabs-copy-path"), menu_copy_glyph, std::nullopt, entry.has_file);

    std::optional<TabMenuCommand> chosen;
    if (folder) {
        chosen = TabMenuCommand::ShowInFolder;
    } else if (copy) {
        chosen = TabMenuCommand::CopyPath;
    } else if (right) {
        chosen = TabMenuCommand::CloseToTheRight;
    } else if (others) {
        chosen = TabMenuCommand::CloseOthers;
    } else if (close) {
        chosen = TabMenuCommand::CloseTab;
    }
    if (chosen) {
        actions.emplace_back(tab_action::TabMenu{*chosen, index});
    }
}

std::string shorten_label_text(std::string_view text) {
    std::string joined;
    std::size_t chars = 0;
    bool gap = false;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = ui::next_code_point(text, at);
        if (u_isUWhiteSpace(static_cast<UChar32>(c))) {
            gap = !joined.empty();
            continue;
        }
        if (gap) {
            joined += ' ';
            ++chars;
            gap = false;
        }
        ui::append_utf8(joined, c);
        ++chars;
    }
    if (chars <= 24) {
        return joined;
    }
    std::string out;
    std::size_t at = 0;
    for (std::size_t k = 0; k < 24; ++k) {
        ui::append_utf8(out, ui::next_code_point(joined, at));
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out + "\u2026";
}

std::vector<TabStripAction> show_tab_strip(
    ui::Ui& ui,
    TabStripState& state,
    std::span<const TabEntry> entries,
    std::uint64_t active,
    bool pages_dragging) {
    StripFrame f{ui, state, entries, active, pages_dragging};
    if (!lay_out_strip(f)) {
        return std::move(f.actions);
    }
    f.reduce_motion = motion::reduce_motion_flag(ui.ctx());
    f.row = tab_row_metrics(f.available, entries.size());
    scroll_row(f);
    const auto pos = ui.ctx().input().pointer.latest_pos;
    f.dragging = state.drag.has_value() && pos.has_value();
    if (f.dragging) {
        const float w = f.row.tab_width;
        f.dragged_x = std::clamp(pos->x - state.drag->grab_offset, f.area_left, f.area_right - w);
        f.target = drag_target_slot(f.dragged_x, f.area_left, state.scroll, w, entries.size());
    }
    std::optional<HeldTab> held;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        show_tab(f, i, held);
    }
    if (held) {
        ui::Painter painter = ui.painter().with_clip_rect(clip_to_area(f, f.strip));
        paint_tab(ui, painter, entries[held->index], held->params, true, true);
    }
    paint_fades(f);
    finish_or_scroll_drag(f);
    track_page_drag(f);
    return std::move(f.actions);
}

} // namespace quorvane::app::widgets
