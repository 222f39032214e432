#include "app/src/document_actions/document_title.hpp"

#include "app/src/document_actions/file_actions.hpp"
#include "core/src/support/ascii_case.hpp"
#include "core/src/support/utf8.hpp"

#include <filesystem>

namespace quorvane::app::document_actions {

std::string document_title_from_path(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0 && name.size() - dot == 4 &&
        core::support::equal_ignoring_ascii_case(name.substr(dot + 1), "pdf")) {
        return core::support::utf8_lossy(name.substr(0, dot));
    }
    return document_display_name(std::filesystem::path(std::string(path)));
}

} // namespace quorvane::app::document_actions
