#include "app/src/document_area/document_label.hpp"

#include "app/src/document_actions/file_actions.hpp"

namespace quorvane::app::document_area {

std::string document_label_with_folder(const std::filesystem::path& path) {
    std::string name = document_actions::document_display_name(path);
    // A trailing separator names the same file: it is not a component.
    std::filesystem::path whole = path;
    while (whole.has_relative_path() && whole.filename().empty()) {
        whole = whole.parent_path();
    }
    if (!whole.has_relative_path()) {
        return name; // the root or a drive prefix alone
    }
    const std::filesystem::path folder = whole.parent_path();
    if (folder.empty()) {
        return name;
    }
    return name + " \u2014 " + folder.string();
}

} // namespace quorvane::app::document_area
