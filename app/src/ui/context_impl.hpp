// The inside of a Context, shared by the toolkit's own sources. Not for the
// application: it is written against context.hpp and the widgets.
#pragma once

#include "app/src/ui/context.hpp"
#include "app/src/ui/font_manager.hpp"
#include "app/src/ui/shapes.hpp"

#include <imgui.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvane::app::ui::detail {

// A press that moves farther than this (in points) is a drag, not a click.
inline constexpr float max_click_distance = 6.0f;

struct LayerState {
    LayerId id{};
    std::vector<ClippedShape> shapes{};
    std::unique_ptr<ImDrawList> draw_list{};
    Rect rect = Rect::nothing();      // this pass
    Rect prev_rect = Rect::nothing(); // the previous pass
    bool shown = false;               // this pass
    bool shown_prev = false;
    bool interactable = true;
    std::uint64_t last_shown_pass = 0;
};

struct InteractionState {
    std::optional<Id> active_id{};
    PointerButton active_button = PointerButton::Primary;
    bool active_seen = false; // the active widget was laid out this pass
    bool dragging = false;    // the press moved beyond the click distance (or drag-only)
    Vec2 press_origin{};
    bool release_this_pass = false;
    bool primary_release_this_pass = false;
    // The widget on top under the pointer, per layer, from the previous pass.
    std::optional<Id> top_under_pointer{};
    std::optional<LayerId> top_layer{};
    // Hover texts: who is hovered and since when.
    std::optional<Id> tooltip_candidate{};
    double tooltip_since = 0.0;
    bool tooltip_candidate_seen = false;
};

struct Animation {
    float from = 0.0f;
    float to = 0.0f;
    double start = 0.0;
    float duration = 0.0f;
    std::uint64_t last_used_pass = 0;
};

struct GalleyCacheEntry {
    std::shared_ptr<const Galley> galley{};
    std::uint64_t last_used_pass = 0;
};

struct A11yState {
    bool active = false;
    Id root = Id::of("quorvane.a11y.root");
    std::unordered_map<Id, A11yNode> nodes{};
    std::vector<Id> order{};
    std::vector<Id> layer_nodes{};
};

struct ScrollTarget {
    Rect rect{};
    std::optional<Align> align{};
    std::uint64_t pass = 0; // the pass that asked
};

struct ContextImpl {
    explicit ContextImpl(Context& owner, ContextOptions opts);
    ContextImpl(const ContextImpl&) = delete;
    ContextImpl& operator=(const ContextImpl&) = delete;
    ~ContextImpl();

    Context* self;
    ContextOptions options;
    ImGuiContext* imgui = nullptr;
    std::unique_ptr<FontManager> fonts;
    std::optional<FontDefinitions> pending_fonts{};
    std::shared_ptr<TextureFreeQueue> texture_queue = std::make_shared<TextureFreeQueue>();
    std::uint64_t next_fake_texture = 1;
    TextureUploadCount texture_uploads{};
    std::shared_ptr<RepaintSignal> repaint_signal = std::make_shared<RepaintSignal>();

    Style light_style = Style::light();
    Style dark_style = Style::dark();
    ThemePreference theme_preference = ThemePreference::System;
    std::optional<Theme> system_theme{};
    Theme fallback_theme = Theme::Light;
    float native_ppp = 1.0f;
    float zoom = 1.0f;
    float double_click_delay = 0.3f;

    Memory memory{};
    Focus focus{};
    DragAndDrop dnd{};
    InputState input{};
    std::optional<double> previous_input_time{};

    std::uint64_t pass_index = 0;
    std::uint64_t cumulative_pass_nr = 0;
    std::uint64_t frame_nr = 0;
    bool discard_requested = false;
    std::vector<std::string> discard_reasons{};

    std::unordered_map<LayerId, std::unique_ptr<LayerState>> layers{};
    std::vector<LayerId> z_list{}; // bottom to top within each order
    // The order hit tests use during a pass: the drawing order as the pass
    // began (layers brought to the top during a pass are on top from the
    // next one), with layers made during the pass on top of their order.
    std::vector<LayerId> hit_order{};
    std::vector<LayerId> blocking{};
    std::vector<LayerId> blocking_prev{};
    WidgetRects widgets{};
    WidgetRects widgets_prev{};
    InteractionState interaction{};
    Rect screen_rect{};
    Rect available_rect{};
    std::optional<ScrollTarget> scroll_target{};

    // Output of the pass being run.
    PlatformOutput platform{};
    std::vector<ViewportCommand> commands{};
    std::optional<double> repaint_delay{};

    A11yState a11y{};
    std::vector<std::shared_ptr<Plugin>> plugins{};
    std::vector<std::pair<std::string, std::function<void(Context&)>>> begin_callbacks{};
    std::vector<std::pair<std::string, std::function<void(Context&)>>> end_callbacks{};
    std::unordered_map<std::uint64_t, GalleyCacheEntry> galleys{};
    std::unordered_map<Id, Animation> animations{};

    ImDrawData draw_data{};
    std::vector<ImDrawList*> draw_lists{};

    // ---- passes (context_pass.cpp)
    void begin_pass(const RawInput& raw, std::uint64_t index);
    void end_pass();
    void update_pointer(const RawInput& raw);
    void find_top_widget();
    [[nodiscard]] const Style& style() const;
    Style& style_mut();
    [[nodiscard]] Theme theme() const;
    void request_repaint_after(double seconds);

    // ---- layers (context_layers.cpp)
    LayerState& layer(const LayerId& id);
    // Marks the layer as shown in this pass (its shapes of an earlier pass go).
    LayerState& show_layer(const LayerId& id);
    [[nodiscard]] std::vector<LayerId> render_order() const;
    [[nodiscard]] std::optional<LayerId> layer_at(Vec2 pos) const;
    [[nodiscard]] bool allows_interaction(const LayerId& id) const;
    [[nodiscard]] std::optional<LayerId> top_blocking() const;
    [[nodiscard]] std::optional<Rect> effective_rect(const LayerState& l) const;
    void forget_old_layers();

    // ---- drawing (tessellate.cpp)
    const ImDrawData* tessellate();

    // ---- accessibility
    A11yNode* node(Id id);
    A11yNode& ensure_node(Id id, Id parent);
    [[nodiscard]] TreeUpdate take_tree();
};

// The ImGui context of `ctx` is current for the life of this object.
class ImGuiScope {
public:
    explicit ImGuiScope(ImGuiContext* ctx)
        : previous_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(ctx);
    }
    ImGuiScope(const ImGuiScope&) = delete;
    ImGuiScope& operator=(const ImGuiScope&) = delete;
    ~ImGuiScope() { ImGui::SetCurrentContext(previous_); }

private:
    ImGuiContext* previous_;
};

[[nodiscard]] inline ImVec2 to_im(Vec2 v) {
    return {v.x, v.y};
}

} // namespace quorvane::app::ui::detail
