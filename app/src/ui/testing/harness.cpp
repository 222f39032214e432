#include "app/src/ui/testing/harness.hpp"

#include "app/src/ui/context_impl.hpp"
#include "app/src/ui/panels.hpp"

#include <algorithm>

namespace quorvane::app::ui::testing {

TextureId
CountingTextureBackend::create(const ColorImage& /*image*/, const TextureOptions& options) {
    last_options = options;
    const std::uint64_t id = next_++;
    live_.push_back(id);
    ++created_;
    return TextureId{id};
}

void CountingTextureBackend::destroy(TextureId id) {
    const auto it = std::ranges::find(live_, id.value);
    if (it != live_.end()) {
        live_.erase(it);
        ++destroyed_;
    }
}

Harness::Harness(Vec2 screen_size, float pixels_per_point)
    : ctx_(ContextOptions{
          .texture_backend = &textures_,
          .on_font_atlas_changed = {},
          .clipboard_reader = [this]() -> std::optional<std::string> { return clipboard_; }})
    , screen_(screen_size)
    , ppp_(pixels_per_point) {}

void Harness::push_event(Event e) {
    pending_.events.push_back(std::move(e));
}

void Harness::key_down(Key key, Modifiers modifiers) {
    push_event(Event::key_event(key, true, modifiers));
}

void Harness::key_up(Key key, Modifiers modifiers) {
    push_event(Event::key_event(key, false, modifiers));
}

void Harness::key_press(Key key, Modifiers modifiers) {
    key_down(key, modifiers);
    key_up(key, modifiers);
}

void Harness::type_text(std::string text) {
    push_event(Event::text_event(std::move(text)));
}

void Harness::paste(std::string text) {
    push_event(Event::paste(std::move(text)));
}

void Harness::pointer_move(Vec2 pos) {
    push_event(Event::pointer_moved(pos));
}

void Harness::pointer_press(Vec2 pos, PointerButton button) {
    push_event(Event::pointer_button(pos, button, true, modifiers_));
}

void Harness::pointer_release(Vec2 pos, PointerButton button) {
    push_event(Event::pointer_button(pos, button, false, modifiers_));
}

void Harness::click(Vec2 pos, PointerButton button) {
    pointer_move(pos);
    pointer_press(pos, button);
    pointer_release(pos, button);
}

void Harness::wheel(Vec2 delta, Modifiers modifiers) {
    push_event(Event::mouse_wheel(delta, WheelUnit::Point, modifiers));
}

void Harness::drop_files(std::vector<std::filesystem::path> paths) {
    for (auto& p : paths) {
        pending_.dropped_files.push_back({std::move(p)});
    }
}

void Harness::hover_files(std::vector<std::filesystem::path> paths) {
    for (auto& p : paths) {
        pending_.hovered_files.push_back({std::move(p), {}});
    }
}

void Harness::request_close() {
    close_next_ = true;
}

void Harness::request_system_close() {
    close_next_ = true;
    system_close_next_ = true;
}

RawInput Harness::take_input() {
    RawInput raw = std::move(pending_);
    pending_ = {};
    raw.screen_rect = Rect::from_min_size({}, screen_);
    raw.time = time_;
    raw.modifiers = modifiers_;
    raw.viewport.native_pixels_per_point = ppp_;
    raw.viewport.fullscreen = fullscreen_;
    raw.viewport.close_requested = close_next_;
    raw.viewport.system_close_requested = system_close_next_;
    close_next_ = false;
    system_close_next_ = false;
    return raw;
}

const FullOutput& Harness::run(FunctionRef<void(Context&)> update) {
    RawInput raw = take_input();
    const bool asked_to_close = raw.viewport.close_requested;
    last_ = ctx_.run(std::move(raw), [&](Context& c) { update(c); });
    return finish_frame(asked_to_close);
}

const FullOutput& Harness::run_app(App& app) {
    RawInput raw = take_input();
    const bool asked_to_close = raw.viewport.close_requested;
    app.raw_input_hook(raw);
    WindowFrame frame{.storage = storage_};
    last_ = ctx_.run(std::move(raw), [&](Context& c) { app.update(c, frame); });
    return finish_frame(asked_to_close);
}

const FullOutput& Harness::finish_frame(bool asked_to_close) {
    ++frames_;
    time_ += dt_;

    // What a window would do with the output.
    bool cancelled = false;
    for (const ViewportCommand& c : last_.viewport_commands) {
        commands_.push_back(c);
        switch (c.kind) {
        case ViewportCommand::Kind::CancelClose:
            cancelled = true;
            break;
        case ViewportCommand::Kind::Close:
            close_next_ = true;
            break;
        case ViewportCommand::Kind::Title:
            title_ = c.text;
            break;
        case ViewportCommand::Kind::Fullscreen:
            fullscreen_ = c.flag;
            break;
        default:
            break;
        }
    }
    if (asked_to_close && !cancelled) {
        closed_ = true;
    }
    if (!last_.platform.copied_text.empty()) {
        clipboard_ = last_.platform.copied_text.back();
    }
    return last_;
}

const FullOutput& Harness::run_ui(FunctionRef<void(Ui&)> content) {
    return run([&](Context& c) { CentralPanel{}.show(c, [&](Ui& ui) { content(ui); }); });
}

int Harness::run_until_settled(FunctionRef<void(Context&)> update, int max_frames) {
    int n = 0;
    do {
        run(update);
        ++n;
    } while (n < max_frames && last_.repaint_delay && *last_.repaint_delay <= 0.0);
    return n;
}

int Harness::run_ui_until_settled(FunctionRef<void(Ui&)> content, int max_frames) {
    return run_until_settled(
        [&](Context& c) { CentralPanel{}.show(c, [&](Ui& ui) { content(ui); }); }, max_frames);
}

const WidgetRect* Harness::widget(Id id) const {
    if (const WidgetRect* w = ctx_.widget_rects(false).get(id)) {
        return w;
    }
    return ctx_.widget_rects(true).get(id);
}

const TreeUpdate* Harness::accessibility_tree() const {
    return last_.accessibility_update ? &*last_.accessibility_update : nullptr;
}

} // namespace quorvane::app::ui::testing

namespace quorvane::app::ui::testing {

std::vector<DrawnVertex> Harness::drawn_vertices() const {
    std::vector<DrawnVertex> out;
    const auto* data = static_cast<const ImDrawData*>(last_.draw.draw_data);
    if (data == nullptr) {
        return out;
    }
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (const ImDrawVert& v : list->VtxBuffer) {
            out.push_back(
                {{v.pos.x, v.pos.y},
                 {v.uv.x, v.uv.y},
                 {static_cast<std::uint8_t>(v.col),
                  static_cast<std::uint8_t>(v.col >> 8),
                  static_cast<std::uint8_t>(v.col >> 16),
                  static_cast<std::uint8_t>(v.col >> 24)}});
        }
    }
    return out;
}

bool Harness::font_has_glyph(const FontId& font, char32_t c) const {
    if (c > 0xFFFF) {
        return false;
    }
    const auto r = ctx_.impl().fonts->resolve(font);
    return r.font != nullptr && r.font->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
}

bool Harness::layer_shown(const LayerId& layer) const {
    const auto& layers = ctx_.impl().layers;
    const auto it = layers.find(layer);
    return it != layers.end() && it->second->shown;
}

} // namespace quorvane::app::ui::testing
