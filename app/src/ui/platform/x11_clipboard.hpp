// The X11 clipboard for images and text, written on Xlib (SDL's clipboard
// carries text only). A read opens its own connection, asks the selection's
// owner for the data and closes the connection. Writing an image makes the
// program the CLIPBOARD owner: one background thread "presse-papiers" keeps a
// connection open and serves the image as PNG until another program takes
// the clipboard. No Xlib type appears here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::ui::platform {

struct RgbaPixels {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<std::uint8_t> bytes{}; // 8-bit RGBA, rows without gaps
};

// Decoded images larger than this are refused.
inline constexpr std::uint64_t max_clipboard_image_bytes = 536'870'912;

// The clipboard's image (offered as PNG), or the reason there is none.
std::expected<RgbaPixels, std::string> x11_read_clipboard_image();

// Offers `image` as PNG on the clipboard; false when that failed.
bool x11_write_clipboard_image(RgbaPixels image);

// Gives up the clipboard if the program holds it, and waits (at most 2 s)
// for the owner thread to end: before the X server goes away at the end of
// a session, so that no thread is left on a dead connection.
void x11_stop_serving_clipboard();

// The clipboard's text (UTF-8), or nothing.
std::optional<std::string> x11_read_clipboard_text();

} // namespace quorvane::app::ui::platform
