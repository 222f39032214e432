// The stored values written as soon as they change, near the end of every
// pass: the preferences (with the acceptance of the user agreement), which
// flush the storage at once, and the list of documents whose scan banner
// the user declined, which reaches the file at the next flush. A pass
// without changes writes nothing.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::ui {
class Storage;
}

namespace quorvane::app::app {

struct App;

// `storage` may be none: the preferences then stay pending; the other
// flags are cleared without writing.
void write_changed_stored_values(App& app, ui::Storage* storage);

// The paths as text (bytes that are not UTF-8 replaced by U+FFFD), joined
// with line feeds, none after the last.
std::string join_path_lines(const std::vector<std::string>& paths);

} // namespace quorvane::app::app
