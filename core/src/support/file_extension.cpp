#include "core/src/support/file_extension.hpp"

#include "core/src/support/utf8.hpp"

namespace quorvane::core::support {

std::optional<std::string> lowercase_extension(const std::filesystem::path& path) {
    // A trailing separator leaves an empty last component: no file name.
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") {
        return std::nullopt;
    }
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return std::nullopt;
    }
    std::string extension = name.substr(dot + 1);
    if (!is_valid_utf8(extension)) {
        return std::nullopt;
    }
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return extension;
}

bool has_pdf_extension(const std::filesystem::path& path) {
    return lowercase_extension(path) == "pdf";
}

} // namespace quorvane::core::support
