// The central area: what the window shows between the bars and panels: the
// notices of the window (report of an abnormal end, recovery copies found,
// failed opens) above the active tab's pages, or the reason the tab shows
// none. Texts shown are written to the log once each.
#pragma once

#include "app/src/ui/color.hpp"
#include "core/src/error/core_error.hpp"

#include <string>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

// The central panel: notices, then the document area or the tab's state.
// Records where the document view lies (`document_area_band`) and the
// document area's rectangle (`document_area_rect`). `fill`: the panel's
// background.
void show_central_area(App& app, ui::Context& ctx, ui::Color32 fill);

// Writes "message affiché : {}" the first time `text` is shown.
void log_shown_once(App& app, const std::string& text);

// The window's text for an open that failed, in the interface language.
std::string open_error_text(const std::string& path, const core::error::CoreError& error);

// The display name of a path: its last component without ".pdf".
std::string path_display_name(const std::string& path);

} // namespace quorvane::app::app
