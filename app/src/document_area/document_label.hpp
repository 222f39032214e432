// A document named with its folder, for places where the name alone could
// be taken for another file of the same name.
#pragma once

#include <filesystem>
#include <string>

namespace quorvane::app::document_area {

// The document's display name, " — " and the folder that holds it; the
// display name alone when the path has no folder part (a bare name, or the
// root itself). A file directly under the root gets the root as its folder.
[[nodiscard]] std::string document_label_with_folder(const std::filesystem::path& path);

} // namespace quorvane::app::document_area
