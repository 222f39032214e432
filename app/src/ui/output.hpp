// What a frame hands back to the platform: cursor, clipboard, window
// commands, repaint wishes, the accessibility update and the shapes to draw.
#pragma once

#include "app/src/ui/a11y.hpp"
#include "app/src/ui/types.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::ui {

enum class CursorIcon : std::uint8_t {
    Default,
    PointingHand,
    Text,
    Crosshair,
    Move,
    Grab,
    Grabbing,
    ZoomIn,
    ZoomOut,
    ResizeHorizontal,
    ResizeVertical,
    ResizeNwSe,
    ResizeNeSw,
    NotAllowed,
    Progress,
    Wait,
    Copy,
    Alias,
    None,
};

// A cursor drawn by the program: size × size straight RGBA pixels.
struct CursorImage {
    std::uint32_t size = 0;
    std::vector<std::uint8_t> rgba{};
    Vec2 hotspot{};
    friend bool operator==(const CursorImage&, const CursorImage&) = default;
};

struct ViewportCommand {
    enum class Kind : std::uint8_t { Close, CancelClose, Title, Fullscreen, Minimized, Focus };
    Kind kind = Kind::Title;
    bool flag = false;
    std::string text{};

    [[nodiscard]] static ViewportCommand close() { return {Kind::Close, false, {}}; }
    [[nodiscard]] static ViewportCommand cancel_close() { return {Kind::CancelClose, false, {}}; }
    [[nodiscard]] static ViewportCommand title(std::string t) {
        return {Kind::Title, false, std::move(t)};
    }
    [[nodiscard]] static ViewportCommand fullscreen(bool on) { return {Kind::Fullscreen, on, {}}; }
    [[nodiscard]] static ViewportCommand minimized(bool on) { return {Kind::Minimized, on, {}}; }
    [[nodiscard]] static ViewportCommand focus() { return {Kind::Focus, false, {}}; }
    friend bool operator==(const ViewportCommand&, const ViewportCommand&) = default;
};

struct ImeOutput {
    Rect rect{};        // the text field
    Rect cursor_rect{}; // where the composed text appears
};

struct PlatformOutput {
    CursorIcon cursor_icon = CursorIcon::Default;
    std::optional<CursorImage> custom_cursor{};
    std::vector<std::string> copied_text{}; // each goes to the clipboard, the last wins
    std::vector<std::string> open_urls{};
    std::optional<ImeOutput> ime{};
};

// Drawing of a frame for the back-end: opaque to the application.
struct DrawOutput {
    const void* draw_data = nullptr; // ImDrawData*, valid until the next frame runs
    std::uint32_t vertex_count = 0;
    std::uint32_t index_count = 0;
    std::uint32_t list_count = 0;
};

struct FullOutput {
    PlatformOutput platform{};
    std::vector<ViewportCommand> viewport_commands{};
    // Seconds until the next repaint is wanted: 0 for at once, none for
    // "only on input".
    std::optional<double> repaint_delay{};
    std::optional<TreeUpdate> accessibility_update{};
    std::uint32_t pass_count = 0;
    std::vector<std::string> discard_reasons{};
    DrawOutput draw{};
};

} // namespace quorvane::app::ui
