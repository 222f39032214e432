// Textures of the GPU back-end. An upload gives a handle; copies of a handle
// share the texture, and the texture is freed (on the interface thread, at
// the next frame boundary) when the last copy goes, wherever that happens.
#pragma once

#include "app/src/ui/shapes.hpp"
#include "app/src/ui/types.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorvane::app::ui {

struct TextureOptions {
    enum class Filter : std::uint8_t { Linear, Nearest };
    enum class Wrap : std::uint8_t { Clamp, Repeat };
    Filter magnification = Filter::Linear;
    Filter minification = Filter::Linear;
    Wrap wrap = Wrap::Clamp;
    bool mipmaps = false;
    friend bool operator==(const TextureOptions&, const TextureOptions&) = default;
};

// Straight-alpha RGBA pixels, row after row, 4 bytes a pixel.
struct ColorImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba{};
};

// What the GPU layer does with textures; the OpenGL back-end and the testing
// harness's counting back-end implement it. Called on the interface thread.
class TextureBackend {
public:
    TextureBackend() = default;
    TextureBackend(const TextureBackend&) = delete;
    TextureBackend& operator=(const TextureBackend&) = delete;
    virtual ~TextureBackend() = default;
    // A new texture holding `image`; an id of 0 means the upload failed.
    virtual TextureId create(const ColorImage& image, const TextureOptions& options) = 0;
    virtual void destroy(TextureId id) = 0;
    [[nodiscard]] virtual std::uint32_t max_texture_side() const = 0;
};

// Textures whose last handle went, waiting to be freed on the interface thread.
class TextureFreeQueue {
public:
    void push(TextureId id);
    std::vector<TextureId> take();

private:
    std::mutex mutex_;
    std::vector<TextureId> ids_;
};

class TextureHandle {
public:
    TextureHandle() = default; // no texture
    [[nodiscard]] TextureId id() const { return record_ ? record_->id : TextureId{}; }
    [[nodiscard]] std::uint32_t width() const { return record_ ? record_->width : 0; }
    [[nodiscard]] std::uint32_t height() const { return record_ ? record_->height : 0; }
    [[nodiscard]] Vec2 size_vec2() const {
        return {static_cast<float>(width()), static_cast<float>(height())};
    }
    [[nodiscard]] const std::string& name() const;
    [[nodiscard]] bool is_valid() const { return record_ != nullptr; }
    // How many handles share the texture (for tests).
    [[nodiscard]] long use_count() const { return record_.use_count(); }

    struct Record {
        Record(
            TextureId texture,
            std::uint32_t w,
            std::uint32_t h,
            std::string n,
            std::shared_ptr<TextureFreeQueue> q)
            : id(texture)
            , width(w)
            , height(h)
            , name(std::move(n))
            , queue(std::move(q)) {}
        Record(const Record&) = delete;
        Record& operator=(const Record&) = delete;
        ~Record();
        TextureId id{};
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::string name{};
        std::shared_ptr<TextureFreeQueue> queue{};
    };
    explicit TextureHandle(std::shared_ptr<const Record> record)
        : record_(std::move(record)) {}

private:
    std::shared_ptr<const Record> record_{};
};

struct TextureUploadCount {
    std::uint64_t uploads = 0;
    std::uint64_t bytes = 0;
};

enum class TextureError : std::uint8_t {
    EmptyImage,   // width or height 0
    WrongSize,    // the pixel buffer is not width × height × 4 bytes
    TooLarge,     // a side exceeds the back-end's largest texture side
    UploadFailed, // the back-end refused it
};

} // namespace quorvane::app::ui
