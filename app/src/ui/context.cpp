#include "app/src/ui/context.hpp"

#include "app/src/ui/context_impl.hpp"
#include "app/src/ui/painter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <typeinfo>

namespace quorvane::app::ui {

namespace detail {

ContextImpl::ContextImpl(Context& owner, ContextOptions opts)
    : self(&owner)
    , options(std::move(opts))
    , fonts(std::make_unique<FontManager>(FontDefinitions::builtin())) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    imgui = ImGui::CreateContext(fonts->atlas());
    ImGui::SetCurrentContext(imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // the program keeps its state in its own file
    io.LogFilename = nullptr;
    io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard; // the layer's focus manager rules
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    // Shapes of more than 64k vertices are split by vertex offset; the
    // OpenGL back-end supports it and the harness draws nothing.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    io.DisplaySize = ImVec2(800.0f, 600.0f);
    ImGui::SetCurrentContext(previous);
    for (const Style* s : {&light_style, &dark_style}) {
        for (const FontId& f :
             {s->text_styles.small,
              s->text_styles.body,
              s->text_styles.monospace,
              s->text_styles.button,
              s->text_styles.heading}) {
            fonts->want(f);
        }
    }
    fonts->rebuild(); // once, with every size the styles use
}

ContextImpl::~ContextImpl() {
    {
        const ImGuiScope scope(imgui);
        for (auto& [id, l] : layers) {
            l->draw_list.reset();
        }
    }
    ImGui::DestroyContext(imgui);
}

const Style& ContextImpl::style() const {
    return theme() == Theme::Dark ? dark_style : light_style;
}

Style& ContextImpl::style_mut() {
    return theme() == Theme::Dark ? dark_style : light_style;
}

Theme ContextImpl::theme() const {
    switch (theme_preference) {
    case ThemePreference::Light:
        return Theme::Light;
    case ThemePreference::Dark:
        return Theme::Dark;
    case ThemePreference::System:
        break;
    }
    return system_theme.value_or(fallback_theme);
}

void ContextImpl::request_repaint_after(double seconds) {
    const double s = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    repaint_delay = repaint_delay ? std::min(*repaint_delay, s) : s;
}

} // namespace detail

Context::Context(ContextOptions options)
    : impl_(std::make_unique<detail::ContextImpl>(*this, std::move(options))) {}

Context::~Context() = default;

std::uint64_t Context::pass_index() const {
    return impl_->pass_index;
}
std::uint64_t Context::cumulative_pass_nr() const {
    return impl_->cumulative_pass_nr;
}
std::uint64_t Context::frame_nr() const {
    return impl_->frame_nr;
}

void Context::request_discard(std::string_view reason) {
    impl_->discard_requested = true;
    impl_->discard_reasons.emplace_back(reason);
}

bool Context::will_discard() const {
    return impl_->discard_requested && impl_->pass_index == 0;
}

void Context::request_repaint() {
    impl_->request_repaint_after(0.0);
}

void Context::request_repaint_after(std::chrono::nanoseconds delay) {
    impl_->request_repaint_after(std::chrono::duration<double>(delay).count());
}

void Context::request_repaint_after_secs(double seconds) {
    impl_->request_repaint_after(seconds);
}

RepaintHandle Context::repaint_handle() const {
    return RepaintHandle(impl_->repaint_signal);
}

std::shared_ptr<RepaintSignal> Context::repaint_signal() const {
    return impl_->repaint_signal;
}

const InputState& Context::input() const {
    return impl_->input;
}
InputState& Context::input_mut() {
    return impl_->input;
}

void Context::send_viewport_cmd(ViewportCommand command) {
    impl_->commands.push_back(std::move(command));
}

void Context::copy_text(std::string text) {
    impl_->platform.copied_text.push_back(std::move(text));
}

std::optional<std::string> Context::clipboard_text() const {
    if (impl_->options.clipboard_reader) {
        return impl_->options.clipboard_reader();
    }
    return std::nullopt;
}

void Context::set_cursor_icon(CursorIcon icon) {
    impl_->platform.cursor_icon = icon;
}
void Context::set_custom_cursor(CursorImage image) {
    impl_->platform.custom_cursor = std::move(image);
}
void Context::open_url(std::string url) {
    impl_->platform.open_urls.push_back(std::move(url));
}
void Context::set_ime_output(ImeOutput ime) {
    impl_->platform.ime = ime;
}

Memory& Context::memory() {
    return impl_->memory;
}
const Memory& Context::memory() const {
    return impl_->memory;
}
Focus& Context::focus() {
    return impl_->focus;
}
const Focus& Context::focus() const {
    return impl_->focus;
}
DragAndDrop& Context::dnd() {
    return impl_->dnd;
}
bool Context::is_dragging_payload() const {
    return impl_->dnd.has_any_payload();
}

const WidgetRects& Context::widget_rects(bool previous_pass) const {
    return previous_pass ? impl_->widgets_prev : impl_->widgets;
}

std::optional<LayerId> Context::layer_id_at(Vec2 pos) const {
    return impl_->layer_at(pos);
}

std::optional<LayerId> Context::top_layer_id() const {
    const auto order = impl_->render_order();
    if (order.empty()) {
        return std::nullopt;
    }
    return order.back();
}

void Context::move_to_top(const LayerId& layer) {
    impl_->layer(layer); // made (and placed once in the order) when new
    auto& z = impl_->z_list;
    const auto it = std::ranges::find(z, layer);
    if (it != z.end()) {
        z.erase(it);
    }
    z.push_back(layer);
}

bool Context::layer_allows_interaction(const LayerId& layer) const {
    return impl_->allows_interaction(layer);
}

void Context::register_blocking_layer(const LayerId& layer) {
    if (std::ranges::find(impl_->blocking, layer) == impl_->blocking.end()) {
        impl_->blocking.push_back(layer);
    }
}

std::optional<LayerId> Context::top_blocking_layer() const {
    return impl_->top_blocking();
}

std::optional<Rect> Context::layer_rect(const LayerId& layer) const {
    const auto it = impl_->layers.find(layer);
    if (it == impl_->layers.end()) {
        return std::nullopt;
    }
    return impl_->effective_rect(*it->second);
}

void Context::set_layer_rect(const LayerId& layer, Rect rect) {
    detail::LayerState& l = impl_->show_layer(layer);
    l.rect = rect;
}

Painter Context::layer_painter(const LayerId& layer) {
    impl_->show_layer(layer);
    return Painter(*this, layer, impl_->screen_rect);
}

Rect Context::screen_rect() const {
    return impl_->screen_rect;
}
Rect Context::available_rect() const {
    return impl_->available_rect;
}
void Context::set_available_rect(Rect rect) {
    impl_->available_rect = rect;
}

bool Context::is_being_dragged(Id id) const {
    return impl_->interaction.active_id == id && impl_->interaction.dragging;
}

std::optional<Id> Context::active_id() const {
    return impl_->interaction.active_id;
}

const Style& Context::style() const {
    return impl_->style();
}
Style& Context::style_mut() {
    return impl_->style_mut();
}

void Context::set_style_of(Theme theme, Style style) {
    for (const FontId& f :
         {style.text_styles.small,
          style.text_styles.body,
          style.text_styles.monospace,
          style.text_styles.button,
          style.text_styles.heading}) {
        impl_->fonts->want(f);
    }
    (theme == Theme::Dark ? impl_->dark_style : impl_->light_style) = std::move(style);
}

const Style& Context::style_of(Theme theme) const {
    return theme == Theme::Dark ? impl_->dark_style : impl_->light_style;
}

Style& Context::style_of_mut(Theme theme) {
    return theme == Theme::Dark ? impl_->dark_style : impl_->light_style;
}

void Context::set_theme_preference(ThemePreference preference) {
    impl_->theme_preference = preference;
}
ThemePreference Context::theme_preference() const {
    return impl_->theme_preference;
}
Theme Context::theme() const {
    return impl_->theme();
}
void Context::set_system_theme(std::optional<Theme> theme) {
    impl_->system_theme = theme;
}
std::optional<Theme> Context::system_theme() const {
    return impl_->system_theme;
}
void Context::set_fallback_theme(Theme theme) {
    impl_->fallback_theme = theme;
}
Theme Context::fallback_theme() const {
    return impl_->fallback_theme;
}

float Context::pixels_per_point() const {
    return impl_->native_ppp * impl_->zoom;
}
float Context::native_pixels_per_point() const {
    return impl_->native_ppp;
}
void Context::set_texture_backend(TextureBackend* backend) {
    impl_->options.texture_backend = backend;
}

float Context::zoom_factor() const {
    return impl_->zoom;
}

void Context::set_zoom_factor(float zoom) {
    if (!(zoom > 0.0f) || !std::isfinite(zoom) || zoom == impl_->zoom) {
        return;
    }
    impl_->zoom = zoom;
    impl_->fonts->set_pixels_per_point(pixels_per_point());
    request_repaint();
}

void Context::set_double_click_delay(float seconds) {
    if (seconds > 0.0f && std::isfinite(seconds)) {
        impl_->double_click_delay = seconds;
    }
}

float Context::double_click_delay() const {
    return impl_->double_click_delay;
}

const FontDefinitions& Context::font_definitions() const {
    return impl_->pending_fonts ? *impl_->pending_fonts : impl_->fonts->definitions();
}

void Context::set_fonts(FontDefinitions definitions) {
    impl_->pending_fonts = std::move(definitions);
}

namespace {

std::uint64_t hash_combine(std::uint64_t h, std::uint64_t v) {
    return (h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2))) * 0xff51afd7ed558ccdULL;
}

