// How a widget tells automation and assistive technology who it is: the
// message id of the text it shows, a stable author id on its accessibility
// node, and, when disabled, the reason why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::ui {
class Context;
class Response;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::widgets {

// Records widget_id -> the message id of `text` for this frame, when the
// thread records for automation and `text` is the very view tr() gave out
// (same address, same length). Copies and tr_args texts are not found.
void record_widget_message_id(std::uint64_t widget_id, std::string_view text);

// Sets the author id of the widget's accessibility node of this frame; does
// nothing while the tree is inactive or the widget has no node.
void set_accessibility_author_id(ui::Context& ctx, std::uint64_t widget_id, std::string_view id);

// Publishes a widget that only senses hover (a label, a status) to the
// accessibility tree with its label and, when given, its author id.
void publish_label_node(ui::Ui& ui, const ui::Response& response, std::string_view label, std::string_view author_id);

// A disabled widget with a reason gets it as its node's description and as
// the hover text shown while disabled; anything else is left as it is.
ui::Response&
attach_disabled_reason(ui::Response& response, std::optional<std::string_view> reason);

// The areas an id can be shown in, by number: menu, context, toolbar, bar,
// options, rail, status, minibar, finder, inspector, panel, group, more,
// banner, gallery, frequent, toast, floating.
inline constexpr std::uint8_t toolbar_area = 2;
inline constexpr std::uint8_t tool_area = 3;

// The id qualified for the area it is shown in: the first dotted segment
// names an area ("menu" and "cmd" 0, "task" 2, "tool" 3, "opt" 4, "panel"
// 5); when that is another area than `area`, "@" and the area's name are
// appended, otherwise the id is unchanged.
[[nodiscard]] std::string qualify_message_id(std::string_view id, std::uint8_t area);

} // namespace quorvane::app::widgets
