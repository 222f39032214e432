#include "app/src/ui/menu.hpp"

#include "app/src/ui/area.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/frame.hpp"
#include "app/src/ui/popup.hpp"
#include "app/src/ui/stock/button.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <vector>

namespace quorvane::app::ui {

namespace {

const Id bookkeeping_id = Id::of("quorvane.menu.bookkeeping");
const Id bar_id = Id::of("quorvane.menu.bar");

struct MenuBookkeeping {
    Id menu{};
    std::uint64_t last_shown_pass = 0;
};

struct MenuBarState {
    std::vector<Id> popups{};
    std::vector<Id> previous{}; // of the previous pass: titles drawn later are there
    bool drawing = false;
};

Id state_key(Id popup) {
    return popup.with("menu-state");
}

// Lays out a menu's content and does its bookkeeping.
void menu_content(Ui& m, Id popup, Id root, FunctionRef<void(Ui&)> content) {
    Context& ctx = m.ctx();
    m.set_menu_popup(popup);
    {
        MenuState& st = ctx.memory().widget_state<MenuState>(
            state_key(popup), ctx.cumulative_pass_nr(), keep_for_long);
        st.last_shown_pass = ctx.cumulative_pass_nr();
        st.root = root;
        st.entry_hovered = false;
    }
    ctx.memory().insert_temp(bookkeeping_id, MenuBookkeeping{popup, ctx.cumulative_pass_nr()});
    if (A11yNode* node = m.accessibility_node()) {
        node->role = Role::Menu;
    }
    Ui inner = m.child_ui(m.available_rect(), Layout::justified());
    inner.set_min_width(
        m.spacing().menu_width - m.spacing().menu_margin.left - m.spacing().menu_margin.right);
    content(inner);
    m.allocate_child(inner);
    // The pointer moved onto another entry of this menu: its submenu closes.
    MenuState& st = ctx.memory().get_temp_or_default<MenuState>(state_key(popup));
    const InputState& in = ctx.input();
    if (st.open_submenu && !st.entry_hovered && in.pointer.delta != Vec2{} &&
        in.pointer.latest_pos && m.min_rect().contains(*in.pointer.latest_pos)) {
        st.open_submenu.reset();
    }
}

} // namespace

void menu_bar(Ui& ui, FunctionRef<void(Ui&)> content) {
    Context& ctx = ui.ctx();
    {
        MenuBarState& bar = ctx.memory().get_temp_or_default<MenuBarState>(bar_id);
        bar.previous = std::move(bar.popups);
        bar.popups.clear();
        bar.drawing = true;
    }
    if (A11yNode* node = ctx.accessibility_child(ui.a11y_parent(), ui.id().with("menu-bar"))) {
        node->role = Role::MenuBar;
    }
    ui.horizontal([&](Ui& row) {
        row.style_mut().spacing.button_padding = {6.0f, 2.0f};
        row.style_mut().spacing.item_spacing.x = 0.0f;
        content(row);
    });
    ctx.memory().get_temp_or_default<MenuBarState>(bar_id).drawing = false;
}

MenuResponse menu_button(
    Ui& ui,
    std::string_view title,
    FunctionRef<void(Ui&)> content,
    std::optional<Id> popup_id,
    const LayoutJob* title_job) {
    Context& ctx = ui.ctx();
    const Id popup = popup_id.value_or(ui.make_id(title).with("menu"));
    MenuResponse out;
    out.popup = popup;

    if (!ui.is_inside_menu()) {
        const bool open = ctx.memory().is_popup_open(popup);
        stock::ButtonOptions opts;
        opts.frame = false;
        opts.selected = open;
        opts.job = title_job;
        out.response = stock::button(ui, title, opts);
        MenuBarState& bar = ctx.memory().get_temp_or_default<MenuBarState>(bar_id);
        const bool in_bar = bar.drawing;
        const auto open_now = ctx.memory().open_popup_id();
        const bool other_bar_menu_open =
            in_bar && open_now && *open_now != popup &&
            (std::ranges::find(bar.popups, *open_now) != bar.popups.end() ||
             std::ranges::find(bar.previous, *open_now) != bar.previous.end());
        if (in_bar) {
            bar.popups.push_back(popup);
        }
        if (out.response.clicked()) {
            ctx.memory().toggle_popup(popup);
        } else if (
            other_bar_menu_open && out.response.hovered() && ctx.input().pointer.delta != Vec2{}) {
            // Only a pointer that moves onto the title switches: one resting
            // there while the keyboard opened another menu changes nothing.
            ctx.memory().open_popup(popup);
        }
        if (A11yNode* node = ctx.accessibility_node(out.response.id)) {
            node->role = Role::MenuItem;
            node->label = std::string(title);
            node->has_popup = true;
            node->expanded = ctx.memory().is_popup_open(popup);
        }
        PopupOptions po;
        po.min_width = std::max(out.response.rect.width(), ui.spacing().menu_width);
        out.open = popup_below(
            ui, popup, out.response, [&](Ui& m) { menu_content(m, popup, popup, content); }, po);
        return out;
    }

    // A submenu entry.
    const Id parent = *ui.menu_popup();
    const MenuState parent_state = ctx.memory().get_temp_or_default<MenuState>(state_key(parent));
    const bool open = parent_state.open_submenu == popup;
    stock::ButtonOptions opts;
    opts.frame = false;
    opts.selected = open;
    opts.shortcut_text = "\u23F5"; // ⏵
    opts.job = title_job;
    out.response = stock::button(ui, title, opts);
    if (out.response.hovered() || out.response.clicked()) {
        MenuState& st = ctx.memory().get_temp_or_default<MenuState>(state_key(parent));
        st.open_submenu = popup;
        st.entry_hovered = true;
    }
    if (A11yNode* node = ctx.accessibility_node(out.response.id)) {
        node->role = Role::MenuItem;
        node->label = std::string(title);
        node->has_popup = true;
        node->expanded = open;
    }
    if (ctx.memory().get_temp_or_default<MenuState>(state_key(parent)).open_submenu != popup) {
        return out;
    }
    const Id root = parent_state.root.is_null() ? parent : parent_state.root;
    // Beside the entry, on the right; on the left when the right has no room.
    const bool on_left = ctx.memory().get_temp_or_default<MenuState>(state_key(popup)).on_left;
    Area area;
    area.id = popup;
    area.order = Order::Foreground;
    const Vec2 gap{ui.spacing().menu_spacing, -ui.spacing().menu_margin.top};
    const Vec2 wanted = on_left ? out.response.rect.left_top() + Vec2{-gap.x, gap.y}
                                : out.response.rect.right_top() + gap;
    area.fixed_pos = wanted;
    area.pivot = on_left ? Align2::right_top() : Align2::left_top();
    register_popup_child_layer(ctx, root, area.layer_id());
    ctx.move_to_top(area.layer_id());
    const Frame frame = Frame::menu(ctx.style());
    const Area::Output shown = area.show(
        ctx, [&](Ui& a) { frame.show(a, [&](Ui& m) { menu_content(m, popup, root, content); }); });
    if (!on_left && !shown.sizing_pass && shown.rect.min.x + 0.5f < wanted.x) {
        ctx.memory().get_temp_or_default<MenuState>(state_key(popup)).on_left = true;
        ctx.request_repaint();
    }
    out.open = true;
    // Escape closes this submenu only.
    if (ctx.input_mut().remove_events([](const Event& e) { return e.is_key_press(Key::Escape); }) >
        0) {
        ctx.memory().get_temp_or_default<MenuState>(state_key(parent)).open_submenu.reset();
    }
    return out;
}

void close_menu(Ui& ui) {
    if (!ui.is_inside_menu()) {
        core::support::logger("quorvane_app::ui")->warn("close_menu called outside a menu");
        return;
    }
    ui.ctx().memory().close_popup();
}

bool any_menu_open(const Context& ctx) {
    const auto* bk = ctx.memory().get_temp<MenuBookkeeping>(bookkeeping_id);
    return bk != nullptr && bk->last_shown_pass + 1 >= ctx.cumulative_pass_nr();
}

std::optional<MenuState> menu_state(const Context& ctx, Id popup) {
    const auto* st = ctx.memory().get_temp<MenuState>(state_key(popup));
    if (st == nullptr) {
        return std::nullopt;
    }
    return *st;
}

void set_open_submenu(Context& ctx, Id parent, std::optional<Id> submenu) {
    MenuState* st = ctx.memory().get_temp_mut<MenuState>(state_key(parent));
    if (st == nullptr || st->last_shown_pass + 1 < ctx.cumulative_pass_nr()) {
        return;
    }
    st->open_submenu = submenu;
}

} // namespace quorvane::app::ui
