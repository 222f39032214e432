// Frames and passes of the context.
#include "app/src/ui/context.hpp"
#include "app/src/ui/context_impl.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::ui {

namespace {

// ImGui refuses a zero time step; a second pass of the same frame has one.
constexpr float min_delta_time = 1.0e-4f;
constexpr float wheel_line_points = 50.0f;

// The input of a second pass: the same frame, with no new events.
RawInput second_pass_input(const RawInput& raw) {
    RawInput out;
    out.screen_rect = raw.screen_rect;
    out.time = raw.time;
    out.modifiers = raw.modifiers;
    out.hovered_files = raw.hovered_files;
    out.viewport = raw.viewport;
    return out;
}

void append(FullOutput& total, FullOutput&& pass) {
    total.platform.cursor_icon = pass.platform.cursor_icon;
    if (pass.platform.custom_cursor) {
        total.platform.custom_cursor = std::move(pass.platform.custom_cursor);
    }
    for (auto& t : pass.platform.copied_text) {
        total.platform.copied_text.push_back(std::move(t));
    }
    for (auto& u : pass.platform.open_urls) {
        total.platform.open_urls.push_back(std::move(u));
    }
    if (pass.platform.ime) {
        total.platform.ime = pass.platform.ime;
    }
    for (auto& c : pass.viewport_commands) {
        total.viewport_commands.push_back(std::move(c));
    }
    if (pass.repaint_delay) {
        total.repaint_delay = total.repaint_delay
                                  ? std::min(*total.repaint_delay, *pass.repaint_delay)
                                  : *pass.repaint_delay;
    }
    if (pass.accessibility_update) {
        total.accessibility_update = std::move(pass.accessibility_update);
    }
    for (auto& r : pass.discard_reasons) {
        total.discard_reasons.push_back(std::move(r));
    }
}

} // namespace

bool Context::rebuild_fonts_if_needed() {
    auto& impl = *impl_;
    bool changed = false;
    if (impl.pending_fonts) {
        impl.fonts->set_definitions(std::move(*impl.pending_fonts));
        impl.pending_fonts.reset();
    }
    if (impl.fonts->needs_rebuild()) {
        const detail::ImGuiScope scope(impl.imgui);
        impl.fonts->rebuild();
        impl.galleys.clear();
        changed = true;
        if (impl.options.on_font_atlas_changed) {
            impl.options.on_font_atlas_changed();
        }
    }
    return changed;
}

FullOutput Context::run(RawInput raw, const std::function<void(Context&)>& update) {
    auto& impl = *impl_;
    const float ppp =
        raw.viewport.native_pixels_per_point > 0.0f ? raw.viewport.native_pixels_per_point : 1.0f;
    if (ppp != impl.native_ppp) {
        impl.native_ppp = ppp;
        impl.fonts->set_pixels_per_point(pixels_per_point());
    }
    rebuild_fonts_if_needed();
    for (const TextureId id : impl.texture_queue->take()) {
        if (impl.options.texture_backend != nullptr) {
            impl.options.texture_backend->destroy(id);
        }
    }

    const detail::ImGuiScope scope(impl.imgui);
    FullOutput total;
    for (std::uint64_t pass = 0; pass < 2; ++pass) {
        RawInput pass_raw = pass == 0 ? std::move(raw) : second_pass_input(raw);
        for (const auto& plugin : impl.plugins) {
            plugin->on_input(pass_raw);
        }
        impl.begin_pass(pass_raw, pass);
        if (pass == 0) {
            raw = second_pass_input(pass_raw); // kept for a possible second pass
        }
        for (const auto& plugin : impl.plugins) {
            plugin->on_begin_pass(*this);
        }
        for (auto& [name, callback] : impl.begin_callbacks) {
            callback(*this);
        }
        try {
            update(*this);
        } catch (...) {
            // The frame is abandoned; ImGui's frame is closed so that the
            // context stays usable for the next one.
            ImGui::EndFrame();
            throw;
        }
        for (const auto& plugin : impl.plugins) {
            plugin->on_end_pass(*this);
        }
        for (auto& [name, callback] : impl.end_callbacks) {
            callback(*this);
        }
        impl.end_pass();

        FullOutput out;
        out.platform = std::exchange(impl.platform, {});
        out.viewport_commands = std::exchange(impl.commands, {});
        out.repaint_delay = std::exchange(impl.repaint_delay, std::nullopt);
        if (impl.a11y.active) {
            out.accessibility_update = impl.take_tree();
        }
        out.discard_reasons = impl.discard_reasons;
        for (const auto& plugin : impl.plugins) {
            plugin->on_output(out);
        }
        append(total, std::move(out));
        ++total.pass_count;
        ImGui::EndFrame();
        if (!impl.discard_requested) {
            break;
        }
        if (pass == 1) {
            // Still unsettled after two passes: try again next frame.
            total.repaint_delay = 0.0;
        }
    }
    const ImDrawData* draw = impl.tessellate();
    total.draw.draw_data = draw;
    total.draw.vertex_count = static_cast<std::uint32_t>(draw->TotalVtxCount);
    total.draw.index_count = static_cast<std::uint32_t>(draw->TotalIdxCount);
    total.draw.list_count = static_cast<std::uint32_t>(draw->CmdListsCount);
    if (impl.fonts->needs_rebuild() || impl.pending_fonts) {
        total.repaint_delay = 0.0; // new sizes or glyphs: draw again once baked
    }
    ++impl.frame_nr;
    return total;
}

