// Starts threads under the names the log and the journal know them by.
// The full name is kept for logs; the kernel's name is cut to 15 bytes
// (on a character boundary), as Linux allows no more.
#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace quorvane::core::support {

// The kernel's name for a thread called `name`: at most 15 bytes of UTF-8,
// never a cut character.
std::string os_thread_name(std::string_view name);

// The full name of the calling thread, as given to spawn_named ("main" for
// the thread that was not started through it).
const std::string& current_thread_name();

// Starts `body` on a new thread named `name`; the error text when the system
// refuses to create the thread.
std::expected<std::jthread, std::string> spawn_named(std::string name, std::function<void()> body);

} // namespace quorvane::core::support