std::uint64_t float_bits(float f) {
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof f);
    std::memcpy(&bits, &f, sizeof f);
    return bits;
}

std::uint64_t hash_job(const LayoutJob& job, std::uint64_t generation) {
    std::uint64_t h = hash_combine(generation, std::hash<std::string>{}(job.text));
    h = hash_combine(h, float_bits(job.wrap_width));
    h = hash_combine(h, job.max_rows);
    h = hash_combine(h, job.break_anywhere ? 1 : 0);
    h = hash_combine(h, std::hash<std::string>{}(job.overflow_character));
    h = hash_combine(h, static_cast<std::uint64_t>(job.halign));
    for (const LayoutSection& s : job.sections) {
        h = hash_combine(h, s.byte_begin);
        h = hash_combine(h, s.byte_end);
        h = hash_combine(h, float_bits(s.leading_space));
        h = hash_combine(h, float_bits(s.format.font.size));
        h = hash_combine(h, static_cast<std::uint64_t>(s.format.font.family.kind));
        h = hash_combine(h, std::hash<std::string>{}(s.format.font.family.name));
        h = hash_combine(h, float_bits(s.format.extra_letter_spacing));
    }
    return h;
}

} // namespace

std::shared_ptr<const Galley> Context::layout(LayoutJob job) {
    // Colours do not change a layout, but a galley carries them: they are
    // part of the equality check, not of the hash.
    const std::uint64_t key = hash_job(job, impl_->fonts->generation());
    auto& cache = impl_->galleys;
    if (const auto it = cache.find(key); it != cache.end() && it->second.galley->job == job) {
        it->second.last_used_pass = impl_->cumulative_pass_nr;
        return it->second.galley;
    }
    auto galley = std::make_shared<const Galley>(layout_galley(std::move(job), *impl_->fonts));
    cache[key] = {galley, impl_->cumulative_pass_nr};
    return galley;
}

