#include "app/src/widgets/menu_nav/menu_bar.hpp"

#include "app/src/ui/menu.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/src/widgets/menu_nav/menu_nav.hpp"

#include <unicode/uchar.h>

#include <cmath>
#include <limits>
#include <string>

namespace quorvane::app::widgets {

namespace {

const ui::Id bar_bottom_id = ui::Id::of("quorvane.menu-bar.bottom");

struct BarBottom {
    float y = 0.0f;
};

// Base letters of U+00E0..U+00FF; 0 where the character has none.
constexpr char fold_table[32] = {'A', 'A', 'A', 'A', 'A', 'A', 0,   'C', 'E', 'E', 'E',
                                 'E', 'I', 'I', 'I', 'I', 0,   'N', 'O', 'O', 'O', 'O',
                                 'O', 0,   0,   'U', 'U', 'U', 'U', 'Y', 0,   'Y'};

std::uint8_t key_of_letter(char capital) {
    return static_cast<std::uint8_t>(static_cast<int>(ui::Key::A) + (capital - 'A'));
}

struct TitleChar {
    char32_t c = 0;
    std::size_t offset = 0;
};

std::vector<TitleChar> chars_of(std::string_view text) {
    std::vector<TitleChar> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t offset = at;
        out.push_back({ui::next_code_point(text, at), offset});
    }
    return out;
}

ui::LayoutJob title_job(ui::Ui& ui, std::string_view title, const MenuAccessKey* key) {
    const ui::FontId font = ui.style().text_styles.button;
    ui::LayoutJob job;
    job.text = std::string(title);
    ui::TextFormat plain{.font = font};
    if (key == nullptr) {
        job.sections.push_back({0, title.size(), plain});
        return job;
    }
    std::size_t end = key->byte_offset;
    (void)ui::next_code_point(title, end);
    ui::TextFormat underlined = plain;
    underlined.underline = ui::Stroke{1.0f, ui.visuals().text()};
    if (key->byte_offset > 0) {
        job.sections.push_back({0, key->byte_offset, plain});
    }
    job.sections.push_back({key->byte_offset, end, underlined});
    if (end < title.size()) {
        job.sections.push_back({end, title.size(), plain});
    }
    return job;
}

void describe_title(
    ui::Context& ctx,
    const ui::MenuResponse& shown,
    const MenuAccessKey& key,
    const std::string& author_id) {
    if (ui::A11yNode* node = ctx.accessibility_node(shown.response.id)) {
        node->role = ui::Role::MenuItem;
        if (key.key != no_access_key) {
            node->keyboard_shortcut =
                "Alt+" + std::string(ui::key_name(static_cast<ui::Key>(key.key)));
        }
        node->has_popup = true;
        node->expanded = ctx.memory().is_popup_open(shown.popup);
    }
    set_accessibility_author_id(ctx, shown.response.id.value(), author_id);
}

// A pending focus request finds its entry, or waits a pass or two.
void resolve_pending_focus(ui::Context& ctx, MenuNavState& s) {
    if (s.pending.which > 1) {
        return;
    }
    const MenuEntryRecord* found = nullptr;
    for (const MenuEntryRecord& e : s.entries) {
        if (e.parent_popup == s.pending.popup && e.enabled) {
            found = &e;
            if (s.pending.which == 0) {
                break;
            }
        }
    }
    if (found != nullptr) {
        ctx.focus().request(ui::Id::from_value(found->entry_id));
        s.pending = PendingMenuFocus{};
    } else if (s.pending.retries > 0) {
        --s.pending.retries;
    } else {
        s.pending = PendingMenuFocus{};
    }
}

// With a drop-down open, moving the pointer onto another title
// opens that title's drop-down.
void slide_pointer(ui::Context& ctx, const MenuNavState& s) {
    const MenuTitleRecord* open = nullptr;
    for (const MenuTitleRecord& t : s.titles) {
        if (ctx.memory().is_popup_open(ui::Id::from_value(t.popup_id))) {
            open = &t;
            break;
        }
    }
    const ui::InputState& in = ctx.input();
    if (open == nullptr || !in.pointer.latest_pos || in.pointer.delta == ui::Vec2{}) {
        return;
    }
    const ui::Vec2 p = *in.pointer.latest_pos;
    for (const MenuTitleRecord& t : s.titles) {
        const bool inside = p.x >= t.rect.min.x && p.x <= t.rect.max.x && p.y >= t.rect.min.y &&
                            p.y <= t.rect.max.y;
        if (!inside) {
            continue;
        }
        if (t.title_id != open->title_id) {
            ctx.memory().close_popup();
            ctx.memory().open_popup(ui::Id::from_value(t.popup_id));
            ctx.request_repaint();
        }
        return;
    }
}

bool is_title_or_entry(const MenuNavState& s, std::uint64_t id) {
    return std::ranges::any_of(s.titles, [id](const auto& t) { return t.title_id == id; }) ||
           std::ranges::any_of(s.entries, [id](const auto& e) { return e.entry_id == id; });
}

// The end-of-pass bookkeeping of the navigation state.
void finish_pass(ui::Context& ctx) {
    const std::optional<std::uint64_t> noted_first = focused_widget_id(ctx);
    MenuNavState s = take_menu_nav_state(ctx).value_or(MenuNavState{});
    s.collecting = false;
    resolve_pending_focus(ctx, s);
    const std::optional<std::uint64_t> noted_again = focused_widget_id(ctx);
    slide_pointer(ctx, s);
    const std::optional<std::uint64_t> current = noted_again ? noted_again : noted_first;
    const bool any_open = std::ranges::any_of(s.titles, [&](const MenuTitleRecord& t) {
        return ctx.memory().is_popup_open(ui::Id::from_value(t.popup_id));
    });
    if (!any_open && s.pending.which > 1 && s.active &&
        (!current || !is_title_or_entry(s, *current))) {
        s.active = false;
        s.saved_focus = 0;
    }
    s.last_focus = current.value_or(0);
    store_menu_nav_state(ctx, std::move(s));
}

} // namespace

