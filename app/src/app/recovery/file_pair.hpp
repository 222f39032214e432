// A recovery copy is a pair of files: the document (N.pdf) and the text file
// that names its original (N.txt). They are removed together.
#pragma once

#include <filesystem>

namespace quorvane::app::app::recovery {

// Removes the file with its extension replaced by "txt" (added when it has
// none), then the file itself. Errors are ignored: a missing file is normal.
void remove_file_and_txt_sibling(const std::filesystem::path& path);

} // namespace quorvane::app::app::recovery
