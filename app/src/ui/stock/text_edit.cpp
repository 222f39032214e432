#include "app/src/ui/stock/text_edit.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane::app::ui::stock {

namespace {

constexpr std::size_t max_undo = 100;
constexpr double undo_group_seconds = 1.0;
constexpr char32_t bullet = 0x2022;

using core::support::decode_utf8;
using core::support::to_utf8;

bool is_word_char(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
           c == U'_' || (c > 127 && c != 0xA0 && c != 0x202F && !(c >= 0x2000 && c <= 0x206F));
}

std::size_t word_left(const std::u32string& s, std::size_t at) {
    while (at > 0 && !is_word_char(s[at - 1])) {
        --at;
    }
    while (at > 0 && is_word_char(s[at - 1])) {
        --at;
    }
    return at;
}

std::size_t word_right(const std::u32string& s, std::size_t at) {
    while (at < s.size() && !is_word_char(s[at])) {
        ++at;
    }
    while (at < s.size() && is_word_char(s[at])) {
        ++at;
    }
    return at;
}

bool plain(const Modifiers& m) {
    return !m.ctrl && !m.alt && !m.command && !m.mac_cmd;
}
bool command(const Modifiers& m) {
    return (m.ctrl || m.command) && !m.alt;
}

// The editing of one pass, on the text as characters.
struct Editor {
    std::u32string text;
    TextEditState& state;
    bool multiline;
    bool editable;
    std::optional<std::size_t> char_limit;
    double now;
    bool changed = false;
    int last_kind = 0; // 1 typing, 2 deleting: consecutive edits of a kind undo together

    CursorRange& cur() { return state.cursor; }

    void snapshot(int kind) {
        if (kind != last_kind || now - state.last_edit_time > undo_group_seconds ||
            state.undo.empty()) {
            state.undo.emplace_back(to_utf8(text), state.cursor);
            if (state.undo.size() > max_undo) {
                state.undo.erase(state.undo.begin());
            }
        }
        state.redo.clear();
        state.last_edit_time = now;
        last_kind = kind;
    }

    void delete_selection() {
        if (cur().is_empty()) {
            return;
        }
        const std::size_t lo = cur().min();
        text.erase(lo, cur().max() - lo);
        cur() = CursorRange::one(lo);
        changed = true;
    }

    void insert(std::u32string piece) {
        if (!editable) {
            return;
        }
        if (!multiline) {
            for (char32_t& c : piece) {
                if (c == U'\n' || c == U'\r' || c == U'\t') {
                    c = U' ';
                }
            }
        }
        std::erase_if(piece, [this](char32_t c) {
            return (c < 0x20 && !(multiline && c == U'\n')) || c == 0x7F;
        });
        if (piece.empty() && cur().is_empty()) {
            return;
        }
        snapshot(1);
        delete_selection();
        if (char_limit) {
            const std::size_t room = *char_limit > text.size() ? *char_limit - text.size() : 0;
            if (piece.size() > room) {
                piece.resize(room);
            }
        }
        text.insert(cur().primary, piece);
        cur() = CursorRange::one(cur().primary + piece.size());
        changed = changed || !piece.empty();
    }

    void erase(bool forward, bool word) {
        if (!editable) {
            return;
        }
        snapshot(2);
        if (!cur().is_empty()) {
            delete_selection();
            return;
        }
        const std::size_t at = cur().primary;
        std::size_t from = at;
        std::size_t to = at;
        if (forward) {
            to = word ? word_right(text, at) : std::min(at + 1, text.size());
        } else {
            from = word ? word_left(text, at) : (at > 0 ? at - 1 : 0);
        }
        if (from < to) {
            text.erase(from, to - from);
            cur() = CursorRange::one(from);
            changed = true;
        }
    }

    void move_to(std::size_t at, bool extend) {
        at = std::min(at, text.size());
        cur().primary = at;
        if (!extend) {
            cur().secondary = at;
        }
    }

