// The toolkit context: one per window. It runs the interface code in passes
// over the input of a frame, keeps the state that lives from pass to pass
// (memory, focus, layers, interaction, fonts, textures) and collects what the
// frame hands back to the platform.
//
// A frame runs at most two passes: when a pass asks to be discarded (its
// layout was wrong, for example), the context ends it and runs a second one
// with no new input; only the last pass is drawn, while the platform output
// (window commands, clipboard, cursor) of both passes is kept. Every pass is
// framed by the plug-ins' hooks: raw input, start of pass, the interface
// code, end of pass, output.
//
// UI thread only, except RepaintHandle.
#pragma once

#include "app/src/ui/a11y.hpp"
#include "app/src/ui/dnd.hpp"
#include "app/src/ui/focus.hpp"
#include "app/src/ui/fonts.hpp"
#include "app/src/ui/galley.hpp"
#include "app/src/ui/input.hpp"
#include "app/src/ui/layers.hpp"
#include "app/src/ui/memory.hpp"
#include "app/src/ui/output.hpp"
#include "app/src/ui/plugin.hpp"
#include "app/src/ui/repaint.hpp"
#include "app/src/ui/style.hpp"
#include "app/src/ui/textures.hpp"

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::ui {

class Painter;
class Response;

namespace detail {
struct ContextImpl;
}

enum class Os : std::uint8_t { Linux, Mac, Windows, Unknown };

struct ContextOptions {
    // The back-end that uploads textures; none: textures get ids but nothing
    // is uploaded (the testing harness passes a counting back-end).
    TextureBackend* texture_backend = nullptr;
    // Called when the font atlas changed and must be uploaded again.
    std::function<void()> on_font_atlas_changed{};
    // The system clipboard's text, read when asked for.
    std::function<std::optional<std::string>()> clipboard_reader{};
};

// Counters of containers that grow with use, for the checks that a long run
// keeps memory flat.
struct ContextStats {
    std::size_t temp_memory = 0;
    std::size_t persisted_memory = 0;
    std::size_t layers = 0;
    std::size_t widgets = 0;
    std::size_t galley_cache = 0;
    std::size_t shapes = 0;
    std::size_t interaction_records = 0;
    std::size_t animations = 0;
    std::size_t baked_fonts = 0;
};

class Context {
public:
    explicit Context(ContextOptions options = {});
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context();

    // ---- frames (called by the runner or the testing harness)
    FullOutput run(RawInput raw, const std::function<void(Context&)>& update);
    // Rebuilds the font atlas when a pass asked for new sizes or glyphs;
    // true when it changed (the back-end must upload it again).
    bool rebuild_fonts_if_needed();

    // ---- passes
    // 0 on the first pass of a displayed frame, 1 on a second pass.
    [[nodiscard]] std::uint64_t pass_index() const;
    // Passes run since the context was made.
    [[nodiscard]] std::uint64_t cumulative_pass_nr() const;
    // Displayed frames since the context was made.
    [[nodiscard]] std::uint64_t frame_nr() const;
    // Asks for this pass to be thrown away and run again (at most two passes
    // a frame; a request in the second pass asks for a repaint instead).
    void request_discard(std::string_view reason);
    [[nodiscard]] bool will_discard() const;

    // ---- repaint
    void request_repaint();
    void request_repaint_after(std::chrono::nanoseconds delay);
    void request_repaint_after_secs(double seconds);
    [[nodiscard]] RepaintHandle repaint_handle() const;
    [[nodiscard]] std::shared_ptr<RepaintSignal> repaint_signal() const;

    // ---- input and output of the pass
    [[nodiscard]] const InputState& input() const;
    InputState& input_mut();
    void send_viewport_cmd(ViewportCommand command);
    void copy_text(std::string text);
    [[nodiscard]] std::optional<std::string> clipboard_text() const;
    void set_cursor_icon(CursorIcon icon);
    void set_custom_cursor(CursorImage image);
    void open_url(std::string url);
    void set_ime_output(ImeOutput ime);
    [[nodiscard]] Os os() const { return Os::Linux; }

    // ---- state
    Memory& memory();
    [[nodiscard]] const Memory& memory() const;
    Focus& focus();
    [[nodiscard]] const Focus& focus() const;
    DragAndDrop& dnd();
    [[nodiscard]] bool is_dragging_payload() const;
    // Widgets of this pass (or of the previous one).
    [[nodiscard]] const WidgetRects& widget_rects(bool previous_pass = false) const;

    // ---- layers
    [[nodiscard]] std::optional<LayerId> layer_id_at(Vec2 pos) const;
    [[nodiscard]] std::optional<LayerId> top_layer_id() const;
    void move_to_top(const LayerId& layer);
    // Nothing above the layer takes all input (a blocking window's backdrop).
    [[nodiscard]] bool layer_allows_interaction(const LayerId& layer) const;
    // Registers a blocking layer for this pass: layers beneath it get no input.
    void register_blocking_layer(const LayerId& layer);
    [[nodiscard]] std::optional<LayerId> top_blocking_layer() const;
    // The rectangle a layer covered, in this pass or else the previous one.
    [[nodiscard]] std::optional<Rect> layer_rect(const LayerId& layer) const;
    void set_layer_rect(const LayerId& layer, Rect rect);
    [[nodiscard]] LayerTransform layer_transform(const LayerId& /*layer*/) const { return {}; }
    Painter layer_painter(const LayerId& layer);

    // ---- screen and panels
    [[nodiscard]] Rect screen_rect() const;
    // What the panels of this pass have left.
    [[nodiscard]] Rect available_rect() const;
    void set_available_rect(Rect rect);

    // ---- interaction
    // Registers a widget of this pass and reports what the user did to it.
    Response interact(Rect rect, Rect clip, const LayerId& layer, Id id, Sense sense, bool enabled);
    [[nodiscard]] bool is_being_dragged(Id id) const;
    [[nodiscard]] std::optional<Id> active_id() const;

    // ---- style and scale
    [[nodiscard]] const Style& style() const;
    Style& style_mut();
    void set_style_of(Theme theme, Style style);
    [[nodiscard]] const Style& style_of(Theme theme) const;
    Style& style_of_mut(Theme theme);
    void set_theme_preference(ThemePreference preference);
    [[nodiscard]] ThemePreference theme_preference() const;
    // The theme in effect: the preference, else the system's, else the fallback.
    [[nodiscard]] Theme theme() const;
    void set_system_theme(std::optional<Theme> theme);
    [[nodiscard]] std::optional<Theme> system_theme() const;
    void set_fallback_theme(Theme theme);
    [[nodiscard]] Theme fallback_theme() const;
    [[nodiscard]] float pixels_per_point() const;
    [[nodiscard]] float native_pixels_per_point() const;
    [[nodiscard]] float zoom_factor() const;
    void set_zoom_factor(float zoom);
    // For a context made before its GPU existed (the runner builds the fonts
    // while the graphics context is being created).
    void set_texture_backend(TextureBackend* backend);
    void set_double_click_delay(float seconds);
    [[nodiscard]] float double_click_delay() const;

    // ---- fonts and text
    [[nodiscard]] const FontDefinitions& font_definitions() const;
    // Takes effect from the next pass.
    void set_fonts(FontDefinitions definitions);
    [[nodiscard]] std::shared_ptr<const Galley> layout(LayoutJob job);
    [[nodiscard]] std::shared_ptr<const Galley>
    layout_no_wrap(std::string text, const FontId& font, Color32 color);
    [[nodiscard]] FontMetrics font_metrics(const FontId& font) const;
    [[nodiscard]] float glyph_advance(const FontId& font, char32_t c) const;
    [[nodiscard]] const GlyphMetrics& glyph_metrics() const;

    // ---- textures
    std::expected<TextureHandle, TextureError>
    load_texture(std::string name, const ColorImage& image, const TextureOptions& options = {});
    [[nodiscard]] std::uint32_t max_texture_side() const;
    // Textures uploaded by load_texture so far, and their pixel bytes (for
    // the benchmarks' reports of slow frames).
    [[nodiscard]] TextureUploadCount texture_upload_count() const;

    // ---- animation (requests repaints while running)
    float animate_bool(Id id, bool value, std::optional<float> seconds = std::nullopt);
    float animate_value(Id id, float target, float seconds);

    // ---- plug-ins
    // Registers a plug-in (its setup runs once); a plug-in of the same type
    // already registered is kept and returned instead.
    std::shared_ptr<Plugin> add_plugin(std::shared_ptr<Plugin> plugin);
    template <class P>
    [[nodiscard]] std::shared_ptr<P> plugin() const {
        for (const auto& p : plugins()) {
            if (auto typed = std::dynamic_pointer_cast<P>(p)) {
                return typed;
            }
        }
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<Plugin>>& plugins() const;
    // Named callbacks at the start and the end of every pass (after the plug-ins').
    void on_begin_pass(std::string name, std::function<void(Context&)> callback);
    void on_end_pass(std::string name, std::function<void(Context&)> callback);

    // ---- accessibility
    [[nodiscard]] bool accessibility_active() const;
    // The bridge switches the tree on while a client is connected.
    void set_accessibility_active(bool active);
    // The node of a widget or layer in this pass; null while the tree is
    // inactive or when nothing made the node in this pass.
    A11yNode* accessibility_node(Id id);
    // A node under `parent` (made when missing); null while inactive.
    A11yNode* accessibility_child(Id parent, Id child);
    // A polite announcement read by screen readers.
    void announce(Id node, Rect bounds, Id parent, std::string text);

    // ---- diagnostics
    [[nodiscard]] ContextStats stats() const;

    detail::ContextImpl& impl() { return *impl_; }
    [[nodiscard]] const detail::ContextImpl& impl() const { return *impl_; }

private:
    std::unique_ptr<detail::ContextImpl> impl_;
};

} // namespace quorvane::app::ui
