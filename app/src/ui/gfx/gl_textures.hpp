// OpenGL 3 textures and the GPU checks of the window's context: adapter
// strings, largest texture side, lost-device polling and the driver's error
// messages. UI thread only, with the window's context current.
#pragma once

#include "app/src/ui/gfx/backend.hpp"
#include "app/src/ui/gfx/texture_pool.hpp"
#include "app/src/ui/textures.hpp"

#include <cstdint>
#include <unordered_map>

namespace quorvane::app::ui::gfx {

// Textures whose last handle went are kept in a pool (texture_pool.hpp) and
// filled again by the next upload of the same size and options.
class GlTextures final : public TextureBackend {
public:
    GlTextures();
    TextureId create(const ColorImage& image, const TextureOptions& options) override;
    void destroy(TextureId id) override;
    [[nodiscard]] std::uint32_t max_texture_side() const override { return max_side_; }
    [[nodiscard]] std::size_t live() const { return sizes_.size(); }

private:
    std::uint32_t max_side_ = 0;
    // Size and options of every texture handed out and not yet destroyed.
    std::unordered_map<std::uint64_t, PooledTexture> sizes_{};
    TexturePool pool_{};
};

// GL_RENDERER, GL_VENDOR and GL_VERSION of the current context.
[[nodiscard]] AdapterInfo current_adapter();

// Watches the current context for a reset (robust contexts only) and passes
// the driver's error messages to a render state. Made once the context is
// current; the render state must outlive it.
class GlHealth {
public:
    explicit GlHealth(const RenderState& state);
    GlHealth(const GlHealth&) = delete;
    GlHealth& operator=(const GlHealth&) = delete;
    ~GlHealth();
    // True once a reset was seen (the render state was told, once).
    bool poll();
    [[nodiscard]] bool robust() const { return reset_status_ != nullptr; }

private:
    const RenderState& state_;
    unsigned (*reset_status_)() = nullptr;
    bool lost_ = false;
    bool debug_output_ = false;
};

// Whether the current context was made with robust access and a reset
// notification (so that a lost device can be noticed).
[[nodiscard]] bool current_context_is_robust();

} // namespace quorvane::app::ui::gfx
