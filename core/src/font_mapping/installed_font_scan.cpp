#include "core/src/font_mapping/installed_font_scan.hpp"

#include "core/src/atomic_write/atomic_write.hpp"
#include "core/src/font_mapping/name_words.hpp"
#include "core/src/support/utf8.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace quorvane::core::font_mapping {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t max_font_files = 20'000;
constexpr int max_depth = 8;

ModifiedTime modified_time(const struct stat& status) {
    if (status.st_mtim.tv_sec < 0 || status.st_mtim.tv_nsec < 0 ||
        status.st_mtim.tv_nsec >= 1'000'000'000) {
        return 0;
    }
    return static_cast<ModifiedTime>(status.st_mtim.tv_sec) * 1'000'000'000U +
           static_cast<ModifiedTime>(status.st_mtim.tv_nsec);
}

bool is_font_file_name(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return false;
    }
    const std::string extension = ascii_lowercase(name.substr(dot + 1));
    if (!support::is_valid_utf8(extension)) {
        return false;
    }
    return extension == "ttf" || extension == "otf" || extension == "ttc" || extension == "otc";
}

std::vector<std::string> list_folder(const fs::path& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

std::optional<std::string> read_text_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad() || !support::is_valid_utf8(text)) {
        return std::nullopt;
    }
    return text;
}

bool same_directories(
    const std::vector<ScannedDirectory>& a, const std::vector<ScannedDirectory>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.modified == y.modified && compare_path_components(x.path, y.path) == 0;
    });
}

InstalledFontIndex group_files(const CachedFontFiles& files) {
    std::vector<InstalledFace> faces;
    for (const auto& [path, file] : files) {
        faces.insert(faces.end(), file.faces.begin(), file.faces.end());
    }
    return group_installed_faces(faces);
}

