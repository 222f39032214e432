// The title a document is shown under in the window and the tab list.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::app::document_actions {

// The file's stem (invalid UTF-8 replaced) when its name ends in ".pdf" in
// any letter case, with a stem before it; otherwise the file name, or the
// translated "untitled" for a path without one.
[[nodiscard]] std::string document_title_from_path(std::string_view path);

} // namespace quorvane::app::document_actions
