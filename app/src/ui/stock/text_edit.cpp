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

namespace {

// What the steps of one pass of a text field share.
struct FieldPass {
    Ui& ui;
    Context& ctx;
    const TextEditOptions& options;
    Id id;
    FontId font;
    Color32 text_color;
    float row_height = 0.0f;
    float inner_width = 0.0f;
    TextEditState state{};
    std::shared_ptr<const Galley> galley{};
    Rect rect{};      // the whole field
    Rect text_rect{}; // inside the margin; one row high for a single line

    // The text as shown (bullets for a password), wrapped at the inner width
    // when the field has several lines.
    [[nodiscard]] std::shared_ptr<const Galley> lay_out(const std::u32string& content) const {
        std::string shown = options.password ? std::string() : to_utf8(content);
        if (options.password) {
            for (std::size_t i = 0; i < content.size(); ++i) {
                append_utf8(shown, bullet);
            }
        }
        return ctx.layout(LayoutJob::simple(
            std::move(shown),
            font,
            text_color,
            options.multiline ? inner_width : std::numeric_limits<float>::infinity()));
    }
};

// The width of the text inside the margin: the wanted width, no wider than
// the room left, at least one point.
float inner_width_of(Ui& ui, const TextEditOptions& options) {
    const Margin margin = options.margin;
    float inner_width = options.desired_width.value_or(ui.style().spacing.text_edit_width);
    const float avail = ui.available_width() - margin.left - margin.right;
    if (std::isfinite(avail) && avail > 0.0f) {
        inner_width = std::min(inner_width, avail);
    }
    return std::max(inner_width, 1.0f);
}

// Allocates the field from the text as it stands and interacts with it.
Response place_field(FieldPass& pass) {
    const TextEditOptions& options = pass.options;
    const Margin margin = options.margin;
    const float inner_height =
        options.multiline
            ? std::max(
                  static_cast<float>(options.desired_rows) * pass.row_height, pass.galley->size().y)
            : pass.row_height;
    Vec2 size{
        pass.inner_width + margin.left + margin.right, inner_height + margin.top + margin.bottom};
    if (options.min_size) {
        size = max(size, *options.min_size);
    }
    const auto [alloc_id, rect] = pass.ui.allocate_space(size);
    (void)alloc_id;
    pass.rect = rect;
    Response r = pass.ui.interact(rect, pass.id, Sense::drag());
    pass.ctx.focus().mark_text_edit(pass.id);
    pass.text_rect = shrink_by(rect, margin);
    if (!options.multiline) {
        const float y = pass.text_rect.center().y - pass.row_height * 0.5f;
        pass.text_rect = Rect::from_min_size(
            {pass.text_rect.min.x, y}, {pass.text_rect.width(), pass.row_height});
    }
    if (r.hovered()) {
        pass.ctx.set_cursor_icon(CursorIcon::Text);
    }
    return r;
}

// The character under a point of the screen.
std::size_t char_at(const FieldPass& pass, const DisplayMap& map, Vec2 screen_pos) {
    const Vec2 local = screen_pos - pass.text_rect.min +
                       Vec2{pass.options.multiline ? 0.0f : pass.state.scroll_x, 0.0f};
    return map.char_of(pass.galley->cursor_at(local));
}

// A press places the cursor (with Shift, extends the selection), a double
// press selects a word, a triple press everything; a drag extends.
void handle_pointer(FieldPass& pass, const Response& r, Editor& ed, const DisplayMap& map) {
    const InputState& input = pass.ctx.input();
    if (r.pressed()) {
        if (const auto pos = r.interact_pointer_pos()) {
            const std::size_t at = char_at(pass, map, *pos);
            const std::uint16_t clicks = input.pointer.click_count;
            if (clicks >= 3) {
                pass.state.cursor = CursorRange::select(0, ed.text.size());
            } else if (clicks == 2) {
                pass.state.cursor = CursorRange::select(
                    word_left(ed.text, std::min(at + 1, ed.text.size())), word_right(ed.text, at));
            } else {
                ed.move_to(at, input.modifiers.shift);
            }
        }
        pass.state.last_activity_time = input.time;
    } else if (r.dragged()) {
        if (const auto pos = input.pointer.latest_pos) {
            ed.move_to(char_at(pass, map, *pos), true);
        }
    }
}

// Enter: submits a single line; in several lines, the new-line chord breaks
// the line. Whether the key was used.
bool press_enter(FieldPass& pass, Editor& ed, const Modifiers& m, TextEditOutput& out) {
    if (!pass.options.multiline) {
        if (!plain(m)) {
            return false;
        }
        pass.ctx.focus().surrender(pass.id);
        out.submitted = true;
        return true;
    }
    const KeyboardShortcut chord =
        pass.options.newline_key.value_or(KeyboardShortcut{Modifiers::with_shift(), Key::Enter});
    if (!m.matches_exact(chord.modifiers)) {
        return false;
    }
    ed.insert(U"\n");
    return true;
}

// Up and down: the row above or below at the same x, or the ends of the text
// past the first and last rows. Only fields of several lines use them.
bool press_vertical_arrow(
    FieldPass& pass, Editor& ed, const DisplayMap& map, Key key, bool extend) {
    if (!pass.options.multiline) {
        return false;
    }
    const Rect c = pass.galley->cursor_rect(map.byte_of(pass.state.cursor.primary));
    const float y = key == Key::ArrowUp ? c.min.y - 1.0f : c.max.y + 1.0f;
    if (y < 0.0f) {
        ed.move_to(0, extend);
    } else if (y >= pass.galley->size().y) {
        ed.move_to(ed.text.size(), extend);
    } else {
        ed.move_to(map.char_of(pass.galley->cursor_at({c.min.x, y})), extend);
    }
    return true;
}

// Home and End: the ends of the row, or of the text with the command key or
// in a single line.
void press_home_or_end(
    FieldPass& pass, Editor& ed, const DisplayMap& map, Key key, bool whole, bool extend) {
    const bool home = key == Key::Home;
    if (whole || !pass.options.multiline) {
        ed.move_to(home ? 0 : ed.text.size(), extend);
        return;
    }
    const auto& row =
        pass.galley->rows[pass.galley->row_of(map.byte_of(pass.state.cursor.primary))];
    ed.move_to(map.char_of(home ? row.byte_begin : row.byte_end), extend);
}

// One pressed key. Whether the field used it (unused keys stay for others).
bool press_key(
    FieldPass& pass, Editor& ed, const DisplayMap& map, const Event& e, TextEditOutput& out) {
    const Modifiers& m = e.modifiers;
    const bool extend = m.shift;
    const std::size_t at = pass.state.cursor.primary;
    const CursorRange& cursor = pass.state.cursor;
    switch (e.key) {
    case Key::Enter:
        return press_enter(pass, ed, m, out);
    case Key::Backspace:
        ed.erase(false, command(m));
        return true;
    case Key::Delete:
        if (m.shift && !command(m)) {
            return false; // Shift+Delete is the system's cut; the Cut event does the work.
        }
        ed.erase(true, command(m));
        return true;
    case Key::ArrowLeft:
        if (!extend && !cursor.is_empty() && !command(m)) {
            ed.move_to(cursor.min(), false);
        } else {
            ed.move_to(command(m) ? word_left(ed.text, at) : (at > 0 ? at - 1 : 0), extend);
        }
        return true;
    case Key::ArrowRight:
        if (!extend && !cursor.is_empty() && !command(m)) {
            ed.move_to(cursor.max(), false);
        } else {
            ed.move_to(command(m) ? word_right(ed.text, at) : at + 1, extend);
        }
        return true;
    case Key::ArrowUp:
    case Key::ArrowDown:
        return press_vertical_arrow(pass, ed, map, e.key, extend);
    case Key::Home:
    case Key::End:
        press_home_or_end(pass, ed, map, e.key, command(m), extend);
        return true;
    case Key::A:
        if (!command(m)) {
            return false;
        }
        pass.state.cursor = CursorRange::select(0, ed.text.size());
        return true;
    case Key::Z:
        if (!command(m)) {
            return false;
        }
        if (m.shift) {
            ed.redo();
        } else {
            ed.undo();
        }
        return true;
    case Key::Y:
        if (!command(m)) {
            return false;
        }
        ed.redo();
        return true;
    case Key::C:
    case Key::X:
    case Key::V:
        // The matching Copy, Cut and Paste events do the work.
        return command(m);
    case Key::Escape:
        pass.ctx.focus().surrender(pass.id);
        return false;
    default:
        return false;
    }
}

// One input event while the field has the focus. Whether it was used.
bool handle_event(
    FieldPass& pass, Editor& ed, const DisplayMap& map, const Event& e, TextEditOutput& out) {
    const bool may_copy = !pass.options.password && !pass.state.cursor.is_empty();
    switch (e.kind) {
    case Event::Kind::Text:
    case Event::Kind::Paste:
        ed.insert(decode_utf8(e.text));
        return true;
    case Event::Kind::ImeCommit:
        pass.state.preedit.clear();
        ed.insert(decode_utf8(e.text));
        return true;
    case Event::Kind::ImePreedit:
        pass.state.preedit = e.text;
        return true;
    case Event::Kind::Copy:
        if (may_copy) {
            pass.ctx.copy_text(ed.selected_text());
        }
        return true;
    case Event::Kind::Cut:
        if (may_copy && ed.editable) {
            pass.ctx.copy_text(ed.selected_text());
            ed.snapshot(2);
            ed.delete_selection();
        }
        return true;
    case Event::Kind::Key:
        return e.pressed && press_key(pass, ed, map, e, out);
    default:
        return false;
    }
}

// The events of this pass, while focused: used ones are taken out of the
// input, the others stay for the widgets after this one.
void handle_keyboard(FieldPass& pass, Editor& ed, const DisplayMap& map, TextEditOutput& out) {
    if (!pass.ctx.focus().has(pass.id)) {
        return;
    }
    auto& events = pass.ctx.input_mut().events;
    std::vector<Event> kept;
    kept.reserve(events.size());
    for (Event& e : events) {
        if (handle_event(pass, ed, map, e, out)) {
            pass.state.last_activity_time = pass.ctx.input().time;
        } else {
            kept.push_back(std::move(e));
        }
    }
    events = std::move(kept);
}

// Scrolls a single line sideways, or the enclosing area for several lines,
// so that the cursor stays in view. The cursor's rectangle in the galley.
Rect keep_cursor_in_view(FieldPass& pass, const DisplayMap& map, bool scroll_area) {
    TextEditState& state = pass.state;
    const Rect cursor_local = pass.galley->cursor_rect(map.byte_of(state.cursor.primary));
    if (!pass.options.multiline) {
        const float w = pass.text_rect.width();
        if (cursor_local.min.x - state.scroll_x > w) {
            state.scroll_x = cursor_local.min.x - w;
        }
        if (cursor_local.min.x < state.scroll_x) {
            state.scroll_x = cursor_local.min.x;
        }
        state.scroll_x =
            std::clamp(state.scroll_x, 0.0f, std::max(pass.galley->size().x + 1.0f - w, 0.0f));
    } else if (scroll_area) {
        pass.ui.scroll_to_rect(cursor_local.translate(pass.text_rect.min).expand(2.0f));
    }
    return cursor_local;
}

void paint_selection(
    const FieldPass& pass, const DisplayMap& map, Painter& painter, Vec2 galley_pos) {
    const std::size_t lo = map.byte_of(pass.state.cursor.min());
    const std::size_t hi = map.byte_of(pass.state.cursor.max());
    for (const GalleyRow& row : pass.galley->rows) {
        if (hi < row.byte_begin || lo > row.byte_end) {
            continue;
        }
        const float x0 = pass.galley->cursor_rect(std::max(lo, row.byte_begin)).min.x;
        float x1 = pass.galley->cursor_rect(std::min(hi, row.byte_end)).min.x;
        if (hi > row.byte_end && row.ends_with_newline) {
            x1 += 4.0f; // the line break itself is selected
        }
        painter.rect_filled(
            Rect{{x0, row.rect.min.y}, {x1, row.rect.max.y}}.translate(galley_pos),
            {},
            pass.ui.style().visuals.selection_bg);
    }
}

// The blinking text cursor, with the repaint that its next change needs,
// and the place the input method shows its window.
void paint_cursor(FieldPass& pass, Painter& painter, Rect cursor) {
    const TextCursorStyle& cs = pass.ui.style().visuals.text_cursor;
    const double since = pass.ctx.input().time - pass.state.last_activity_time;
    bool visible = true;
    if (cs.blink && cs.on_duration > 0.0f && cs.off_duration > 0.0f) {
        const double period = cs.on_duration + cs.off_duration;
        const double phase = std::fmod(std::max(since, 0.0), period);
        visible = phase < cs.on_duration;
        pass.ctx.request_repaint_after_secs(visible ? cs.on_duration - phase : period - phase);
    }
    if (visible) {
        painter.line_segment({cursor.min.x, cursor.min.y}, {cursor.min.x, cursor.max.y}, cs.stroke);
    }
    pass.ctx.set_ime_output({pass.rect, cursor});
}

// The frame, the selection, the hint of an empty field, the text and the cursor.
void paint_field(
    FieldPass& pass,
    const Response& r,
    const Editor& ed,
    const DisplayMap& map,
    Rect cursor_local,
    Vec2 galley_pos) {
    const TextEditOptions& options = pass.options;
    const Visuals& visuals = pass.ui.style().visuals;
    const bool has_focus = pass.ctx.focus().has(pass.id);
    Painter& p = pass.ui.painter();
    if (options.frame) {
        Stroke stroke = visuals.widgets.noninteractive.bg_stroke;
        if (has_focus) {
            stroke = visuals.selection_stroke;
        } else if (r.hovered()) {
            stroke = visuals.widgets.hovered.bg_stroke;
        }
        p.rect(
            pass.rect, visuals.widgets.inactive.corner_radius, visuals.text_edit_bg_color, stroke);
    }
    Painter text_painter = (options.multiline || !options.clip_text)
                               ? p
                               : p.with_clip_rect(pass.text_rect.expand(1.0f));
    if (!pass.state.cursor.is_empty() && (has_focus || !options.interactive)) {
        paint_selection(pass, map, text_painter, galley_pos);
    }
    if (ed.text.empty() && !options.hint.empty()) {
        auto hint = pass.ctx.layout(LayoutJob::simple(
            std::string(options.hint),
            pass.font,
            visuals.weak_text_color,
            options.multiline ? pass.inner_width : std::numeric_limits<float>::infinity()));
        text_painter.galley(pass.text_rect.min, hint, visuals.weak_text_color);
    }
    text_painter.galley(galley_pos, pass.galley, pass.text_color);
    if (has_focus && ed.editable) {
        paint_cursor(pass, text_painter, cursor_local.translate(galley_pos));
    }
}

void describe_field(const FieldPass& pass, const std::string& text) {
    A11yNode* node = pass.ctx.accessibility_node(pass.id);
    if (node == nullptr) {
        return;
    }
    const TextEditOptions& options = pass.options;
    node->role = options.password
                     ? Role::PasswordInput
                     : (options.multiline ? Role::MultilineTextInput : Role::TextInput);
    if (!options.password) {
        node->value = text;
    }
    node->placeholder = std::string(options.hint);
}

} // namespace

