// The desktop's file chooser through the XDG desktop portal
// (org.freedesktop.portal.FileChooser over the session bus): the request is
// sent, then the answer waited for on the Request object's Response signal.
#pragma once

#include "app/src/app/file_dialogs/file_dialog_host.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::app::file_dialogs {

// Shows `request` through the portal and waits for the user: the chosen
// paths (none when cancelled); none at all when no portal answers (no
// session bus, or no chooser on it), so that another chooser may be tried.
std::optional<std::vector<std::filesystem::path>> run_portal_dialog(const DialogRequest& request);

// The session bus address to use: DBUS_SESSION_BUS_ADDRESS, else the bus
// socket of XDG_RUNTIME_DIR when there is one. Never starts a bus.
std::optional<std::string> session_bus_address();

// The object path of the Request a call with `token` answers on, for the
// caller whose unique bus name is `unique_name` (":1.42" gives "1_42").
std::string portal_request_path(std::string_view unique_name, std::string_view token);

// The local path of a file:// URI, percent-escapes decoded; none for any
// other scheme, a remote host or a malformed escape.
std::optional<std::filesystem::path> file_uri_to_path(std::string_view uri);

// The paths of a Response: its code (0 chosen, 1 cancelled, 2 failed) and
// the "uris" of its results. Anything but 0 chose nothing; URIs that are not
// local files are left out.
std::vector<std::filesystem::path> portal_reply_paths(std::uint32_t response, const std::vector<std::string>& uris);

// The glob patterns of a filter as the portal takes them: type 0 (glob) and
// "*.<extension>" each.
std::vector<std::pair<std::uint32_t, std::string>> portal_filter_patterns(const FileFilter& filter);

} // namespace quorvane::app::app::file_dialogs