std::shared_ptr<const Galley>
Context::layout_no_wrap(std::string text, const FontId& font, Color32 color) {
    return layout(
        LayoutJob::simple(std::move(text), font, color, std::numeric_limits<float>::infinity()));
}

FontMetrics Context::font_metrics(const FontId& font) const {
    return impl_->fonts->font_metrics(font);
}

float Context::glyph_advance(const FontId& font, char32_t c) const {
    return impl_->fonts->advance(font, c);
}

const GlyphMetrics& Context::glyph_metrics() const {
    return *impl_->fonts;
}

std::expected<TextureHandle, TextureError>
Context::load_texture(std::string name, const ColorImage& image, const TextureOptions& options) {
    if (image.width == 0 || image.height == 0) {
        return std::unexpected(TextureError::EmptyImage);
    }
    if (image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return std::unexpected(TextureError::WrongSize);
    }
    if (image.width > max_texture_side() || image.height > max_texture_side()) {
        return std::unexpected(TextureError::TooLarge);
    }
    TextureId id{};
    if (impl_->options.texture_backend != nullptr) {
        id = impl_->options.texture_backend->create(image, options);
        if (id.value == 0) {
            return std::unexpected(TextureError::UploadFailed);
        }
    } else {
        id = TextureId{impl_->next_fake_texture++};
    }
    ++impl_->texture_uploads.uploads;
    impl_->texture_uploads.bytes += image.rgba.size();
    return TextureHandle(std::make_shared<const TextureHandle::Record>(
        id, image.width, image.height, std::move(name), impl_->texture_queue));
}