TextEditOutput text_edit(Ui& ui, std::string& text, const TextEditOptions& options) {
    Context& ctx = ui.ctx();
    const Style& style = ui.style();
    const FontId font = options.font.value_or(style.text_styles.body);
    FieldPass pass{
        .ui = ui,
        .ctx = ctx,
        .options = options,
        .id = options.id.value_or(ui.next_auto_id()),
        .font = font,
        .text_color = options.text_color.value_or(style.visuals.text()),
        .row_height = ctx.font_metrics(font).row_height,
        .inner_width = inner_width_of(ui, options),
    };
    pass.state = load_text_edit_state(ctx, pass.id).value_or(TextEditState{});
    std::u32string chars = decode_utf8(text);
    pass.state.cursor.primary = std::min(pass.state.cursor.primary, chars.size());
    pass.state.cursor.secondary = std::min(pass.state.cursor.secondary, chars.size());

    // Laid out with the text as it stands to place the field; the events may
    // change the text, which is then laid out again for drawing.
    pass.galley = pass.lay_out(chars);
    Response r = place_field(pass);

    Editor ed{
        std::move(chars),
        pass.state,
        options.multiline,
        options.interactive && ui.is_enabled(),
        options.char_limit,
        ctx.input().time};
    const DisplayMap map{options.password, &ed.text};
    TextEditOutput out;
    out.id = pass.id;
    handle_pointer(pass, r, ed, map);
    handle_keyboard(pass, ed, map, out);

    if (ed.changed) {
        text = to_utf8(ed.text);
        r.mark_changed();
        out.text_changed = true;
        pass.galley = pass.lay_out(ed.text);
    }
    pass.state.cursor.primary = std::min(pass.state.cursor.primary, ed.text.size());
    pass.state.cursor.secondary = std::min(pass.state.cursor.secondary, ed.text.size());
    const bool scroll_area = ctx.focus().has(pass.id) && (ed.changed || r.pressed());
    const Rect cursor_local = keep_cursor_in_view(pass, map, scroll_area);
    const Vec2 galley_pos =
        pass.text_rect.min - Vec2{options.multiline ? 0.0f : pass.state.scroll_x, 0.0f};
    paint_field(pass, r, ed, map, cursor_local, galley_pos);
    describe_field(pass, text);

    store_text_edit_state(ctx, pass.id, pass.state);
    out.response = r;
    out.cursor = pass.state.cursor;
    out.galley = pass.galley;
    out.text_rect = pass.text_rect;
    return out;
}

} // namespace quorvane::app::ui::stock