std::optional<std::uint8_t> access_letter_key(char32_t c) {
    if (c >= 'a' && c <= 'z') {
        return key_of_letter(static_cast<char>(c - 'a' + 'A'));
    }
    if (c >= 'A' && c <= 'Z') {
        return key_of_letter(static_cast<char>(c));
    }
    if (c < 0xC0) {
        return std::nullopt;
    }
    const auto lower = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
    if (lower >= 0xE0 && lower <= 0xFF && fold_table[lower - 0xE0] != 0) {
        return key_of_letter(fold_table[lower - 0xE0]);
    }
    return std::nullopt;
}

std::vector<MenuAccessKey> assign_menu_access_keys(std::span<const std::string_view> titles) {
    std::vector<MenuAccessKey> keys(titles.size());
    std::vector<bool> used(256, false);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (titles[i].empty()) {
            continue;
        }
        std::size_t at = 0;
        const auto key = access_letter_key(ui::next_code_point(titles[i], at));
        if (key && !used[*key]) {
            keys[i] = MenuAccessKey{*key, 0};
            used[*key] = true;
        }
    }
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (keys[i].key != no_access_key) {
            continue;
        }
        for (const TitleChar& tc : chars_of(titles[i])) {
            const auto key = access_letter_key(tc.c);
            if (key && !used[*key]) {
                keys[i] = MenuAccessKey{*key, tc.offset};
                used[*key] = true;
                break;
            }
        }
    }
    return keys;
}

void show_menu_bar(ui::Ui& ui, std::span<const AppMenu> menus) {
    ui::Context& ctx = ui.ctx();
    const auto* stored_bottom = ctx.memory().get_temp<BarBottom>(bar_bottom_id);
    const std::optional<float> bar_bottom =
        stored_bottom ? std::optional<float>(stored_bottom->y) : std::nullopt;

    std::vector<tool_spec::MenuLabelText> texts;
    std::vector<std::string_view> titles;
    texts.reserve(menus.size());
    for (const AppMenu& menu : menus) {
        texts.push_back(tool_spec::menu_label_text(menu.label));
    }
    for (const auto& t : texts) {
        titles.push_back(t.view());
    }
    const std::vector<MenuAccessKey> keys = assign_menu_access_keys(titles);

    {
        MenuNavState& s = menu_nav_state_mut(ctx);
        s.collecting = true;
        s.titles.clear();
        s.entries.clear();
    }
    float bottom = -std::numeric_limits<float>::infinity();
    ui::menu_bar(ui, [&](ui::Ui& row) {
        for (std::size_t i = 0; i < menus.size(); ++i) {
            const MenuNavState& s = menu_nav_state_mut(ctx);
            const bool underline = s.active || (s.alt_tap_pending && !s.blocked);
            const MenuAccessKey& key = keys[i];
            const ui::LayoutJob job =
                title_job(row, titles[i], underline && key.key != no_access_key ? &key : nullptr);
            const AppMenu& menu = menus[i];
            const std::string_view title = titles[i];
            const ui::MenuResponse shown = ui::menu_button(
                row,
                title,
                [&](ui::Ui& dropdown) {
                    if (menu.fill) {
                        menu.fill(dropdown, title, bar_bottom);
                    }
                },
                std::nullopt,
                &job);
            record_widget_message_id(shown.response.id.value(), title);
            describe_title(ctx, shown, key, tool_spec::menu_author_id(menu.label));
            menu_nav_state_mut(ctx).titles.push_back(MenuTitleRecord{
                shown.response.id.value(), shown.popup.value(), shown.response.rect, key.key});
            bottom = std::max(bottom, shown.response.rect.bottom());
        }
    });
    finish_pass(ctx);
    if (std::isfinite(bottom)) {
        ctx.memory().insert_temp(bar_bottom_id, BarBottom{bottom});
    }
}

} // namespace quorvane::app::widgets