    void undo() {
        if (!editable || state.undo.empty()) {
            return;
        }
        state.redo.emplace_back(to_utf8(text), state.cursor);
        auto [t, c] = std::move(state.undo.back());
        state.undo.pop_back();
        text = decode_utf8(t);
        state.cursor = c;
        changed = true;
        last_kind = 0;
    }

    void redo() {
        if (!editable || state.redo.empty()) {
            return;
        }
        state.undo.emplace_back(to_utf8(text), state.cursor);
        auto [t, c] = std::move(state.redo.back());
        state.redo.pop_back();
        text = decode_utf8(t);
        state.cursor = c;
        changed = true;
        last_kind = 0;
    }

    [[nodiscard]] std::string selected_text() const {
        const std::size_t lo = state.cursor.min();
        return to_utf8(text.substr(lo, state.cursor.max() - lo));
    }
};

// Character index <-> byte index of the displayed galley.
struct DisplayMap {
    bool password = false;
    const std::u32string* text = nullptr;

    [[nodiscard]] std::size_t byte_of(std::size_t chr) const {
        if (password) {
            return chr * 3; // "•" is three bytes
        }
        std::size_t b = 0;
        for (std::size_t i = 0; i < chr && i < text->size(); ++i) {
            const char32_t c = (*text)[i];
            b += c < 0x80 ? 1 : (c < 0x800 ? 2 : (c < 0x10000 ? 3 : 4));
        }
        return b;
    }
    [[nodiscard]] std::size_t char_of(std::size_t byte) const {
        if (password) {
            return byte / 3;
        }
        std::size_t b = 0;
        std::size_t i = 0;
        while (i < text->size() && b < byte) {
            const char32_t c = (*text)[i];
            b += c < 0x80 ? 1 : (c < 0x800 ? 2 : (c < 0x10000 ? 3 : 4));
            ++i;
        }
        return i;
    }
};

Id state_key(Id id) {
    return id.with("text-edit");
}

} // namespace

std::size_t char_count(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n) {
        (void)next_code_point(text, pos);
    }
    return n;
}

std::size_t byte_of_char(std::string_view text, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index && pos < text.size(); ++i) {
        (void)next_code_point(text, pos);
    }
    return pos;
}

std::optional<TextEditState> load_text_edit_state(const Context& ctx, Id id) {
    const auto* s = ctx.memory().get_temp<TextEditState>(state_key(id));
    if (s == nullptr) {
        return std::nullopt;
    }
    return *s;
}

void store_text_edit_state(Context& ctx, Id id, TextEditState state) {
    ctx.memory().put_widget_state(
        state_key(id), std::move(state), ctx.cumulative_pass_nr(), keep_while_shown);
}

