// How a widget tells automation and assistive technology who it is: the
// message id of the text it shows, a stable author id on its accessibility
// node, and, when disabled, the reason why.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::app::ui {
class Context;
class Response;
} // namespace quorvane::app::ui

namespace quorvane::app::widgets {

// Records widget_id -> the message id of `text` for this frame, when the
// thread records for automation and `text` is the very view tr() gave out
// (same address, same length). Copies and tr_args texts are not found.
void record_widget_message_id(std::uint64_t widget_id, std::string_view text);

// Sets the author id of the widget's accessibility node of this frame; does
// nothing while the tree is inactive or the widget has no node.
void set_accessibility_author_id(ui::Context& ctx, std::uint64_t widget_id, std::string_view id);

// A disabled widget with a reason gets it as its node's description and as
// the hover text shown while disabled; anything else is left as it is.
ui::Response&
attach_disabled_reason(ui::Response& response, std::optional<std::string_view> reason);

} // namespace quorvane::app::widgets