namespace detail {

void ContextImpl::update_pointer(const RawInput& raw) {
    PointerState& p = input.pointer;
    const std::optional<Vec2> before = p.latest_pos;
    interaction.release_this_pass = false;
    interaction.primary_release_this_pass = false;
    for (const Event& e : raw.events) {
        switch (e.kind) {
        case Event::Kind::PointerMoved:
            p.latest_pos = e.pos;
            break;
        case Event::Kind::PointerGone:
            p.latest_pos.reset();
            break;
        case Event::Kind::PointerButton: {
            p.latest_pos = e.pos;
            p.down.at(static_cast<std::size_t>(e.button)) = e.pressed;
            if (e.pressed) {
                if (e.button == PointerButton::Primary) {
                    const bool repeat_click =
                        input.time - p.last_press_time <= double_click_delay &&
                        (e.pos - p.last_press_pos).length() <= detail::max_click_distance;
                    p.click_count = repeat_click
                                        ? static_cast<std::uint16_t>(std::min(p.click_count + 1, 3))
                                        : 1;
                    p.last_press_time = input.time;
                    p.last_press_pos = e.pos;
                }
                p.press_origin = e.pos;
                p.press_start_time = input.time;
            } else {
                interaction.release_this_pass = true;
                if (e.button == PointerButton::Primary) {
                    interaction.primary_release_this_pass = true;
                }
            }
            break;
        }
        case Event::Kind::WindowFocused:
            if (!e.focused) {
                // Buttons released outside the window never reach us.
                p.down.fill(false);
            }
            break;
        default:
            break;
        }
    }
    p.delta = (before && p.latest_pos) ? *p.latest_pos - *before : Vec2{};
    if (!p.any_down() && !interaction.release_this_pass) {
        p.press_origin.reset();
    }
    p.interact_pos = p.latest_pos ? p.latest_pos : p.press_origin;
}

void ContextImpl::find_top_widget() {
    interaction.top_under_pointer.reset();
    interaction.top_layer.reset();
    const auto pos = input.pointer.latest_pos;
    if (!pos) {
        return;
    }
    interaction.top_layer = layer_at(*pos);
    if (!interaction.top_layer) {
        return;
    }
    for (const WidgetRect& w : widgets_prev.all()) {
        if (w.layer == *interaction.top_layer && w.enabled && w.sense.interactive() &&
            w.interact_rect.contains(*pos)) {
            interaction.top_under_pointer = w.id; // the last one laid out is on top
        }
    }
}

void ContextImpl::begin_pass(const RawInput& raw, std::uint64_t index) {
    pass_index = index;
    ++cumulative_pass_nr;
    discard_requested = false;
    discard_reasons.clear();
    screen_rect = raw.screen_rect;
    available_rect = raw.screen_rect;

    // Input.
    input.time = raw.time;
    input.unstable_dt =
        previous_input_time ? static_cast<float>(raw.time - *previous_input_time) : 1.0f / 60.0f;
    previous_input_time = raw.time;
    input.stable_dt = std::clamp(input.unstable_dt, min_delta_time, 0.1f);
    input.pixels_per_point = native_ppp * zoom;
    input.screen_rect = raw.screen_rect;
    input.events = raw.events;
    input.modifiers = raw.modifiers;
    input.hovered_files = raw.hovered_files;
    input.dropped_files = raw.dropped_files;
    input.viewport = raw.viewport;
    input.viewport.inner_rect = raw.screen_rect;
    input.raw_scroll_delta = {};
    input.zoom_delta = 1.0f;
    for (const Event& e : raw.events) {
        if (e.kind == Event::Kind::Key && static_cast<std::size_t>(e.key) < key_count) {
            input.keys_down.set(static_cast<std::size_t>(e.key), e.pressed);
        } else if (e.kind == Event::Kind::WindowFocused && !e.focused) {
            input.keys_down.reset();
        } else if (e.kind == Event::Kind::MouseWheel) {
            Vec2 d = e.delta;
            if (e.unit == WheelUnit::Line) {
                d = d * wheel_line_points;
            } else if (e.unit == WheelUnit::Page) {
                d = {d.x * raw.screen_rect.width(), d.y * raw.screen_rect.height()};
            }
            if (e.modifiers.ctrl || e.modifiers.command) {
                input.zoom_delta *= std::exp(d.y / 200.0f);
            } else if (e.modifiers.shift && d.x == 0.0f) {
                input.raw_scroll_delta += Vec2{d.y, 0.0f};
            } else {
                input.raw_scroll_delta += d;
            }
        } else if (e.kind == Event::Kind::Zoom) {
            input.zoom_delta *= e.zoom;
        }
    }
    input.smooth_scroll_delta = input.raw_scroll_delta;
    update_pointer(raw);

    // ImGui's frame: its draw-list data (font, white pixel, clip) for this pass.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize =
        ImVec2(std::max(raw.screen_rect.width(), 1.0f), std::max(raw.screen_rect.height(), 1.0f));
    io.DisplayFramebufferScale = ImVec2(native_ppp * zoom, native_ppp * zoom);
    io.DeltaTime = std::max(input.unstable_dt, min_delta_time);
    ImGui::NewFrame();

    // Layers and widgets.
    std::swap(widgets, widgets_prev);
    widgets.clear();
    for (auto& [id, l] : layers) {
        l->shown_prev = l->shown;
        if (l->shown) {
            l->prev_rect = l->rect;
        }
        l->shown = false;
        l->rect = Rect::nothing();
    }
    forget_old_layers();
    hit_order = render_order();
    std::swap(blocking, blocking_prev);
    blocking.clear();

    // Interaction.
    interaction.active_seen = false;
    interaction.tooltip_candidate_seen = false;
    find_top_widget();
    focus.begin_pass(input.events);
    for (const Event& e : input.events) {
        if (e.kind == Event::Kind::PointerButton && e.pressed) {
            focus.note_unclaimed_press();
        }
    }

    platform = {};
    commands.clear();
    if (a11y.active) {
        a11y.nodes.clear();
        a11y.order.clear();
        a11y.layer_nodes.clear();
        A11yNode& root = a11y.nodes[a11y.root];
        root.role = Role::Window;
        root.bounds = screen_rect;
        a11y.order.push_back(a11y.root);
    }
}

void ContextImpl::end_pass() {
    focus.end_pass(input.events, [this](const LayerId& l) { return allows_interaction(l); });

    if (interaction.active_id) {
        const bool still_down = input.pointer.button_down(interaction.active_button);
        if (!still_down || !interaction.active_seen) {
            interaction.active_id.reset();
            interaction.dragging = false;
        }
    }
    if (interaction.primary_release_this_pass) {
        dnd.clear();
    }
    if (!interaction.tooltip_candidate_seen) {
        interaction.tooltip_candidate.reset();
    }
    if (fonts->needs_rebuild() || pending_fonts) {
        request_repaint_after(0.0);
    }
    // A blocking window closed: draw again at once, so the layers beneath it
    // take input from the very next event.
    for (const LayerId& l : blocking_prev) {
        if (std::ranges::find(blocking, l) == blocking.end()) {
            request_repaint_after(0.0);
        }
    }

    // Forget what was not used lately, so long runs keep memory flat.
    memory.forget_unused(cumulative_pass_nr);
    std::erase_if(galleys, [this](const auto& e) {
        return e.second.last_used_pass + 2 < cumulative_pass_nr;
    });
    std::erase_if(animations, [this](const auto& e) {
        return e.second.last_used_pass + 2 < cumulative_pass_nr;
    });
}

A11yNode* ContextImpl::node(Id id) {
    if (!a11y.active) {
        return nullptr;
    }
    const auto it = a11y.nodes.find(id);
    return it == a11y.nodes.end() ? nullptr : &it->second;
}

A11yNode& ContextImpl::ensure_node(Id id, Id parent) {
    auto [it, inserted] = a11y.nodes.try_emplace(id);
    if (inserted) {
        a11y.order.push_back(id);
        const auto p = a11y.nodes.find(parent);
        if (p != a11y.nodes.end() && parent != id) {
            p->second.children.push_back(id);
        }
    }
    return it->second;
}

TreeUpdate ContextImpl::take_tree() {
    TreeUpdate update;
    // The root's children are the layers, from the bottom of the drawing
    // order to the top, so what is drawn above comes later.
    A11yNode& root = a11y.nodes[a11y.root];
    std::vector<Id> others;
    for (const Id child : root.children) {
        if (std::ranges::find(a11y.layer_nodes, child) == a11y.layer_nodes.end()) {
            others.push_back(child);
        }
    }
    root.children.clear();
    for (const LayerId& l : render_order()) {
        if (std::ranges::find(a11y.layer_nodes, l.id) != a11y.layer_nodes.end()) {
            root.children.push_back(l.id);
        }
    }
    root.children.insert(root.children.end(), others.begin(), others.end());
    update.nodes.reserve(a11y.order.size());
    for (const Id id : a11y.order) {
        auto it = a11y.nodes.find(id);
        update.nodes.emplace_back(id, std::move(it->second));
    }
    update.root = a11y.root;
    const auto focused = focus.focused();
    update.focus = (focused && a11y.nodes.contains(*focused)) ? *focused : a11y.root;
    a11y.nodes.clear();
    a11y.order.clear();
    a11y.layer_nodes.clear();
    return update;
}

} // namespace detail

} // namespace quorvane::app::ui
