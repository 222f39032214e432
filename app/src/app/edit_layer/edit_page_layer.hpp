// The edit mode's layer over each page on screen: it keeps the edit
// session's page bookkeeping in step with what is shown, runs the text tool
// of the session on the page, shows and expires the tool announcements,
// writes a journal line for the primary-button presses and releases on the
// page, and draws the hits of find and replace. A press on a visible
// redaction mark is left to the central area.
//
// Reduced for now (the block editor, the image tool, the object tool and
// new text blocks come with their tools): the text tool frames the block
// under the pointer and takes a block on a press (an editable one opens for
// editing); typing into it, images, object handles and the pending history
// entries are not part of it. The page's text blocks are read on the
// interface thread, one page per frame, rather than on the tab's worker.
#pragma once

#include "app/src/app/edit_layer/page_layer_rules.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::edit_layer {

// What the central area hands to the layer of one page.
struct EditLayerCaptures {
    bool pan = false;
    bool hand_hold = false;
    MarkPressSlot& mark_press;
    // The redaction marks of the page, as the annotation layer holds them.
    const std::vector<RedactionMarkZones>* marks = nullptr;
    // The page's size in points, as shown.
    std::array<float, 2> page_size{0, 0};
    // Replace hits drawn so far in this frame.
    std::uint64_t& replace_drawn;
};

// The layer of one page.
void edit_page_layer(App& app, ui::Ui& ui, std::uint64_t page, ui::Rect rect, EditLayerCaptures& captures);

// The layers of every page the page view drew in this frame, when the edit
// mode shows an unturned view of a document. Answers the mark-press slot.
MarkPressSlot show_edit_page_layers(App& app, ui::Ui& ui);

} // namespace quorvane::app::app::edit_layer
