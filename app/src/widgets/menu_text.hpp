// Texts placed in menus: a user's text shortened to fit an entry, and the
// automation id of a control qualified by the area it is drawn in.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::app::widgets {

// White-space runs collapsed to one space (and none at the ends); 25
// characters or more are cut to the first 24, trailing white space
// removed, followed by "…".
[[nodiscard]] std::string shorten_for_menu(std::string_view text);

// `id` followed by "@" and the area's name, unless the id's first dotted
// segment already is that area.
[[nodiscard]] std::string qualify_message_id(std::string_view id, std::string_view area);

} // namespace quorvane::app::widgets