TextureUploadCount Context::texture_upload_count() const {
    return impl_->texture_uploads;
}

std::uint32_t Context::max_texture_side() const {
    return impl_->options.texture_backend != nullptr
               ? impl_->options.texture_backend->max_texture_side()
               : 16384;
}

float Context::animate_value(Id id, float target, float seconds) {
    const double now = impl_->input.time;
    auto [it, inserted] = impl_->animations.try_emplace(id);
    detail::Animation& a = it->second;
    a.last_used_pass = impl_->cumulative_pass_nr;
    if (inserted) {
        a = {target, target, now, 0.0f, impl_->cumulative_pass_nr};
        return target;
    }
    const auto value_at = [&](double t) {
        if (a.duration <= 0.0f || t >= a.start + a.duration) {
            return a.to;
        }
        const float f = static_cast<float>((t - a.start) / a.duration);
        return a.from + (a.to - a.from) * std::clamp(f, 0.0f, 1.0f);
    };
    if (a.to != target) {
        a.from = value_at(now);
        a.to = target;
        a.start = now;
        a.duration = std::max(seconds, 0.0f);
    }
    const float v = value_at(now);
    if (v != a.to) {
        request_repaint();
    }
    return v;
}

float Context::animate_bool(Id id, bool value, std::optional<float> seconds) {
    return animate_value(id, value ? 1.0f : 0.0f, seconds.value_or(style().animation_time));
}

std::shared_ptr<Plugin> Context::add_plugin(std::shared_ptr<Plugin> plugin) {
    if (!plugin) {
        return nullptr;
    }
    const Plugin& p = *plugin;
    for (const auto& existing : impl_->plugins) {
        const Plugin& e = *existing;
        if (typeid(e) == typeid(p)) {
            return existing;
        }
    }
    impl_->plugins.push_back(plugin);
    plugin->setup(*this);
    return plugin;
}

const std::vector<std::shared_ptr<Plugin>>& Context::plugins() const {
    return impl_->plugins;
}

void Context::on_begin_pass(std::string name, std::function<void(Context&)> callback) {
    impl_->begin_callbacks.emplace_back(std::move(name), std::move(callback));
}

void Context::on_end_pass(std::string name, std::function<void(Context&)> callback) {
    impl_->end_callbacks.emplace_back(std::move(name), std::move(callback));
}

bool Context::accessibility_active() const {
    return impl_->a11y.active;
}

void Context::set_accessibility_active(bool active) {
    impl_->a11y.active = active;
}

A11yNode* Context::accessibility_node(Id id) {
    return impl_->node(id);
}

A11yNode* Context::accessibility_child(Id parent, Id child) {
    if (!impl_->a11y.active) {
        return nullptr;
    }
    return &impl_->ensure_node(child, parent);
}

void Context::announce(Id node, Rect bounds, Id parent, std::string text) {
    if (!impl_->a11y.active) {
        return;
    }
    A11yNode& n = impl_->ensure_node(node, parent.is_null() ? impl_->a11y.root : parent);
    n.role = Role::Status;
    n.live = Live::Polite;
    n.label = std::move(text);
    n.bounds = bounds;
}

ContextStats Context::stats() const {
    ContextStats s;
    s.temp_memory = impl_->memory.temp_count();
    s.persisted_memory = impl_->memory.persisted_count();
    s.layers = impl_->layers.size();
    s.widgets = impl_->widgets.size();
    s.galley_cache = impl_->galleys.size();
    for (const auto& [id, l] : impl_->layers) {
        s.shapes += l->shapes.size();
    }
    s.animations = impl_->animations.size();
    s.baked_fonts = impl_->fonts->baked_count();
    s.interaction_records = impl_->a11y.nodes.size() + impl_->z_list.size();
    return s;
}

} // namespace quorvane::app::ui
