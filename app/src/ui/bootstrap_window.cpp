#include "app/src/ui/bootstrap_window.hpp"

#include "core/src/support/logging.hpp"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <memory>

namespace quorvane::app::ui {

namespace {

template <auto Release>
struct ReleaseWith {
    void operator()(auto* p) const noexcept { Release(p); }
};

using SdlWindow = std::unique_ptr<SDL_Window, ReleaseWith<SDL_DestroyWindow>>;
using GlContext = std::unique_ptr<void, ReleaseWith<SDL_GL_DeleteContext>>;

struct SdlLibrary {
    bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    SdlLibrary() = default;
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
    ~SdlLibrary() { SDL_Quit(); }
};

struct ImGuiSession {
    ImGuiSession(SDL_Window* window, void* gl) {
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr; // the program keeps its own state file
        ImGui::StyleColorsLight();
        ImGui_ImplSDL2_InitForOpenGL(window, gl);
        ImGui_ImplOpenGL3_Init("#version 130");
    }
    ImGuiSession(const ImGuiSession&) = delete;
    ImGuiSession& operator=(const ImGuiSession&) = delete;
    ~ImGuiSession() {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
};

struct Texture {
    GLuint id = 0;
    explicit Texture(const PageImage& image) {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(
            GL_TEXTURE_2D,
            0,
            GL_RGBA,
            image.width,
            image.height,
            0,
            GL_RGBA,
            GL_UNSIGNED_BYTE,
            image.rgba.data());
    }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture() { glDeleteTextures(1, &id); }
};

void draw_content(const BootstrapContent& content, const Texture* texture) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(viewport->WorkSize);
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0x5a, 0x5a, 0x5e, 0xff));
    ImGui::Begin("page", nullptr, flags);
    if (!content.message.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0xff, 0xff, 0xff, 0xff));
        ImGui::TextWrapped("%s", content.message.c_str());
        ImGui::PopStyleColor();
    }
    if (texture && content.page) {
        // Fit the page to the window width, at most its natural size.
        const float avail = ImGui::GetContentRegionAvail().x;
        const float scale = std::min(1.0f, avail / static_cast<float>(content.page->width));
        const ImVec2 size(
            static_cast<float>(content.page->width) * scale,
            static_cast<float>(content.page->height) * scale);
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (avail - size.x) / 2));
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture->id)), size);
    }
    ImGui::End();
    ImGui::PopStyleColor();
}

} // namespace

int run_bootstrap_window(const BootstrapContent& content) {
    auto log = core::support::logger("quorvane_app::ui");
    SdlLibrary sdl;
    if (!sdl.ok) {
        log->error("SDL indisponible : {}", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const SdlWindow window(SDL_CreateWindow(
        content.title.c_str(),
        SDL_WINDOWPOS_CENTERED,
        SDL_WINDOWPOS_CENTERED,
        1024,
        768,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        log->error("fenêtre impossible à créer : {}", SDL_GetError());
        return 1;
    }
    const GlContext gl(SDL_GL_CreateContext(window.get()));
    if (!gl) {
        log->error("contexte OpenGL impossible à créer : {}", SDL_GetError());
        return 1;
    }
    SDL_GL_MakeCurrent(window.get(), gl.get());
    SDL_GL_SetSwapInterval(1);

    const ImGuiSession imgui(window.get(), gl.get());
    std::unique_ptr<Texture> texture;
    if (content.page) {
        texture = std::make_unique<Texture>(*content.page);
    }

    bool running = true;
    while (running) {
        // Nothing changes between events: wait for one instead of spinning.
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 500) != 0) {
            do {
                ImGui_ImplSDL2_ProcessEvent(&event);
                if (event.type == SDL_QUIT ||
                    (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
                     event.window.windowID == SDL_GetWindowID(window.get()))) {
                    running = false;
                }
            } while (SDL_PollEvent(&event) != 0);
        }
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        draw_content(content, texture.get());
        ImGui::Render();
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(window.get(), &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.35f, 0.35f, 0.37f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        SDL_GL_SwapWindow(window.get());
    }
    texture.reset(); // while the GL context is still current
    return 0;
}

} // namespace quorvane::app::ui
