#include "core/src/support/thread.hpp"

#include <pthread.h>

#include <system_error>
#include <utility>

namespace quorvane::core::support {

namespace {

thread_local std::string thread_name = "main";

} // namespace

std::string os_thread_name(std::string_view name) {
    constexpr std::size_t max_bytes = 15;
    if (name.size() <= max_bytes) {
        return std::string(name);
    }
    std::size_t cut = max_bytes;
    // Step back over UTF-8 continuation bytes so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(name.substr(0, cut));
}

const std::string& current_thread_name() { return thread_name; }

std::expected<std::jthread, std::string> spawn_named(std::string name, std::function<void()> body) {
    try {
        return std::jthread([name = std::move(name), body = std::move(body)]() mutable {
            thread_name = name;
            pthread_setname_np(pthread_self(), os_thread_name(name).c_str());
            body();
        });
    } catch (const std::system_error& e) {
        return std::unexpected(std::string(e.what()));
    }
}

} // namespace quorvane::core::support
