// The process-wide state of the edit font service: for now the path of the
// file in which the index of installed fonts is cached, set once at start.
// Log target: quorvane_app::edit::font_service.
//
// Left out until the font tools come:
// - the request queue and the thread "polices" that serves it;
// - the family status map (fonts loaded for editing);
// - the preview images of font names;
// - building, caching and publishing the installed-font index.
#pragma once

#include <filesystem>
#include <optional>

namespace quorvane::app::edit {

// Stores the index cache path (the data folder's "polices.tsv", or none
// without a data folder), replacing the earlier one.
void set_font_index_cache_path(std::optional<std::filesystem::path> path);

// The stored index cache path.
std::optional<std::filesystem::path> font_index_cache_path();

} // namespace quorvane::app::edit
