#include "app/src/ui/runner.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/context_impl.hpp"
#include "app/src/ui/gfx/gl_textures.hpp"
#include "app/src/ui/persistence.hpp"
#include "app/src/ui/platform/desktop_scale.hpp"
#include "app/src/ui/platform/native_handle.hpp"
#include "app/src/ui/platform/sdl_events.hpp"
#include "app/src/ui/platform/system_close.hpp"
#include "app/src/ui/platform/window_title.hpp"
#include "core/src/support/logging.hpp"

#include <SDL.h>
#include <SDL_opengl.h>
#include <fmt/format.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <system_error>

namespace quorvane::app::ui {

namespace {

using Clock = std::chrono::steady_clock;

template <auto Release>
struct ReleaseWith {
    void operator()(auto* p) const noexcept { Release(p); }
};
using SdlWindowPtr = std::unique_ptr<SDL_Window, ReleaseWith<SDL_DestroyWindow>>;
using SdlCursorPtr = std::unique_ptr<SDL_Cursor, ReleaseWith<SDL_FreeCursor>>;
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, ReleaseWith<SDL_FreeSurface>>;

struct GlContextDeleter {
    void operator()(void* c) const noexcept { SDL_GL_DeleteContext(c); }
};
using GlContextPtr = std::unique_ptr<void, GlContextDeleter>;

auto log() {
    return core::support::logger("quorvane_app::ui");
}

// SDL's lifetime: made first, ended last.
class SdlLibrary {
public:
    SdlLibrary() {
        // SIGTERM is the system's close request, handled by our own watcher;
        // SIGINT keeps its default.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ok_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
    ~SdlLibrary() { SDL_Quit(); }
    [[nodiscard]] bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// The ImGui OpenGL 3 renderer of a context, for the life of the object.
class RendererSession {
public:
    explicit RendererSession(ImGuiContext* imgui)
        : imgui_(imgui) {
        const detail::ImGuiScope scope(imgui_);
        ok_ = ImGui_ImplOpenGL3_Init("#version 330 core");
    }
    RendererSession(const RendererSession&) = delete;
    RendererSession& operator=(const RendererSession&) = delete;
    ~RendererSession() {
        if (ok_) {
            const detail::ImGuiScope scope(imgui_);
            ImGui_ImplOpenGL3_Shutdown();
        }
    }
    [[nodiscard]] bool ok() const { return ok_; }

private:
    ImGuiContext* imgui_;
    bool ok_ = false;
};

SDL_SystemCursor system_cursor(CursorIcon icon) {
    switch (icon) {
    case CursorIcon::PointingHand:
    case CursorIcon::Grab:
        return SDL_SYSTEM_CURSOR_HAND;
    case CursorIcon::Text:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case CursorIcon::Crosshair:
    case CursorIcon::ZoomIn:
    case CursorIcon::ZoomOut:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case CursorIcon::Move:
    case CursorIcon::Grabbing:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case CursorIcon::ResizeHorizontal:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case CursorIcon::ResizeVertical:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case CursorIcon::ResizeNwSe:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case CursorIcon::ResizeNeSw:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case CursorIcon::NotAllowed:
        return SDL_SYSTEM_CURSOR_NO;
    case CursorIcon::Progress:
        return SDL_SYSTEM_CURSOR_WAITARROW;
    case CursorIcon::Wait:
        return SDL_SYSTEM_CURSOR_WAIT;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// The cursors of the frames: system cursors made once, custom images kept
// while they stay the same.
class Cursors {
public:
    void apply(const PlatformOutput& out) {
        if (out.cursor_icon == CursorIcon::None && !out.custom_cursor) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        SDL_ShowCursor(SDL_ENABLE);
        SDL_Cursor* wanted = nullptr;
        if (out.custom_cursor && out.custom_cursor->size > 0 &&
            out.custom_cursor->rgba.size() ==
                static_cast<std::size_t>(out.custom_cursor->size) * out.custom_cursor->size * 4) {
            if (!custom_ || custom_image_ != *out.custom_cursor) {
                custom_image_ = *out.custom_cursor;
                const int s = static_cast<int>(custom_image_.size);
                SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
                    custom_image_.rgba.data(), s, s, 32, s * 4, SDL_PIXELFORMAT_RGBA32));
                custom_.reset(
                    surface ? SDL_CreateColorCursor(
                                  surface.get(),
                                  static_cast<int>(custom_image_.hotspot.x),
                                  static_cast<int>(custom_image_.hotspot.y))
                            : nullptr);
            }
            wanted = custom_.get();
        }
        if (wanted == nullptr) {
            const SDL_SystemCursor id = system_cursor(out.cursor_icon);
            auto& slot = system_[id];
            if (!slot) {
                slot.reset(SDL_CreateSystemCursor(id));
            }
            wanted = slot.get();
        }
        if (wanted != nullptr && wanted != current_) {
            SDL_SetCursor(wanted);
            current_ = wanted;
        }
    }

private:
    std::map<SDL_SystemCursor, SdlCursorPtr> system_;
    SdlCursorPtr custom_;
    CursorImage custom_image_{};
    SDL_Cursor* current_ = nullptr;
};

// A GL 3.3 core context, with robust access and a reset notification when
// the driver grants them.
GlContextPtr make_gl_context(SDL_Window* window, bool& robust) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_LOSE_CONTEXT);
    GlContextPtr gl(SDL_GL_CreateContext(window));
    robust = gl != nullptr;
    if (!gl) {
        log()->debug("contexte OpenGL robuste refusé : {}", SDL_GetError());
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
        SDL_GL_SetAttribute(
            SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_NO_NOTIFICATION);
        gl.reset(SDL_GL_CreateContext(window));
    }
    return gl;
}

// Refuses back-ends this build cannot use and sets what the chosen one needs
// in the environment before SDL starts.
std::expected<void, RunError>
prepare_backend(const NativeOptions& options, const gfx::BackendRequest& request) {
    const std::string word(gfx::backend_word(request.kind));
    if (request.simulate_failure) {
        return std::unexpected(RunError{fmt::format("échec simulé du moteur {}", word), true});
    }
    switch (request.kind) {
    case gfx::BackendKind::Vulkan:
    case gfx::BackendKind::Dx12:
    case gfx::BackendKind::Metal:
        return std::unexpected(
            RunError{fmt::format("back-end {} not available in this build", word), true});
    case gfx::BackendKind::Logiciel:
        // Mesa's software rasteriser; the renderer is checked once it runs.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        break;
    default:
        break;
    }
    // The window class under which desktops group the window.
    setenv("SDL_VIDEO_X11_WMCLASS", options.app_id.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.app_id.c_str(), 0);
    return {};
}

// The hidden window with its minimum size and icon (SDL reads the icon's
// pixels through a mutable pointer).
std::expected<SdlWindowPtr, RunError> create_window(NativeOptions& options) {
    SdlWindowPtr window(SDL_CreateWindow(
        options.title.c_str(),
        SDL_WINDOWPOS_CENTERED,
        SDL_WINDOWPOS_CENTERED,
        static_cast<int>(options.inner_size.x),
        static_cast<int>(options.inner_size.y),
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
    if (!window) {
        return std::unexpected(RunError{fmt::format("OpenGL window: {}", SDL_GetError()), true});
    }
    platform::set_window_title(window.get(), options.title);
    SDL_SetWindowMinimumSize(
        window.get(),
        static_cast<int>(options.min_inner_size.x),
        static_cast<int>(options.min_inner_size.y));
    if (options.icon && options.icon->width > 0 &&
        options.icon->rgba.size() ==
            static_cast<std::size_t>(options.icon->width) * options.icon->height * 4) {
        const SdlSurfacePtr icon(SDL_CreateRGBSurfaceWithFormatFrom(
            options.icon->rgba.data(),
            static_cast<int>(options.icon->width),
            static_cast<int>(options.icon->height),
            32,
            static_cast<int>(options.icon->width) * 4,
            SDL_PIXELFORMAT_RGBA32));
        if (icon) {
            SDL_SetWindowIcon(window.get(), icon.get());
        }
    }
    return window;
}

std::optional<std::string> read_clipboard_text() {
    if (SDL_HasClipboardText() != SDL_TRUE) {
        return std::nullopt;
    }
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return std::nullopt;
    }
    std::string out(text);
    SDL_free(text);
    return out;
}

ContextOptions context_options_for(gfx::GlTextures* textures) {
    ContextOptions options;
    options.texture_backend = textures;
    options.on_font_atlas_changed = [] {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    };
    options.clipboard_reader = read_clipboard_text;
    return options;
}

// What the event loop keeps from one frame to the next.
struct LoopState {
    bool close_next = false; // the application asked to close
    std::optional<Clock::time_point> frame_due{};
    bool shown = false;
    bool first_frame = true;
    bool text_input = false;
};

// What the loop waits with: the window's wake-up event, the SIGTERM watcher,
// the event translator and the save points.
struct Waiting {
    Uint32 wake_event = 0;
    Uint32 window_id = 0;
    // Window coordinates per point beyond the zoom: the desktop's scale on
    // X11, where SDL measures windows in pixels.
    float desktop_scale = 1.0f;
    platform::SystemCloseWatcher* system_close = nullptr;
    platform::SdlEventTranslator* translator = nullptr;
    Storage* storage = nullptr;
    SaveSchedule* saves = nullptr;
};

// Sleeps until input, a repaint that falls due (asked by the last frame, or
// by another thread through the repaint signal), or the next save point. A
// wake-up from another thread only makes the loop look at the deadlines
// again. Fills `raw` with the events; whether a close was asked.
bool wait_for_frame(Context& ctx, const Waiting& waiting, LoopState& loop, RawInput& raw) {
    bool close_requested = std::exchange(loop.close_next, false);
    const float zoom = ctx.zoom_factor() * waiting.desktop_scale;
    bool run_frame = loop.first_frame || close_requested;
    while (!run_frame) {
        std::optional<Clock::time_point> due = loop.frame_due;
        if (const auto asked = ctx.repaint_signal()->deadline()) {
            due = due ? std::min(*due, *asked) : *asked;
        }
        if (waiting.storage != nullptr) {
            const auto save_at = Clock::now() + waiting.saves->remaining(Clock::now());
            due = due ? std::min(*due, save_at) : save_at;
        }
        SDL_Event e;
        int got = 0;
        if (!due) {
            got = SDL_WaitEvent(&e);
        } else {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*due - Clock::now()).count();
            got = left <= 0 ? SDL_PollEvent(&e)
                            : SDL_WaitEventTimeout(
                                  &e, static_cast<int>(std::min<long long>(left, 1 << 30)));
        }
        while (got != 0) {
            if (e.type != waiting.wake_event) {
                close_requested = waiting.translator->translate(e, waiting.window_id, zoom, raw) ||
                                  close_requested;
                run_frame = true;
            }
            got = SDL_PollEvent(&e);
        }
        run_frame =
            run_frame || (due && Clock::now() >= *due) || waiting.system_close->has_request();
    }
    return close_requested;
}

// The window as it stands: size, pixels per point, flags and the close
// requests of this frame.
void describe_window(
    SDL_Window* window,
    float desktop_scale,
    const Context& ctx,
    Clock::time_point start,
    bool close_requested,
    bool system_asks,
    RawInput& raw) {
    int w = 0;
    int h = 0;
    int dw = 0;
    int dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    const float zoom = ctx.zoom_factor() * desktop_scale;
    const Uint32 flags = SDL_GetWindowFlags(window);
    raw.screen_rect =
        Rect::from_min_size({}, {static_cast<float>(w) / zoom, static_cast<float>(h) / zoom});
    raw.time = std::chrono::duration<double>(Clock::now() - start).count();
    raw.viewport.native_pixels_per_point =
        (w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f) * desktop_scale;
    raw.viewport.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    raw.viewport.minimized = (flags & SDL_WINDOW_MINIMIZED) != 0;
    raw.viewport.focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
    raw.viewport.close_requested = close_requested;
    raw.viewport.system_close_requested = system_asks;
}

// Draws the frame unless the GL context was lost, and shows the window after
// its first frame.
void draw_frame(
    SDL_Window* window,
    Context& ctx,
    App& app,
    gfx::GlHealth& health,
    const FullOutput& out,
    LoopState& loop) {
    if (!health.poll()) {
        int dw = 0;
        int dh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        const auto clear = app.clear_color();
        glViewport(0, 0, dw, dh);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        {
            const detail::ImGuiScope scope(ctx.impl().imgui);
            ImGui_ImplOpenGL3_RenderDrawData(
                const_cast<ImDrawData*>(static_cast<const ImDrawData*>(out.draw.draw_data)));
        }
        SDL_GL_SwapWindow(window);
    }
    if (!loop.shown) {
        SDL_ShowWindow(window);
        loop.shown = true;
    }
    loop.first_frame = false;
}

// Cursor, clipboard, links and the input method's place.
void apply_platform_output(
    const PlatformOutput& platform, float zoom, Cursors& cursors, LoopState& loop) {
    cursors.apply(platform);
    if (!platform.copied_text.empty()) {
        SDL_SetClipboardText(platform.copied_text.back().c_str());
    }
    for (const std::string& url : platform.open_urls) {
        SDL_OpenURL(url.c_str());
    }
    if (platform.ime) {
        const Rect c = platform.ime->cursor_rect;
        SDL_Rect r{
            static_cast<int>(c.min.x * zoom),
            static_cast<int>(c.min.y * zoom),
            std::max(1, static_cast<int>(c.width() * zoom)),
            std::max(1, static_cast<int>(c.height() * zoom))};
        SDL_SetTextInputRect(&r);
        if (!loop.text_input) {
            SDL_StartTextInput();
            loop.text_input = true;
        }
    }
}

// The application's commands to the window. Whether a close was cancelled.
bool apply_viewport_commands(
    SDL_Window* window, const std::vector<ViewportCommand>& commands, LoopState& loop) {
    bool cancelled = false;
    for (const ViewportCommand& cmd : commands) {
        switch (cmd.kind) {
        case ViewportCommand::Kind::Close:
            loop.close_next = true;
            break;
        case ViewportCommand::Kind::CancelClose:
            cancelled = true;
            break;
        case ViewportCommand::Kind::Title:
            platform::set_window_title(window, cmd.text);
            break;
        case ViewportCommand::Kind::Fullscreen:
            SDL_SetWindowFullscreen(window, cmd.flag ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            break;
        case ViewportCommand::Kind::Minimized:
            if (cmd.flag) {
                SDL_MinimizeWindow(window);
            } else {
                SDL_RestoreWindow(window);
            }
            break;
        case ViewportCommand::Kind::Focus:
            SDL_RaiseWindow(window);
            break;
        }
    }
    return cancelled;
}

void save_now(Storage& storage, Context& ctx, App& app) {
    run_save_point(storage, ctx.memory(), app.persist_memory(), [&](Storage& s) { app.save(s); });
}

// Everything the running window holds, made in order and released in reverse.
struct Window {
    SdlWindowPtr window;
    GlContextPtr gl;
    bool robust = false;
    float desktop_scale = 1.0f;
};

// On X11 the window is made in pixels: its sizes grow with the desktop's scale.
float apply_desktop_scale(SDL_Window* window, const NativeOptions& options) {
    const float scale = platform::desktop_scale_of(window);
    if (scale != 1.0f) {
        SDL_SetWindowMinimumSize(
            window,
            static_cast<int>(options.min_inner_size.x * scale),
            static_cast<int>(options.min_inner_size.y * scale));
        SDL_SetWindowSize(
            window,
            static_cast<int>(options.inner_size.x * scale),
            static_cast<int>(options.inner_size.y * scale));
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    log()->info("échelle du bureau : {}", scale);
    return scale;
}

std::expected<Window, RunError> open_gl_window(NativeOptions& options) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    auto window = create_window(options);
    if (!window) {
        return std::unexpected(std::move(window.error()));
    }
    Window out{std::move(*window), nullptr, false, 1.0f};
    out.desktop_scale = apply_desktop_scale(out.window.get(), options);
    out.gl = make_gl_context(out.window.get(), out.robust);
    if (!out.gl) {
        return std::unexpected(RunError{fmt::format("OpenGL context: {}", SDL_GetError()), true});
    }
    SDL_GL_MakeCurrent(out.window.get(), out.gl.get());
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return out;
}

// A debug record of the window's start-up steps, in milliseconds since
// run_native began (SPDLOG_LEVEL=quorvane_app::ui=debug).
void log_window_step(Clock::time_point began, std::string_view step) {
    if (log()->should_log(spdlog::level::debug)) {
        log()->debug(
            "ouverture de la fenêtre : {} à {:.1f} ms",
            step,
            std::chrono::duration<double, std::milli>(Clock::now() - began).count());
    }
}

// Runs frames until the application closes, then the last save point.
void run_frames(
    Context& ctx,
    App& app,
    const Window& window,
    gfx::GlHealth& health,
    WindowFrame& frame,
    Waiting waiting) {
    Cursors cursors;
    const Clock::time_point start = Clock::now();
    SaveSchedule saves(app.auto_save_interval(), start);
    waiting.saves = &saves;
    LoopState loop;
    for (bool running = true; running;) {
        RawInput raw;
        bool close_requested = wait_for_frame(ctx, waiting, loop, raw);
        loop.frame_due.reset();
        (void)ctx.repaint_signal()->take_deadline_if_due(Clock::now());
        const bool system_asks = waiting.system_close->take_request();
        close_requested = close_requested || system_asks;
        describe_window(
            window.window.get(),
            window.desktop_scale,
            ctx,
            start,
            close_requested,
            system_asks,
            raw);
        const float zoom = ctx.zoom_factor() * window.desktop_scale;
        app.raw_input_hook(raw);

        {
            const detail::ImGuiScope scope(ctx.impl().imgui);
            ImGui_ImplOpenGL3_NewFrame();
        }
        const bool first = loop.first_frame;
        const FullOutput out = ctx.run(std::move(raw), [&](Context& c) { app.update(c, frame); });
        if (first) {
            log_window_step(start, "première passe faite");
        }
        draw_frame(window.window.get(), ctx, app, health, out, loop);
        if (first) {
            log_window_step(start, "première image dessinée");
        }
        apply_platform_output(out.platform, zoom, cursors, loop);
        const bool cancelled =
            apply_viewport_commands(window.window.get(), out.viewport_commands, loop);
        if (out.repaint_delay) {
            ctx.repaint_signal()->request_after(
                std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::duration<double>(std::max(*out.repaint_delay, 0.0))));
        }
        if (close_requested && !cancelled) {
            running = false;
        }
        if (waiting.storage != nullptr && saves.due(Clock::now())) {
            save_now(*waiting.storage, ctx, app);
            saves.saved(Clock::now());
        }
    }
    if (waiting.storage != nullptr) {
        save_now(*waiting.storage, ctx, app);
    }
}

} // namespace

std::expected<void, RunError> run_native(NativeOptions options, const AppCreator& create) {
    const Clock::time_point began = Clock::now();
    const gfx::BackendRequest request = options.graphics.value_or(gfx::BackendRequest{
        gfx::backend_from_environment().value_or(gfx::BackendKind::Auto), false});
    if (auto prepared = prepare_backend(options, request); !prepared) {
        return std::unexpected(std::move(prepared.error()));
    }
    SdlLibrary sdl;
    if (!sdl.ok()) {
        return std::unexpected(RunError{fmt::format("EventLoopError: {}", SDL_GetError()), true});
    }
    // Wake-ups from other threads and from SIGTERM. The SIGTERM watcher is in
    // place before the window exists, so a close request never finds the
    // default action (ending the process on the spot).
    const Uint32 wake_event = SDL_RegisterEvents(1);
    const auto wake = [wake_event]() {
        if (wake_event != static_cast<Uint32>(-1)) {
            SDL_Event e{};
            e.type = wake_event;
            SDL_PushEvent(&e);
        }
    };
    platform::SystemCloseWatcher system_close(wake);
    log_window_step(began, "SDL prêt");
    // The interface's fonts are built while the driver makes the window and
    // its graphics context; neither touches the other's state.
    std::future<std::unique_ptr<Context>> interface_context;
    try {
        interface_context = std::async(std::launch::async, [] {
            return std::make_unique<Context>(context_options_for(nullptr));
        });
    } catch (const std::system_error&) {
        // No thread to spare: the context is made below, in turn.
    }
    const auto window = open_gl_window(options);
    if (!window) {
        return std::unexpected(window.error());
    }
    log_window_step(began, "fenêtre et contexte OpenGL créés");

    const gfx::AdapterInfo adapter = gfx::current_adapter();
    if (request.kind == gfx::BackendKind::Logiciel && adapter.device_type != gfx::DeviceType::Cpu) {
        return std::unexpected(RunError{"aucun adaptateur logiciel sur ce système", true});
    }
    gfx::GlTextures textures;
    gfx::RenderState render_state(
        adapter, textures.max_texture_side(), window->robust && gfx::current_context_is_robust());
    gfx::GlHealth health(render_state);
    log()->info(
        "fenêtre : {} ({}, {})",
        adapter.name,
        adapter.driver_info,
        std::string(gfx::backend_word(request.kind)));

    std::unique_ptr<Context> made_context =
        interface_context.valid() ? interface_context.get()
                                  : std::make_unique<Context>(context_options_for(nullptr));
    Context& ctx = *made_context;
    ctx.set_texture_backend(&textures);
    ctx.repaint_signal()->set_waker(wake);
    log_window_step(began, "contexte de l'interface prêt");
    const RendererSession renderer(ctx.impl().imgui);
    if (!renderer.ok()) {
        return std::unexpected(RunError{"OpenGL renderer: shader set-up failed", true});
    }
    log_window_step(began, "rendu prêt");
    Storage* storage = options.storage.get();
    CreationContext creation{ctx, storage, &render_state};
    std::unique_ptr<App> app = create(creation);
    if (!app) {
        return std::unexpected(RunError{"no application", true});
    }
    if (storage != nullptr && app->persist_memory()) {
        load_persisted_memory(ctx.memory(), *storage);
    }
    WindowFrame frame{&render_state, platform::native_handle_of(window->window.get()), storage};
    platform::SdlEventTranslator translator(ctx.impl().options.clipboard_reader);
    run_frames(
        ctx,
        *app,
        *window,
        health,
        frame,
        Waiting{
            .wake_event = wake_event,
            .window_id = SDL_GetWindowID(window->window.get()),
            .desktop_scale = window->desktop_scale,
            .system_close = &system_close,
            .translator = &translator,
            .storage = storage,
            .saves = nullptr});

    app->on_exit();
    app.reset();
    // Textures whose handles went with the application.
    for (const TextureId id : ctx.impl().texture_queue->take()) {
        textures.destroy(id);
    }
    return {};
}

} // namespace quorvane::app::ui
