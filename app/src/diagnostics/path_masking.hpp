// The user's own folders and user name taken out of every journal line and
// report before it reaches the disk or the screen: the folders named by
// LOCALAPPDATA, APPDATA, USERPROFILE and HOME become "<LOCALAPPDATA>",
// "<APPDATA>" and "<DOSSIER_PERSONNEL>", and any /home/NAME, /Users/NAME or
// X:\Users\NAME prefix (with AppData\Local or AppData\Roaming after it)
// becomes the matching token. No pattern language, ASCII case folding only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::app::diagnostics {

// One folder of the table: its value (trailing slashes removed) and token.
struct MaskedFolder {
    std::string value;
    std::string_view token;
};

// The table for the given variable values (none when unset or not UTF-8):
// values shorter than 4 bytes once their trailing slashes and backslashes
// are gone are left out; longest first, equal lengths in the given order.
std::vector<MaskedFolder> masked_folder_table(
    const std::optional<std::string>& local_app_data,
    const std::optional<std::string>& app_data,
    const std::optional<std::string>& user_profile,
    const std::optional<std::string>& home);

// `text` with the table's folders and then the home-folder prefixes masked.
std::string mask_user_paths(std::string_view text, const std::vector<MaskedFolder>& table);

// The same with the table of this process's environment, built once.
std::string mask_user_paths(std::string_view text);

} // namespace quorvane::app::diagnostics
