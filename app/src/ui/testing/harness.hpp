// Drives a toolkit context without a window: synthetic input in, passes run,
// and what the passes produced (widget rectangles, memory, focus, the
// accessibility tree, window commands, clipboard, live textures) out for the
// test to inspect. Fonts are the real ones; nothing is drawn on a GPU, but
// the shown pass is still turned into triangles, as in the program.
#pragma once

#include "app/src/ui/app.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/function_ref.hpp"
#include "app/src/ui/textures.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::app::ui::testing {

// A texture back-end that only counts: the hook through which tests see
// textures made and freed.
class CountingTextureBackend final : public TextureBackend {
public:
    TextureId create(const ColorImage& image, const TextureOptions& options) override;
    void destroy(TextureId id) override;
    [[nodiscard]] std::uint32_t max_texture_side() const override { return max_side; }
    [[nodiscard]] std::size_t live() const { return live_.size(); }
    [[nodiscard]] std::size_t created() const { return created_; }
    [[nodiscard]] std::size_t destroyed() const { return destroyed_; }
    std::uint32_t max_side = 4096;
    TextureOptions last_options{};

private:
    std::vector<std::uint64_t> live_;
    std::uint64_t next_ = 1;
    std::size_t created_ = 0;
    std::size_t destroyed_ = 0;
};

// A vertex as the back-end receives it (straight-alpha colour).
struct DrawnVertex {
    Vec2 pos{};
    Vec2 uv{};
    std::array<std::uint8_t, 4> color{};
};

class Harness {
public:
    explicit Harness(Vec2 screen_size = {800.0f, 600.0f}, float pixels_per_point = 1.0f);
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    [[nodiscard]] Context& ctx() { return ctx_; }

    // ---- input of the next frame (in this order)
    void push_event(Event e);
    void key_down(Key key, Modifiers modifiers = {});
    void key_up(Key key, Modifiers modifiers = {});
    // Down and up in the same frame.
    void key_press(Key key, Modifiers modifiers = {});
    void type_text(std::string text);
    void paste(std::string text);
    void pointer_move(Vec2 pos);
    void pointer_press(Vec2 pos, PointerButton button = PointerButton::Primary);
    void pointer_release(Vec2 pos, PointerButton button = PointerButton::Primary);
    // Move, press and release at `pos` in the next frame.
    void click(Vec2 pos, PointerButton button = PointerButton::Primary);
    void wheel(Vec2 delta, Modifiers modifiers = {});
    void drop_files(std::vector<std::filesystem::path> paths);
    void hover_files(std::vector<std::filesystem::path> paths);
    void set_modifiers(Modifiers modifiers) { modifiers_ = modifiers; }
    // The user (or the window manager) asks to close the window.
    void request_close();
    // The system asks the program to end.
    void request_system_close();
    void set_screen_size(Vec2 size) { screen_ = size; }
    void set_frame_time(double seconds) { dt_ = seconds; }
    // Advances the input clock without running a frame.
    void advance_time(double seconds) { time_ += seconds; }
    [[nodiscard]] double time() const { return time_; }

    // ---- frames
    // One frame (one or two passes) with the queued input; the clock then
    // moves on by the frame time.
    const FullOutput& run(FunctionRef<void(Context&)> update);
    // A frame of an application, as the runner would run it (its raw input
    // hook first); the window frame carries no GPU state, and the storage
    // given with set_storage when there is one.
    const FullOutput& run_app(App& app);
    void set_storage(Storage* storage) { storage_ = storage; }
    // A frame whose whole window is one central panel drawing `content`.
    const FullOutput& run_ui(FunctionRef<void(Ui&)> content);
    // Frames with no input until the context asks for no immediate repaint
    // (fonts baked, areas measured), at most `max_frames`; returns how many ran.
    int run_until_settled(FunctionRef<void(Context&)> update, int max_frames = 8);
    int run_ui_until_settled(FunctionRef<void(Ui&)> content, int max_frames = 8);

    // ---- what came out
    [[nodiscard]] const FullOutput& output() const { return last_; }
    [[nodiscard]] const WidgetRect* widget(Id id) const;
    [[nodiscard]] const TreeUpdate* accessibility_tree() const;
    // The vertices of the last frame's draw lists, in drawing order.
    [[nodiscard]] std::vector<DrawnVertex> drawn_vertices() const;
    // Whether the baked font for `font` has a glyph of its own for `c`.
    [[nodiscard]] bool font_has_glyph(const FontId& font, char32_t c) const;
    // Something was drawn in (or registered on) the layer in the last pass.
    [[nodiscard]] bool layer_shown(const LayerId& layer) const;
    [[nodiscard]] std::size_t live_textures() const { return textures_.live(); }
    [[nodiscard]] CountingTextureBackend& textures() { return textures_; }
    // The clipboard as the program left it (what it copied last).
    [[nodiscard]] const std::string& clipboard() const { return clipboard_; }
    void set_clipboard(std::string text) { clipboard_ = std::move(text); }
    // The window closed: a close request that the frame did not cancel.
    [[nodiscard]] bool window_closed() const { return closed_; }
    [[nodiscard]] const std::vector<ViewportCommand>& commands() const { return commands_; }
    [[nodiscard]] const std::string& title() const { return title_; }
    [[nodiscard]] std::uint32_t frames() const { return frames_; }

private:
    RawInput take_input();
    const FullOutput& finish_frame(bool asked_to_close);

    CountingTextureBackend textures_;
    std::string clipboard_;
    Context ctx_;
    RawInput pending_{};
    Modifiers modifiers_{};
    Vec2 screen_;
    float ppp_;
    double time_ = 0.0;
    double dt_ = 1.0 / 60.0;
    FullOutput last_{};
    std::vector<ViewportCommand> commands_{};
    std::string title_;
    Storage* storage_ = nullptr;
    bool close_next_ = false;
    bool system_close_next_ = false;
    bool closed_ = false;
    bool fullscreen_ = false;
    std::uint32_t frames_ = 0;
};

} // namespace quorvane::app::ui::testing