// Failures only leave the old file (or none); the index in memory is unaffected.
void write_index_file(const fs::path& index_file, const std::string& text) {
    std::error_code ec;
    if (index_file.has_parent_path()) {
        fs::create_directories(index_file.parent_path(), ec);
        if (ec) {
            return;
        }
    }
    (void)atomic_write::replace_file_atomically(
        index_file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The components of a path in order: "/" for a leading separator, then the
// names between separators, empty ones skipped.
struct ComponentCursor {
    std::string_view text;
    std::size_t pos = 0;
    bool first = true;

    std::optional<std::string_view> next() {
        if (first) {
            first = false;
            if (!text.empty() && text[0] == '/') {
                return std::string_view("/");
            }
        }
        while (pos < text.size() && text[pos] == '/') {
            ++pos;
        }
        if (pos >= text.size()) {
            return std::nullopt;
        }
        const std::size_t end = std::min(text.find('/', pos), text.size());
        const std::string_view component = text.substr(pos, end - pos);
        pos = end;
        return component;
    }
};

} // namespace

int compare_path_components(const fs::path& a, const fs::path& b) {
    ComponentCursor x{a.native()};
    ComponentCursor y{b.native()};
    while (true) {
        const auto p = x.next();
        const auto q = y.next();
        if (!p || !q) {
            return p ? 1 : q ? -1 : 0;
        }
        if (const int c = p->compare(*q); c != 0) {
            return c < 0 ? -1 : 1;
        }
    }
}

std::size_t hash_path_components(const fs::path& path) {
    std::size_t hash = 0;
    ComponentCursor cursor{path.native()};
    while (const auto component = cursor.next()) {
        hash = hash * 31U + std::hash<std::string_view>{}(*component);
    }
    return hash;
}

std::vector<fs::path> installed_font_folders(const EnvironmentReader& env) {
    std::vector<fs::path> folders;
    auto add = [&](const fs::path& folder) {
        const bool seen = std::any_of(folders.begin(), folders.end(), [&](const fs::path& f) {
            return compare_path_components(f, folder) == 0;
        });
        if (!seen) {
            folders.push_back(folder);
        }
    };
    std::optional<std::string> dirs = env("XDG_DATA_DIRS");
    if (!dirs || dirs->empty() || !support::is_valid_utf8(*dirs)) {
        dirs = "/usr/local/share:/usr/share";
    }
    std::string_view rest = *dirs;
    while (true) {
        const auto colon = rest.find(':');
        const std::string_view piece = rest.substr(0, colon);
        if (!piece.empty()) {
            add(fs::path(piece) / "fonts");
        }
        if (colon == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(colon + 1);
    }
    const std::optional<std::string> data_home = env("XDG_DATA_HOME");
    const std::optional<std::string> home = env("HOME");
    if (data_home && !data_home->empty()) {
        add(fs::path(*data_home) / "fonts");
    } else if (home) {
        add(fs::path(*home) / ".local/share/fonts");
    }
    if (home) {
        add(fs::path(*home) / ".fonts");
    }
    return folders;
}

FontWalk walk_font_folders(const std::vector<fs::path>& folders) {
    FontWalk walk;
    std::vector<std::pair<fs::path, int>> stack;
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        stack.emplace_back(*it, 0);
    }
    while (!stack.empty()) {
        auto [folder, depth] = std::move(stack.back());
        stack.pop_back();
        struct stat status{};
        if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            continue;
        }
        const bool recorded =
            std::any_of(walk.directories.begin(), walk.directories.end(), [&](const auto& d) {
                return compare_path_components(d.path, folder) == 0;
            });
        if (recorded) {
            continue;
        }
        walk.directories.push_back({folder, modified_time(status)});
        std::vector<fs::path> entries;
        for (const std::string& name : list_folder(folder)) {
            entries.push_back(folder / name);
        }
        std::sort(entries.begin(), entries.end(), PathComponentLess{});
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            struct stat entry{};
            if (::stat(it->c_str(), &entry) != 0) {
                continue;
            }
            if (S_ISDIR(entry.st_mode)) {
                if (depth < max_depth) {
                    stack.emplace_back(*it, depth + 1);
                }
            } else if (
                is_font_file_name(it->filename().native()) && walk.files.size() < max_font_files) {
                walk.files.push_back(
                    {*it, modified_time(entry), static_cast<std::uint64_t>(entry.st_size)});
            }
        }
    }
    std::stable_sort(walk.files.begin(), walk.files.end(), [](const auto& a, const auto& b) {
        return compare_path_components(a.path, b.path) < 0;
    });
    walk.files.erase(
        std::unique(
            walk.files.begin(),
            walk.files.end(),
            [](const auto& a, const auto& b) {
                return compare_path_components(a.path, b.path) == 0;
            }),
        walk.files.end());
    return walk;
}

InstalledFontIndex scan_installed_font_files(
    const std::vector<fs::path>& folders, const std::optional<fs::path>& index_file) {
    const FontWalk walk = walk_font_folders(folders);
    std::optional<IndexFileContent> cached;
    if (index_file) {
        if (const auto text = read_text_file(*index_file)) {
            cached = parse_index_file_text(*text);
        }
    }
    if (cached && same_directories(cached->directories, walk.directories)) {
        return group_files(cached->files);
    }
    CachedFontFiles files;
    for (const ScannedFontFile& scanned : walk.files) {
        CachedFontFile file{scanned.modified, scanned.size, {}};
        const auto old = cached ? cached->files.find(scanned.path) : CachedFontFiles::iterator{};
        if (cached && old != cached->files.end() && old->second.size == scanned.size &&
            old->second.modified == scanned.modified) {
            file.faces = old->second.faces;
        } else {
            file.faces = read_installed_font_faces(scanned.path);
        }
        files.emplace(scanned.path, std::move(file));
    }
    if (index_file) {
        write_index_file(*index_file, compose_index_file_text(walk.directories, files));
    }
    return group_files(files);
}

InstalledFontIndex build_installed_font_index(const std::optional<fs::path>& index_file) {
    const auto env = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    return scan_installed_font_files(installed_font_folders(env), index_file);
}

} // namespace quorvane::core::font_mapping
