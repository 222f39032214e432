// The redaction task panel on the left of the window while the redaction
// tool is in use: the document's marks in one order with previous and next,
// the choice between marking text and marking an area, and the header's
// leave and hide buttons.
//
// Reduced for now (applying marks, their comments and the tools gallery
// come with the redaction engine and the gallery): the panel offers no
// apply, apply-all, comment or back button; the marks are read on the
// interface thread once per document change rather than page by page on
// the annotation worker; only a single selected annotation is known.
#pragma once

#include "app/src/app/redaction_panel/redaction_marks.hpp"

#include <optional>
#include <vector>

namespace quorvane::app::ui {
class Context;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::redaction_panel {

// What the panel contents return.
struct RedactionPanelRequests {
    bool previous = false;
    bool next = false;
    bool close = false;
    bool hide = false;
};

// What the panel shows.
struct RedactionPanelView {
    std::vector<RedactionMarkEntry> marks{};
    std::optional<std::size_t> current{};
    bool show_close = false;
    std::uint8_t kind = 1; // the effective kind, 0 text or 1 area
};

// The list, the current mark and the effective kind for the active tab;
// reads the marks again when the document changed.
[[nodiscard]] RedactionPanelView prepare_redaction_panel(App& app);

// The contents: the kind chosen is written to `kind`.
[[nodiscard]] RedactionPanelRequests redaction_panel_contents(ui::Ui& ui, const RedactionPanelView& view,
                                                              std::uint8_t& kind);

// Carries out what the contents asked for.
void apply_redaction_requests(App& app, const RedactionPanelView& view, const RedactionPanelRequests& requests);

// Leaves the tool of the current mode (the header's close button): in the
// edit mode the Select tool comes back once the pending history is written;
// in the others the mode's panel is left.
void close_task_tool(App& app);

// One frame of the host.
void show_redaction_panel(App& app, ui::Context& ctx);

} // namespace quorvane::app::app::redaction_panel
