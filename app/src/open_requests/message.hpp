// The message a later launch sends to the running window: the header
// "QUORVANE-OUVRIR-1\n", then per document a 32-bit little-endian length and
// its bytes (a file path, not necessarily UTF-8, or a link). No count and no
// terminator: the message ends where the sender closes the connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::open_requests {

inline constexpr std::string_view open_message_header = "QUORVANE-OUVRIR-1\n";
// What the listener reads of one connection at most.
inline constexpr std::size_t max_open_message_bytes = 4 * 1024 * 1024;

std::string build_open_message(const std::vector<std::string>& entries);

// The entries of a received message, or the message's size when its header
// is missing or wrong or its entries are malformed (the whole message is
// then dropped).
std::expected<std::vector<std::string>, std::size_t> parse_open_message(std::string_view bytes);

// The link an entry names (an http, https or quorvane address with "://",
// trimmed of Unicode white space), or none for a file path.
std::optional<std::string> normalize_open_request(std::string_view bytes);

// A document as the running window must receive it: links unchanged, paths
// made absolute against `current_folder` without touching the file system
// ("." components dropped, ".." kept, a leading "//" and a trailing "/"
// kept). With no current folder a relative path is sent as it is.
std::string
absolute_document_path(std::string_view document, const std::optional<std::string>& current_folder);

} // namespace quorvane::app::open_requests
