#include "app/src/clipboard/clipboard.hpp"

#include "app/src/clipboard/siphash.hpp"
#include "app/src/ui/platform/x11_clipboard.hpp"

#include <shared_mutex>

namespace quorvane::app::clipboard {
namespace {

struct BackendCell {
    std::shared_mutex lock;
    std::shared_ptr<ClipboardBackend> backend = std::make_shared<SystemClipboard>();
};

BackendCell& backend_cell() {
    static BackendCell cell;
    return cell;
}

struct TextOverride {
    std::shared_mutex lock;
    std::optional<std::string> text;
};

TextOverride& text_override() {
    static TextOverride cell;
    return cell;
}

} // namespace

std::expected<ClipboardImage, std::string> SystemClipboard::read_image() {
    auto pixels = ui::platform::x11_read_clipboard_image();
    if (!pixels) {
        return std::unexpected(pixels.error());
    }
    return ClipboardImage{pixels->width, pixels->height, std::move(pixels->bytes)};
}

bool SystemClipboard::write_image(ClipboardImage image) {
    {
        // The next question of the edit tools reads the clipboard again.
        auto& cell = clipboard_image_state();
        std::lock_guard guard(cell.mutex);
        cell.state.last_check.reset();
    }
    return ui::platform::x11_write_clipboard_image({image.width, image.height, std::move(image.bytes)});
}

std::optional<std::string> SystemClipboard::read_text() {
    return ui::platform::x11_read_clipboard_text();
}

std::shared_ptr<ClipboardBackend> clipboard_backend() {
    auto& cell = backend_cell();
    std::shared_lock guard(cell.lock);
    return cell.backend;
}

std::optional<std::string> clipboard_text() {
    {
        auto& cell = text_override();
        std::shared_lock guard(cell.lock);
        if (cell.text) {
            return cell.text;
        }
    }
    return clipboard_backend()->read_text();
}

ClipboardImageCell& clipboard_image_state() {
    static ClipboardImageCell cell;
    return cell;
}

std::uint64_t clipboard_image_fingerprint(std::uint64_t width, std::uint64_t height, const std::vector<std::uint8_t>& bytes) {
    SipHasher hasher(0, 0, 1, 3);
    hasher.write_u64_le(width);
    hasher.write_u64_le(height);
    hasher.write_u64_le(bytes.size());
    hasher.write(bytes);
    return hasher.finish();
}

} // namespace quorvane::app::clipboard
