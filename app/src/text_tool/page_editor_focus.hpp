// Whether the page text editor of the text tool holds keyboard focus.
//
// Reduced for now (the text tool itself comes later). Left out:
// - the editor widget, whose id this function rebuilds from the same key.
#pragma once

#include <cstdint>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::text_tool {

// "No page" as the tab's editing page holds it.
inline constexpr std::uint64_t no_editing_page = 2;

// The widget id of the page text editor for `editor_data`.
[[nodiscard]] std::uint64_t page_text_editor_id(std::uint64_t editor_data);

// True when the focused widget is the page text editor made for
// `editor_data`; false for page value 2 (no page) or any other focus.
[[nodiscard]] bool
read_text_edit_page_state(std::uint64_t page, std::uint64_t editor_data, const ui::Context& ctx);

} // namespace quorvane::app::text_tool
