#include "app/src/text_tool/page_editor_focus.hpp"

#include "app/src/ui/context.hpp"

namespace quorvane::app::text_tool {

std::uint64_t page_text_editor_id(std::uint64_t editor_data) {
    return ui::Id::of("edition-texte-page").with(editor_data).value();
}

bool read_text_edit_page_state(
    std::uint64_t page, std::uint64_t editor_data, const ui::Context& ctx) {
    if (page == no_editing_page) {
        return false;
    }
    const auto focused = ctx.focus().focused();
    return focused && focused->value() == page_text_editor_id(editor_data);
}

} // namespace quorvane::app::text_tool