TextEditOutput text_edit(Ui& ui, std::string& text, const TextEditOptions& options) {
    Context& ctx = ui.ctx();
    const Style& style = ui.style();
    const Visuals& visuals = style.visuals;
    const Id id = options.id.value_or(ui.next_auto_id());
    const FontId font = options.font.value_or(style.text_styles.body);
    const Color32 text_color = options.text_color.value_or(visuals.text());
    const float row_height = ctx.font_metrics(font).row_height;
    const Margin margin = options.margin;

    float inner_width = options.desired_width.value_or(style.spacing.text_edit_width);
    const float avail = ui.available_width() - margin.left - margin.right;
    if (std::isfinite(avail) && avail > 0.0f) {
        inner_width = std::min(inner_width, avail);
    }
    inner_width = std::max(inner_width, 1.0f);

    TextEditState state = load_text_edit_state(ctx, id).value_or(TextEditState{});
    std::u32string chars = decode_utf8(text);
    state.cursor.primary = std::min(state.cursor.primary, chars.size());
    state.cursor.secondary = std::min(state.cursor.secondary, chars.size());

    const auto make_galley = [&](const std::u32string& content) {
        std::string shown = options.password ? std::string() : to_utf8(content);
        if (options.password) {
            for (std::size_t i = 0; i < content.size(); ++i) {
                append_utf8(shown, bullet);
            }
        }
        LayoutJob job = LayoutJob::simple(
            std::move(shown),
            font,
            text_color,
            options.multiline ? inner_width : std::numeric_limits<float>::infinity());
        return ctx.layout(std::move(job));
    };

    // Lay out with the text as it stands to place the field; events below may
    // change the text, which is laid out again for drawing.
    auto galley = make_galley(chars);
    float inner_height =
        options.multiline
            ? std::max(static_cast<float>(options.desired_rows) * row_height, galley->size().y)
            : row_height;
    Vec2 size{inner_width + margin.left + margin.right, inner_height + margin.top + margin.bottom};
    if (options.min_size) {
        size = max(size, *options.min_size);
    }
    const auto [alloc_id, rect] = ui.allocate_space(size);
    (void)alloc_id;
    Response r = ui.interact(rect, id, Sense::drag());
    ctx.focus().mark_text_edit(id);
    Rect text_rect = shrink_by(rect, margin);
    if (!options.multiline) {
        const float y = text_rect.center().y - row_height * 0.5f;
        text_rect = Rect::from_min_size({text_rect.min.x, y}, {text_rect.width(), row_height});
    }
    if (r.hovered()) {
        ctx.set_cursor_icon(CursorIcon::Text);
    }

    DisplayMap map{options.password, &chars};
    const auto char_at = [&](Vec2 screen_pos) {
        const Vec2 local =
            screen_pos - text_rect.min + Vec2{options.multiline ? 0.0f : state.scroll_x, 0.0f};
        return map.char_of(galley->cursor_at(local));
    };

    Editor ed{
        std::move(chars),
        state,
        options.multiline,
        options.interactive && ui.is_enabled(),
        options.char_limit,
        ctx.input().time};
    map.text = &ed.text;
    TextEditOutput out;
    out.id = id;

    // The pointer.
    if (r.pressed()) {
        if (const auto pos = r.interact_pointer_pos()) {
            const std::size_t at = char_at(*pos);
            const std::uint16_t clicks = ctx.input().pointer.click_count;
            if (clicks >= 3) {
                state.cursor = CursorRange::select(0, ed.text.size());
            } else if (clicks == 2) {
                state.cursor = CursorRange::select(
                    word_left(ed.text, std::min(at + 1, ed.text.size())), word_right(ed.text, at));
            } else {
                ed.move_to(at, ctx.input().modifiers.shift);
            }
        }
        state.last_activity_time = ctx.input().time;
    } else if (r.dragged()) {
        if (const auto pos = ctx.input().pointer.latest_pos) {
            ed.move_to(char_at(*pos), true);
        }
    }

    // The keyboard, while focused.
    const bool focused = ctx.focus().has(id);
    if (focused) {
        auto& events = ctx.input_mut().events;
        std::vector<Event> kept;
        kept.reserve(events.size());
        for (Event& e : events) {
            bool used = true;
            switch (e.kind) {
            case Event::Kind::Text:
                ed.insert(decode_utf8(e.text));
                break;
            case Event::Kind::Paste:
                ed.insert(decode_utf8(e.text));
                break;
            case Event::Kind::ImeCommit:
                state.preedit.clear();
                ed.insert(decode_utf8(e.text));
                break;
            case Event::Kind::ImePreedit:
                state.preedit = e.text;
                break;
            case Event::Kind::Copy:
                if (!options.password && !state.cursor.is_empty()) {
                    ctx.copy_text(ed.selected_text());
                }
                break;
            case Event::Kind::Cut:
                if (!options.password && !state.cursor.is_empty() && ed.editable) {
                    ctx.copy_text(ed.selected_text());
                    ed.snapshot(2);
                    ed.delete_selection();
                }
                break;
            case Event::Kind::Key: {
                if (!e.pressed) {
                    used = false;
                    break;
                }
                const Modifiers& m = e.modifiers;
                const bool extend = m.shift;
                const std::size_t at = state.cursor.primary;
                switch (e.key) {
                case Key::Enter:
                    if (!options.multiline) {
                        if (plain(m)) {
                            ctx.focus().surrender(id);
                            out.submitted = true;
                        } else {
                            used = false;
                        }
                    } else {
                        const KeyboardShortcut chord = options.newline_key.value_or(
                            KeyboardShortcut{Modifiers::with_shift(), Key::Enter});
                        if (m.matches_exact(chord.modifiers)) {
                            ed.insert(U"\n");
                        } else {
                            used = false;
                        }
                    }
                    break;
                case Key::Backspace:
                    ed.erase(false, command(m));
                    break;
                case Key::Delete:
                    if (m.shift && !command(m)) {
                        // Shift+Delete is the system's cut; the Cut event does the work.
                        used = false;
                    } else {
                        ed.erase(true, command(m));
                    }
                    break;
                case Key::ArrowLeft:
                    if (!extend && !state.cursor.is_empty() && !command(m)) {
                        ed.move_to(state.cursor.min(), false);
                    } else {
                        ed.move_to(
                            command(m) ? word_left(ed.text, at) : (at > 0 ? at - 1 : 0), extend);
                    }
                    break;
                case Key::ArrowRight:
                    if (!extend && !state.cursor.is_empty() && !command(m)) {
                        ed.move_to(state.cursor.max(), false);
                    } else {
                        ed.move_to(command(m) ? word_right(ed.text, at) : at + 1, extend);
                    }
                    break;
                case Key::ArrowUp:
                case Key::ArrowDown:
                    if (!options.multiline) {
                        used = false;
                        break;
                    } else {
                        const Rect c = galley->cursor_rect(map.byte_of(at));
                        const float y = e.key == Key::ArrowUp ? c.min.y - 1.0f : c.max.y + 1.0f;
                        if (y < 0.0f) {
                            ed.move_to(0, extend);
                        } else if (y >= galley->size().y) {
                            ed.move_to(ed.text.size(), extend);
                        } else {
                            ed.move_to(map.char_of(galley->cursor_at({c.min.x, y})), extend);
                        }
                    }
                    break;
                case Key::Home:
                    if (command(m) || !options.multiline) {
                        ed.move_to(0, extend);
                    } else {
                        const auto& row = galley->rows[galley->row_of(map.byte_of(at))];
                        ed.move_to(map.char_of(row.byte_begin), extend);
                    }
                    break;
                case Key::End:
                    if (command(m) || !options.multiline) {
                        ed.move_to(ed.text.size(), extend);
                    } else {
                        const auto& row = galley->rows[galley->row_of(map.byte_of(at))];
                        ed.move_to(map.char_of(row.byte_end), extend);
                    }
                    break;
                case Key::A:
                    if (command(m)) {
                        state.cursor = CursorRange::select(0, ed.text.size());
                    } else {
                        used = false;
                    }
                    break;
                case Key::Z:
                    if (command(m) && m.shift) {
                        ed.redo();
                    } else if (command(m)) {
                        ed.undo();
                    } else {
                        used = false;
                    }
                    break;
                case Key::Y:
                    if (command(m)) {
                        ed.redo();
                    } else {
                        used = false;
                    }
                    break;
                case Key::C:
                case Key::X:
                case Key::V:
                    // The matching Copy, Cut and Paste events do the work.
                    used = command(m);
                    break;
                case Key::Escape:
                    ctx.focus().surrender(id);
                    used = false;
                    break;
                default:
                    used = false;
                    break;
                }
                break;
            }
            default:
                used = false;
                break;
            }
            if (used) {
                state.last_activity_time = ctx.input().time;
            } else {
                kept.push_back(std::move(e));
            }
        }
        events = std::move(kept);
    }

    if (ed.changed) {
        text = to_utf8(ed.text);
        r.mark_changed();
        out.text_changed = true;
        galley = make_galley(ed.text);
    }
    state.cursor.primary = std::min(state.cursor.primary, ed.text.size());
    state.cursor.secondary = std::min(state.cursor.secondary, ed.text.size());
    const bool has_focus = ctx.focus().has(id);

    // Keep the cursor in view.
    const Rect cursor_local = galley->cursor_rect(map.byte_of(state.cursor.primary));
    if (!options.multiline) {
        const float w = text_rect.width();
        if (cursor_local.min.x - state.scroll_x > w) {
            state.scroll_x = cursor_local.min.x - w;
        }
        if (cursor_local.min.x < state.scroll_x) {
            state.scroll_x = cursor_local.min.x;
        }
        state.scroll_x =
            std::clamp(state.scroll_x, 0.0f, std::max(galley->size().x + 1.0f - w, 0.0f));
    } else if (has_focus && (ed.changed || r.pressed())) {
        ui.scroll_to_rect(cursor_local.translate(text_rect.min).expand(2.0f));
    }
    const Vec2 galley_pos = text_rect.min - Vec2{options.multiline ? 0.0f : state.scroll_x, 0.0f};

    // Painting.
    Painter& p = ui.painter();
    if (options.frame) {
        Stroke stroke = visuals.widgets.noninteractive.bg_stroke;
        if (has_focus) {
            stroke = visuals.selection_stroke;
        } else if (r.hovered()) {
            stroke = visuals.widgets.hovered.bg_stroke;
        }
        p.rect(rect, visuals.widgets.inactive.corner_radius, visuals.text_edit_bg_color, stroke);
    }
    Painter text_painter =
        (options.multiline || !options.clip_text) ? p : p.with_clip_rect(text_rect.expand(1.0f));
    if (!state.cursor.is_empty() && (has_focus || !options.interactive)) {
        const std::size_t lo = map.byte_of(state.cursor.min());
        const std::size_t hi = map.byte_of(state.cursor.max());
        for (const GalleyRow& row : galley->rows) {
            if (hi < row.byte_begin || lo > row.byte_end) {
                continue;
            }
            const float x0 = galley->cursor_rect(std::max(lo, row.byte_begin)).min.x;
            float x1 = galley->cursor_rect(std::min(hi, row.byte_end)).min.x;
            if (hi > row.byte_end && row.ends_with_newline) {
                x1 += 4.0f; // the line break itself is selected
            }
            text_painter.rect_filled(
                Rect{{x0, row.rect.min.y}, {x1, row.rect.max.y}}.translate(galley_pos),
                {},
                visuals.selection_bg);
        }
    }
    if (ed.text.empty() && !options.hint.empty()) {
        auto hint = ctx.layout(LayoutJob::simple(
            std::string(options.hint),
            font,
            visuals.weak_text_color,
            options.multiline ? inner_width : std::numeric_limits<float>::infinity()));
        text_painter.galley(text_rect.min, hint, visuals.weak_text_color);
    }
    text_painter.galley(galley_pos, galley, text_color);
    if (has_focus && ed.editable) {
        const TextCursorStyle& cs = visuals.text_cursor;
        const double since = ctx.input().time - state.last_activity_time;
        bool visible = true;
        if (cs.blink && cs.on_duration > 0.0f && cs.off_duration > 0.0f) {
            const double period = cs.on_duration + cs.off_duration;
            const double phase = std::fmod(std::max(since, 0.0), period);
            visible = phase < cs.on_duration;
            ctx.request_repaint_after_secs(visible ? cs.on_duration - phase : period - phase);
        }
        const Rect c = cursor_local.translate(galley_pos);
        if (visible) {
            text_painter.line_segment({c.min.x, c.min.y}, {c.min.x, c.max.y}, cs.stroke);
        }
        ctx.set_ime_output({rect, c});
    }

    if (A11yNode* node = ctx.accessibility_node(id)) {
        node->role = options.password
                         ? Role::PasswordInput
                         : (options.multiline ? Role::MultilineTextInput : Role::TextInput);
        if (!options.password) {
            node->value = text;
        }
        node->placeholder = std::string(options.hint);
    }

    store_text_edit_state(ctx, id, state);
    out.response = r;
    out.cursor = state.cursor;
    out.galley = galley;
    out.text_rect = text_rect;
    return out;
}

} // namespace quorvane::app::ui::stock
