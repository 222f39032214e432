#include "app/src/document_area/page_interaction.hpp"

#include "app/src/text_selection/page_selection_view.hpp"

namespace quorvane::app::document_area {

void page_interaction_actions(
    PageInteractionCaptures& captures, ui::Painter& painter, std::uint64_t page, ui::Rect page_rect) {
    const viewer::PageExtent size =
        page < captures.page_sizes.size() ? captures.page_sizes[page] : viewer::PageExtent{};
    (void)text_selection::show_page_text_selection(
        captures.selection,
        painter,
        page,
        page_rect,
        captures.search,
        size.width,
        size.height,
        captures.selection_may_react && !captures.pan);
    if (captures.form_widgets != nullptr) {
        app::form_filling::show_widget_overlay(
            *captures.form_widgets,
            painter,
            page,
            text_selection::PageGeometry{page_rect, size.width, size.height, captures.selection.view_rotation});
    }
    captures.pages_drawn.push_back(DrawnPage{.rect = page_rect, .page = page, .size = size});
}

} // namespace quorvane::app::document_area
