// The system clipboard as one process-wide service: read an image, write an
// image, read text, from any thread. The service in use sits behind a
// read-write lock held only to take a reference to it, so a slow clipboard
// never holds the lock.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::clipboard {

struct ClipboardImage {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<std::uint8_t> bytes{}; // 8-bit RGBA, row after row, no gaps
};

class ClipboardBackend {
public:
    ClipboardBackend() = default;
    ClipboardBackend(const ClipboardBackend&) = delete;
    ClipboardBackend& operator=(const ClipboardBackend&) = delete;
    virtual ~ClipboardBackend() = default;

    // The clipboard's image, or why there is none (no image, no clipboard,
    // undecodable data, larger than 512 MiB decoded).
    virtual std::expected<ClipboardImage, std::string> read_image() = 0;
    // True when the clipboard now holds the image.
    virtual bool write_image(ClipboardImage image) = 0;
    virtual std::optional<std::string> read_text() = 0;
};

// The system clipboard (X11). It keeps no state of its own between calls.
// Reduced for now: Wayland sessions reach it only through XWayland.
class SystemClipboard final : public ClipboardBackend {
public:
    std::expected<ClipboardImage, std::string> read_image() override;
    bool write_image(ClipboardImage image) override;
    std::optional<std::string> read_text() override;
};

// The backend in use: created on first use as a SystemClipboard.
std::shared_ptr<ClipboardBackend> clipboard_backend();

// The override text when one is set (nothing in the program sets one),
// otherwise the clipboard's text.
std::optional<std::string> clipboard_text();

// What the edit tools remember about whether the clipboard holds an image.
struct ClipboardImageState {
    bool has_image = false;
    std::optional<std::chrono::steady_clock::time_point> last_check{};
    bool check_requested = false;
};

// The process-wide record and its mutex.
struct ClipboardImageCell {
    std::mutex mutex;
    ClipboardImageState state;
};
ClipboardImageCell& clipboard_image_state();

// SipHash-1-3 with a zero key over width, height and byte count (each a
// 64-bit little-endian number) and then the bytes. Only compared within one
// run of the program.
std::uint64_t clipboard_image_fingerprint(std::uint64_t width, std::uint64_t height, const std::vector<std::uint8_t>& bytes);

} // namespace quorvane::app::clipboard
