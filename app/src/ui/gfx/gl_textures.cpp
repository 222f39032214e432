#include "app/src/ui/gfx/gl_textures.hpp"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <optional>
#include <string>

namespace quorvane::app::ui::gfx {

namespace {

constexpr GLenum lose_context_on_reset = 0x8252;
constexpr GLenum guilty_context_reset = 0x8253;
constexpr GLenum reset_notification_strategy = 0x8256;
constexpr GLenum debug_output = 0x92E0;
constexpr GLenum debug_output_synchronous = 0x8242;
constexpr GLenum debug_type_error = 0x824C;
constexpr GLenum debug_severity_high = 0x9146;

using DebugProc = void (*)(GLenum, GLenum, GLuint, GLenum, GLsizei, const GLchar*, const void*);
using DebugMessageCallback = void (*)(DebugProc, const void*);

std::string gl_string(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s != nullptr ? std::string(s) : std::string();
}

void on_debug_message(
    GLenum /*source*/,
    GLenum type,
    GLuint /*id*/,
    GLenum severity,
    GLsizei length,
    const GLchar* message,
    const void* user) {
    if (type != debug_type_error || severity != debug_severity_high || user == nullptr ||
        message == nullptr) {
        return;
    }
    const auto* state = static_cast<const RenderState*>(user);
    state->report_error(
        length >= 0 ? std::string(message, static_cast<std::size_t>(length))
                    : std::string(message));
}

} // namespace

GlTextures::GlTextures() {
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    max_side_ = side > 0 ? static_cast<std::uint32_t>(side) : 2048;
}

TextureId GlTextures::create(const ColorImage& image, const TextureOptions& options) {
    // Storage of this size and these options kept from a texture that went
    // is only filled again; otherwise a texture is made.
    const std::optional<TextureId> kept = take_pooled_texture(pool_, image.width, image.height, options);
    GLuint id = kept ? static_cast<GLuint>(kept->value) : 0;
    if (id == 0) {
        glGenTextures(1, &id);
        if (id == 0) {
            return {};
        }
    }
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glBindTexture(GL_TEXTURE_2D, id);
    const auto width = static_cast<GLsizei>(image.width);
    const auto height = static_cast<GLsizei>(image.height);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (kept) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    } else {
        const auto filter = [](TextureOptions::Filter f) {
            return static_cast<GLint>(f == TextureOptions::Filter::Linear ? GL_LINEAR : GL_NEAREST);
        };
        const GLint wrap = options.wrap == TextureOptions::Wrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter(options.minification));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter(options.magnification));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexImage2D(
            GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    }
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &id);
        return {};
    }
    sizes_.insert_or_assign(id, PooledTexture{TextureId{id}, image.width, image.height, options});
    return TextureId{id};
}

void GlTextures::destroy(TextureId id) {
    if (id.value == 0) {
        return;
    }
    const auto found = sizes_.find(id.value);
    if (found == sizes_.end()) {
        return;
    }
    const PooledTexture texture = found->second;
    sizes_.erase(found);
    for (const TextureId gone : keep_pooled_texture(pool_, texture)) {
        const auto name = static_cast<GLuint>(gone.value);
        glDeleteTextures(1, &name);
    }
}

AdapterInfo current_adapter() {
    AdapterInfo info;
    info.api = Api::Gl;
    info.name = gl_string(GL_RENDERER);
    info.driver = gl_string(GL_VENDOR);
    info.driver_info = gl_string(GL_VERSION);
    info.device_type = device_type_of_renderer(info.name);
    return info;
}

bool current_context_is_robust() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    GLint strategy = 0;
    glGetIntegerv(reset_notification_strategy, &strategy);
    return glGetError() == GL_NO_ERROR && static_cast<GLenum>(strategy) == lose_context_on_reset;
}

GlHealth::GlHealth(const RenderState& state)
    : state_(state) {
    if (current_context_is_robust()) {
        for (const char* name :
             {"glGetGraphicsResetStatus",
              "glGetGraphicsResetStatusKHR",
              "glGetGraphicsResetStatusARB"}) {
            if (void* f = SDL_GL_GetProcAddress(name)) {
                reset_status_ = reinterpret_cast<unsigned (*)()>(f);
                break;
            }
        }
    }
    for (const char* name : {"glDebugMessageCallback", "glDebugMessageCallbackKHR"}) {
        if (void* f = SDL_GL_GetProcAddress(name)) {
            reinterpret_cast<DebugMessageCallback>(f)(&on_debug_message, &state_);
            glEnable(debug_output);
            glEnable(debug_output_synchronous);
            debug_output_ = glGetError() == GL_NO_ERROR;
            break;
        }
    }
}

GlHealth::~GlHealth() {
    if (debug_output_) {
        glDisable(debug_output);
    }
}

bool GlHealth::poll() {
    if (lost_ || reset_status_ == nullptr) {
        return lost_;
    }
    const unsigned status = reset_status_();
    if (status != GL_NO_ERROR) {
        lost_ = true;
        const DeviceLostReason reason = status == guilty_context_reset ? DeviceLostReason::Destroyed
                                                                       : DeviceLostReason::Unknown;
        state_.report_device_lost(
            reason, "device lost (OpenGL context reset " + std::to_string(status) + ")");
    }
    return lost_;
}

} // namespace quorvane::app::ui::gfx
