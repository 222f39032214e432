// The parts of the portal's exchange that need no bus: request paths, the
// decoding of the URIs it answers with, and filter patterns.
#include "app/src/app/file_dialogs/portal_dialog.hpp"

#include "core/src/pdf/syntax.hpp"

#include <cctype>
#include <cstdlib>
#include <sys/stat.h>

namespace quorvane::app::app::file_dialogs {

namespace fs = std::filesystem;

std::optional<std::string> session_bus_address() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        return std::string(address);
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string socket = std::string(runtime) + "/bus";
        struct stat info {};
        if (::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
            return "unix:path=" + socket;
        }
    }
    return std::nullopt;
}

std::string portal_request_path(std::string_view unique_name, std::string_view token) {
    std::string sender(unique_name);
    if (!sender.empty() && sender.front() == ':') {
        sender.erase(0, 1);
    }
    for (char& c : sender) {
        if (c == '.') {
            c = '_';
        }
    }
    return "/org/freedesktop/portal/desktop/request/" + sender + "/" + std::string(token);
}

std::optional<fs::path> file_uri_to_path(std::string_view uri) {
    constexpr std::string_view scheme = "file://";
    if (uri.size() < scheme.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (static_cast<char>(std::tolower(static_cast<unsigned char>(uri[i]))) != scheme[i]) {
            return std::nullopt;
        }
    }
    std::string_view rest = uri.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") {
        return std::nullopt;
    }
    rest = rest.substr(slash);
    std::string path;
    path.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        if (i + 2 >= rest.size()) {
            return std::nullopt;
        }
        const int high = core::pdf::hex_digit_value(rest[i + 1]);
        const int low = core::pdf::hex_digit_value(rest[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        const char decoded = static_cast<char>(high * 16 + low);
        if (decoded == '\0') {
            return std::nullopt;
        }
        path += decoded;
        i += 2;
    }
    return fs::path(path);
}

std::vector<fs::path> portal_reply_paths(std::uint32_t response, const std::vector<std::string>& uris) {
    std::vector<fs::path> paths;
    if (response != 0) {
        return paths;
    }
    for (const std::string& uri : uris) {
        if (auto path = file_uri_to_path(uri)) {
            paths.push_back(std::move(*path));
        }
    }
    return paths;
}

std::vector<std::pair<std::uint32_t, std::string>> portal_filter_patterns(const FileFilter& filter) {
    std::vector<std::pair<std::uint32_t, std::string>> patterns;
    for (const std::string& extension : filter.extensions) {
        patterns.emplace_back(0u, "*." + extension);
    }
    return patterns;
}

} // namespace quorvane::app::app::file_dialogs
