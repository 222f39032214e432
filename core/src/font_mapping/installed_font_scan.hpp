// Finding the installed fonts: the font folders of the machine, the walk
// through them, the reading of each face's names and style from its tables,
// and the reuse of the index file "polices.tsv" so that an unchanged machine
// opens no font file at start.
#pragma once

#include "core/src/font_mapping/installed_fonts.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::font_mapping {

// Nanoseconds since 1970 of a file's last modification (0 when unknown).
__extension__ typedef unsigned __int128 ModifiedTime;

struct ScannedDirectory {
    std::filesystem::path path{};
    ModifiedTime modified = 0;
};

struct ScannedFontFile {
    std::filesystem::path path{};
    ModifiedTime modified = 0;
    std::uint64_t size = 0;
};

struct CachedFontFile {
    ModifiedTime modified = 0;
    std::uint64_t size = 0;
    std::vector<InstalledFace> faces{};
};

// Paths compared component by component, each component by its bytes: a
// doubled or trailing separator makes no difference. Nothing is allocated.
[[nodiscard]] int
compare_path_components(const std::filesystem::path& a, const std::filesystem::path& b);

// A hash that agrees with compare_path_components.
[[nodiscard]] std::size_t hash_path_components(const std::filesystem::path& path);

struct PathComponentLess {
    bool operator()(const std::filesystem::path& a, const std::filesystem::path& b) const {
        return compare_path_components(a, b) < 0;
    }
};

using CachedFontFiles = std::map<std::filesystem::path, CachedFontFile, PathComponentLess>;

// Reads an environment variable; none when unset.
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

// The "fonts" folders of XDG_DATA_DIRS (default /usr/local/share:/usr/share),
// of XDG_DATA_HOME (else HOME/.local/share), then HOME/.fonts; a folder equal
// to an earlier one is dropped.
[[nodiscard]] std::vector<std::filesystem::path>
installed_font_folders(const EnvironmentReader& env);

// The index of the fonts in the machine's font folders. Never fails.
[[nodiscard]] InstalledFontIndex
build_installed_font_index(const std::optional<std::filesystem::path>& index_file);

// The walk of `folders`, reuse of `index_file`, reading of changed font files,
// rewrite of the index file and grouping into families.
[[nodiscard]] InstalledFontIndex scan_installed_font_files(
    const std::vector<std::filesystem::path>& folders,
    const std::optional<std::filesystem::path>& index_file);

struct FontWalk {
    std::vector<ScannedDirectory> directories{}; // in visiting order
    std::vector<ScannedFontFile> files{};        // sorted by path, unique
};

// Folders down to depth 8, each visited once; at most 20,000 font files
// (extension ttf, otf, ttc or otc in any case).
[[nodiscard]] FontWalk walk_font_folders(const std::vector<std::filesystem::path>& folders);

// The faces of one font file, read by positioned reads of the tables needed.
[[nodiscard]] std::vector<InstalledFace>
read_installed_font_faces(const std::filesystem::path& path);

// The index file: header "quorvane-polices 1", D, F and f records.
struct IndexFileContent {
    std::vector<ScannedDirectory> directories{};
    CachedFontFiles files{};
};

// None when the file is absent, not UTF-8, or holds one malformed line.
[[nodiscard]] std::optional<IndexFileContent> parse_index_file_text(std::string_view text);
[[nodiscard]] std::string compose_index_file_text(
    const std::vector<ScannedDirectory>& directories, const CachedFontFiles& files);

} // namespace quorvane::core::font_mapping
