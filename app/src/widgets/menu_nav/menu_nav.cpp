#include "app/src/widgets/menu_nav/menu_nav.hpp"

#include "app/src/annotate/letter_key.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/menu.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <algorithm>
#include <cstddef>
#include <set>

namespace quorvane::app::widgets {

namespace {

const ui::Id menu_nav_state_id = ui::Id::of("quorvane.menu-nav");

bool nav_popup_open(const ui::Context& ctx, std::uint64_t popup) {
    return ctx.memory().is_popup_open(ui::Id::from_value(popup));
}

void request_focus_of(ui::Context& ctx, std::uint64_t widget) {
    ctx.focus().request(ui::Id::from_value(widget));
}

std::optional<std::size_t> first_open_title(const ui::Context& ctx, const MenuNavState& s) {
    for (std::size_t i = 0; i < s.titles.size(); ++i) {
        if (nav_popup_open(ctx, s.titles[i].popup_id)) {
            return i;
        }
    }
    return std::nullopt;
}

bool nav_is_title(const MenuNavState& s, std::uint64_t id) {
    return std::ranges::any_of(s.titles, [id](const auto& t) { return t.title_id == id; });
}

bool nav_is_entry(const MenuNavState& s, std::uint64_t id) {
    return std::ranges::any_of(s.entries, [id](const auto& e) { return e.entry_id == id; });
}

bool is_title_popup(const MenuNavState& s, std::uint64_t popup) {
    return std::ranges::any_of(s.titles, [popup](const auto& t) { return t.popup_id == popup; });
}

std::uint64_t current_focus(const ui::Context& ctx, const MenuNavState& s) {
    return focused_widget_id(ctx).value_or(s.last_focus);
}

// Navigation starts: the focus of the moment is kept to be given back.
void start_navigation(const ui::Context& ctx, MenuNavState& s) {
    if (s.active) {
        return;
    }
    s.active = true;
    const std::uint64_t f = current_focus(ctx, s);
    s.saved_focus = (nav_is_title(s, f) || nav_is_entry(s, f)) ? 0 : f;
}

void close_open_title(ui::Context& ctx, const MenuNavState& s) {
    if (first_open_title(ctx, s)) {
        ctx.memory().close_popup();
    }
}

std::uint64_t nav_wrap_index(std::int64_t i, std::size_t n) {
    const auto count = static_cast<std::int64_t>(n);
    return static_cast<std::uint64_t>(((i % count) + count) % count);
}

const MenuEntryRecord* edge_entry(const MenuNavState& s, std::uint64_t popup, bool last) {
    const MenuEntryRecord* found = nullptr;
    for (const MenuEntryRecord& e : s.entries) {
        if (e.parent_popup == popup && e.enabled) {
            found = &e;
            if (!last) {
                break;
            }
        }
    }
    return found;
}

void open_menu(ui::Context& ctx, MenuNavState& s, std::uint64_t title, bool last) {
    start_navigation(ctx, s);
    if (title >= s.titles.size()) {
        return;
    }
    const MenuTitleRecord& t = s.titles[title];
    ctx.memory().open_popup(ui::Id::from_value(t.popup_id));
    request_focus_of(ctx, t.title_id);
    s.pending = PendingMenuFocus{last ? 1u : 0u, t.popup_id, 2};
}

void move_entry(ui::Context& ctx, MenuNavState& s, const menu_nav::MoveEntry& c) {
    s.active = true;
    std::vector<const MenuEntryRecord*> candidates;
    for (const MenuEntryRecord& e : s.entries) {
        if (e.parent_popup == c.parent_popup && (e.enabled || e.entry_id == c.entry)) {
            candidates.push_back(&e);
        }
    }
    const auto it = std::ranges::find_if(
        candidates, [&](const MenuEntryRecord* e) { return e->entry_id == c.entry; });
    if (it == candidates.end()) {
        return;
    }
    auto index = static_cast<std::int64_t>(it - candidates.begin());
    for (std::size_t step = 0; step < candidates.size(); ++step) {
        index = static_cast<std::int64_t>(nav_wrap_index(index + c.delta, candidates.size()));
        if (candidates[static_cast<std::size_t>(index)]->enabled) {
            break;
        }
    }
    request_focus_of(ctx, candidates[static_cast<std::size_t>(index)]->entry_id);
}

void deactivate(ui::Context& ctx, MenuNavState& s) {
    close_open_title(ctx, s);
    s.active = false;
    s.pending = PendingMenuFocus{};
    if (s.saved_focus != 0) {
        request_focus_of(ctx, s.saved_focus);
        s.saved_focus = 0;
        return;
    }
    const std::uint64_t f = current_focus(ctx, s);
    if (nav_is_title(s, f) || nav_is_entry(s, f)) {
        ctx.focus().clear();
    }
}

// ---- the key step

struct AltTap {
    bool held = false;
    bool pending = false;
    bool tapped = false;
};

bool spoils_tap(const ui::Event& e) {
    using K = ui::Event::Kind;
    switch (e.kind) {
    case K::Key:
        return e.pressed && !ui::is_modifier_key(e.key);
    case K::Copy:
    case K::Cut:
    case K::Paste:
    case K::Text:
    case K::PointerButton:
    case K::MouseWheel:
        return true;
    default:
        return false;
    }
}

AltTap scan_alt_tap(const std::vector<ui::Event>& events, const MenuNavState& s) {
    AltTap tap{s.alt_held, s.alt_tap_pending, false};
    for (const ui::Event& e : events) {
        if (e.kind == ui::Event::Kind::ModifiersChanged) {
            const ui::Modifiers m = e.modifiers;
            const bool others = m.ctrl || m.shift || m.mac_cmd;
            if (m.alt) {
                if (others) {
                    tap.pending = false;
                } else if (!tap.held) {
                    tap.pending = !m.command;
                } else if (m.command) {
                    tap.pending = false;
                }
                tap.held = true;
            } else {
                if (tap.held && tap.pending && !others) {
                    tap.tapped = tap.tapped || !m.command;
                }
                tap.pending = false;
                tap.held = false;
            }
        } else if (e.kind == ui::Event::Kind::WindowFocused) {
            tap.held = false;
            tap.pending = false;
        } else if (spoils_tap(e)) {
            tap.pending = false;
        }
    }
    return tap;
}

struct CountedKey {
    ui::Key key = ui::Key::Escape;
    ui::Modifiers modifiers{};
};

std::optional<CountedKey> counted_key(const ui::InputState& in, const ui::Event& e, bool blocked) {
    if (e.kind == ui::Event::Kind::Key && e.pressed) {
        return CountedKey{e.key, e.modifiers};
    }
    if (!blocked && e.kind == ui::Event::Kind::Text) {
        const std::uint8_t code = annotate::text_event_letter_key(in, e);
        if (code != annotate::no_letter_key) {
            return CountedKey{static_cast<ui::Key>(code), in.modifiers};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> title_with_key(const MenuNavState& s, ui::Key key) {
    for (std::size_t i = 0; i < s.titles.size(); ++i) {
        if (s.titles[i].access_key == static_cast<std::uint8_t>(key)) {
            return i;
        }
    }
    return std::nullopt;
}

struct KeyContext {
    const MenuNavState& s;
    const MenuEntryRecord* entry = nullptr;  // focused entry
    std::optional<std::size_t> title{};      // focused title
    std::optional<std::size_t> open_title{}; // first title whose drop-down is open
};

// The table of live navigation keys without modifiers. Sets `consume` for
// commands that use their key up.
std::optional<MenuNavCommand> map_key(const KeyContext& k, ui::Key key, bool& consume) {
    using namespace menu_nav;
    consume = true;
    const MenuEntryRecord* e = k.entry;
    const auto popup_of = [&](std::size_t i) { return k.s.titles[i].popup_id; };
    const bool in_title_menu = e != nullptr && is_title_popup(k.s, e->parent_popup);
    switch (key) {
    case ui::Key::Enter:
    case ui::Key::Space:
        if (e != nullptr) {
            if (e->submenu_popup != 0) {
                return OpenSubmenu{e->entry_id, e->parent_popup, e->submenu_popup, e->enabled};
            }
            return std::nullopt;
        }
        if (k.title) {
            return OpenMenu{*k.title, false};
        }
        return std::nullopt;
    case ui::Key::ArrowDown:
    case ui::Key::ArrowUp: {
        const bool up = key == ui::Key::ArrowUp;
        if (e != nullptr) {
            return MoveEntry{up ? -1 : 1, e->entry_id, e->parent_popup, e->enabled};
        }
        if (k.open_title) {
            return FocusEdgeEntry{popup_of(*k.open_title), up};
        }
        if (k.title) {
            return OpenMenu{*k.title, up};
        }
        return std::nullopt;
    }
    case ui::Key::ArrowRight:
        if (e != nullptr && e->submenu_popup != 0) {
            return OpenSubmenu{e->entry_id, e->parent_popup, e->submenu_popup, e->enabled};
        }
        return MoveMenu{1};
    case ui::Key::ArrowLeft:
        if (e == nullptr || in_title_menu) {
            return MoveMenu{-1};
        }
        return CloseSubmenu{e->parent_popup};
    case ui::Key::Escape:
        if (e == nullptr || in_title_menu) {
            return Deactivate{};
        }
        return CloseSubmenu{e->parent_popup};
    case ui::Key::Home:
    case ui::Key::End:
        if (e != nullptr) {
            return FocusEdgeEntry{e->parent_popup, key == ui::Key::End};
        }
        return std::nullopt;
    default:
        break;
    }
    if (!k.s.active) {
        return std::nullopt;
    }
    const bool none_open = !k.open_title.has_value();
    if (const auto t = title_with_key(k.s, key)) {
        if (none_open) {
            return OpenMenu{*t, false};
        }
        return Swallow{};
    }
    if (none_open && ui::is_letter_key(key)) {
        consume = false;
        return DeactivateKeepKey{};
    }
    return Swallow{};
}

bool exactly_alt(ui::Modifiers m) {
    return m.alt && !m.ctrl && !m.shift && !m.command;
}

// The commands of this frame's keys, and the
// indexes of the events they used up.
std::vector<MenuNavCommand> scan_keys(
    const ui::Context& ctx, const MenuNavState& s, bool tapped, std::set<std::size_t>& consumed) {
    std::vector<MenuNavCommand> commands;
    const bool any_open = first_open_title(ctx, s).has_value();
    if (tapped && !s.blocked) {
        commands.emplace_back(
            s.active || any_open ? MenuNavCommand{menu_nav::Deactivate{}}
                                 : MenuNavCommand{menu_nav::Activate{}});
    }
    const ui::InputState& in = ctx.input();
    KeyContext k{s, nullptr, std::nullopt, std::nullopt};
    for (const MenuEntryRecord& e : s.entries) {
        if (e.entry_id == s.last_focus) {
            k.entry = &e;
            break;
        }
    }
    for (std::size_t i = 0; i < s.titles.size(); ++i) {
        if (s.titles[i].title_id == s.last_focus) {
            k.title = i;
            break;
        }
    }
    k.open_title = first_open_title(ctx, s);
    for (std::size_t i = 0; i < in.events.size(); ++i) {
        const auto key = counted_key(in, in.events[i], s.blocked);
        if (!key || ui::is_modifier_key(key->key)) {
            continue;
        }
        const ui::Modifiers m = key->modifiers;
        if (key->key == ui::Key::F10 && m.is_none()) {
            commands.emplace_back(
                s.active || any_open ? MenuNavCommand{menu_nav::Deactivate{}}
                                     : MenuNavCommand{menu_nav::Activate{}});
            consumed.insert(i);
            continue;
        }
        if (exactly_alt(m) && !s.blocked && !m.mac_cmd) {
            if (const auto t = title_with_key(s, key->key)) {
                commands.emplace_back(menu_nav::OpenMenu{*t, false});
                consumed.insert(i);
                continue;
            }
        }
        if (!s.active && !any_open) {
            continue;
        }
        if (m.any()) {
            if (exactly_alt(m) && !m.mac_cmd && s.active) {
                commands.emplace_back(menu_nav::Swallow{});
                consumed.insert(i);
            }
            continue;
        }
        bool consume = true;
        auto command = map_key(k, key->key, consume);
        if (!command) {
            continue;
        }
        if (std::holds_alternative<menu_nav::Swallow>(*command) && !s.active) {
            continue;
        }
        commands.push_back(*command);
        if (consume) {
            consumed.insert(i);
        }
    }
    return commands;
}

} // namespace

MenuNavState menu_nav_state(const ui::Context& ctx) {
    const auto* s = ctx.memory().get_temp<MenuNavState>(menu_nav_state_id);
    return s != nullptr ? *s : MenuNavState{};
}

MenuNavState& menu_nav_state_mut(ui::Context& ctx) {
    return ctx.memory().get_temp_or_default<MenuNavState>(menu_nav_state_id);
}

std::optional<MenuNavState> take_menu_nav_state(ui::Context& ctx) {
    auto taken = ctx.memory().take_temp<MenuNavState>(menu_nav_state_id);
    ctx.memory().insert_temp(menu_nav_state_id, MenuNavState{});
    return taken;
}

void store_menu_nav_state(ui::Context& ctx, MenuNavState state) {
    ctx.memory().insert_temp(menu_nav_state_id, std::move(state));
}

bool any_menu_open(const ui::Context& ctx) {
    return ui::any_menu_open(ctx);
}

std::optional<std::uint64_t> focused_widget_id(const ui::Context& ctx) {
    const auto f = ctx.focus().focused();
    if (!f || f->is_null()) {
        return std::nullopt;
    }
    return f->value();
}

void handle_menu_keys(ui::Context& ctx, const MenuKeyGate& gate) {
    if (gate.suspended) {
        return;
    }
    const bool blocked = ctx.focus().text_edit_has_focus() || gate.page_text_editing;
    menu_nav_state_mut(ctx).blocked = blocked;
    MenuNavState copy = menu_nav_state(ctx);
    if (copy.titles.empty()) {
        return;
    }
    const AltTap tap = scan_alt_tap(ctx.input().events, copy);
    copy.alt_held = tap.held;
    copy.alt_tap_pending = tap.pending;
    std::set<std::size_t> consumed;
    const std::vector<MenuNavCommand> commands = scan_keys(ctx, copy, tap.tapped, consumed);
    if (!consumed.empty()) {
        auto& events = ctx.input_mut().events;
        std::vector<ui::Event> kept;
        kept.reserve(events.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (!consumed.contains(i)) {
                kept.push_back(std::move(events[i]));
            }
        }
        events = std::move(kept);
    }
    for (const MenuNavCommand& command : commands) {
        apply_menu_nav_command(ctx, copy, command);
    }
    store_menu_nav_state(ctx, std::move(copy));
}

void apply_menu_nav_command(ui::Context& ctx, MenuNavState& s, const MenuNavCommand& command) {
    using namespace menu_nav;
    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, Activate>) {
                start_navigation(ctx, s);
                close_open_title(ctx, s);
                if (!s.titles.empty()) {
                    request_focus_of(ctx, s.titles.front().title_id);
                }
            } else if constexpr (std::is_same_v<T, OpenMenu>) {
                open_menu(ctx, s, c.title, c.focus_last);
            } else if constexpr (std::is_same_v<T, MoveMenu>) {
                start_navigation(ctx, s);
                const std::size_t n = s.titles.size();
                if (n == 0) {
                    return;
                }
                if (const auto j = first_open_title(ctx, s)) {
                    open_menu(
                        ctx, s, nav_wrap_index(static_cast<std::int64_t>(*j) + c.delta, n), false);
                    return;
                }
                std::int64_t k = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    if (s.titles[i].title_id == s.last_focus) {
                        k = static_cast<std::int64_t>(i);
                    }
                }
                request_focus_of(ctx, s.titles[nav_wrap_index(k + c.delta, n)].title_id);
            } else if constexpr (std::is_same_v<T, MoveEntry>) {
                move_entry(ctx, s, c);
            } else if constexpr (std::is_same_v<T, FocusEdgeEntry>) {
                start_navigation(ctx, s);
                if (const MenuEntryRecord* e = edge_entry(s, c.popup, c.last)) {
                    request_focus_of(ctx, e->entry_id);
                } else {
                    s.pending = PendingMenuFocus{c.last ? 1u : 0u, c.popup, 2};
                }
            } else if constexpr (std::is_same_v<T, OpenSubmenu>) {
                if (c.submenu_popup == 0) {
                    return;
                }
                s.active = true;
                ui::set_open_submenu(
                    ctx, ui::Id::from_value(c.parent_popup), ui::Id::from_value(c.submenu_popup));
                s.pending = PendingMenuFocus{0, c.submenu_popup, 2};
            } else if constexpr (std::is_same_v<T, CloseSubmenu>) {
                const auto opener = std::ranges::find_if(s.entries, [&](const MenuEntryRecord& e) {
                    return e.submenu_popup == c.parent_popup;
                });
                if (opener == s.entries.end()) {
                    return;
                }
                ui::set_open_submenu(ctx, ui::Id::from_value(opener->parent_popup), std::nullopt);
                request_focus_of(ctx, opener->entry_id);
            } else if constexpr (
                std::is_same_v<T, Deactivate> || std::is_same_v<T, DeactivateKeepKey>) {
                deactivate(ctx, s);
            }
        },
        command);
    ctx.focus().cancel_directional_move();
}

void register_menu_nav_entry(
    ui::Context& ctx, const ui::Ui& ui, const ui::Response& response, std::uint64_t submenu_popup) {
    MenuNavState* s = ctx.memory().get_temp_mut<MenuNavState>(menu_nav_state_id);
    if (s == nullptr || !s->collecting) {
        return;
    }
    const std::uint64_t parent = ui.menu_popup() ? ui.menu_popup()->value() : 0;
    s->entries.push_back(
        MenuEntryRecord{response.id.value(), parent, submenu_popup, response.enabled()});
    if (response.gained_focus()) {
        response.scroll_to_me(std::nullopt);
    }
}

} // namespace quorvane::app::widgets
