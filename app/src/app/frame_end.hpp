// The tail of a pass, after the toasts: the blocking dialog, the stored
// values that changed, the page images asked for handed to the render
// worker, the window title, the last repaint decisions (a page target set
// during the pass, a long frame) and the fallback keyboard focus ring.
#pragma once

#include "app/src/app/tabs/tab.hpp"

#include <optional>

namespace quorvane::app::ui {
class Context;
struct WindowFrame;
} // namespace quorvane::app::ui

namespace quorvane::app::app {

struct App;

// What the pass remembers of its middle for its end: the active tab's page
// target before the keys and the central area ran.
struct FrameSample {
    std::optional<std::uint64_t> page_target{};
};

[[nodiscard]] FrameSample sample_frame(const App& app);

void end_frame(App& app, ui::Context& ctx, ui::WindowFrame& frame, const FrameSample& sample);

// "Quorvane" without a document; else "• " when the document has unsaved
// changes, its file name, " — Quorvane".
[[nodiscard]] std::string window_title_of(const App& app);

// Sends the title when it differs from the one last sent.
void update_window_title(App& app, ui::Context& ctx);

// A ring around the focused control when it drew none of its own: always
// for a text field, for other controls while focus rings are shown.
void paint_fallback_focus_ring(ui::Context& ctx);

// A pass that ran one second or more past the frame's start restarts the
// time of every toast and asks for a repaint at once.
void restart_toasts_after_long_frame(App& app, ui::Context& ctx);

} // namespace quorvane::app::app
