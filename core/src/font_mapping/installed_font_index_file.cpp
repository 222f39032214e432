// The index file "polices.tsv": tab-separated records of the scanned folders,
// the font files and their faces, so that the next start can reuse them.
#include "core/src/font_mapping/installed_font_scan.hpp"
#include "core/src/support/utf8.hpp"

#include <array>
#include <limits>

namespace quorvane::core::font_mapping {

namespace {

constexpr std::string_view header = "quorvane-polices 1";
constexpr std::string_view embedding_letters = "eprb";
constexpr std::string_view outline_letters = "tcu";

template <class T>
std::optional<T> parse_unsigned(std::string_view text, T max) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    T value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const T digit = static_cast<T>(c - '0');
        if (value > (max - digit) / 10) {
            return std::nullopt;
        }
        value = static_cast<T>(value * 10 + digit);
    }
    return value;
}

std::string decimal(ModifiedTime value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

std::vector<std::string_view> split_tabs(std::string_view line) {
    std::vector<std::string_view> fields;
    while (true) {
        const auto tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

std::optional<InstalledFace> parse_face(const std::vector<std::string_view>& f) {
    const auto index =
        parse_unsigned<std::uint32_t>(f[1], std::numeric_limits<std::uint32_t>::max());
    const auto weight =
        parse_unsigned<std::uint16_t>(f[6], std::numeric_limits<std::uint16_t>::max());
    const std::string_view flags = f[7];
    if (!index || !weight || flags.size() != 6) {
        return std::nullopt;
    }
    std::array<bool, 4> bits{};
    for (std::size_t i = 0; i < 4; ++i) {
        if (flags[i] != '0' && flags[i] != '1') {
            return std::nullopt;
        }
        bits[i] = flags[i] == '1';
    }
    const auto embedding = embedding_letters.find(flags[4]);
    const auto outline = outline_letters.find(flags[5]);
    if (embedding == std::string_view::npos || outline == std::string_view::npos) {
        return std::nullopt;
    }
    InstalledFace face;
    face.face_index = *index;
    face.family = f[2];
    face.subfamily = f[3];
    face.full_name = f[4];
    face.postscript_name = f[5];
    face.weight = *weight;
    face.italic = bits[0];
    face.monospace = bits[1];
    face.serif = bits[2];
    face.no_subsetting = bits[3];
    face.embedding = static_cast<EmbeddingPermission>(embedding);
    face.outline = static_cast<OutlineKind>(outline);
    return face;
}

// A path is written only when it is UTF-8 without tab or line feed.
bool writable_path(const std::filesystem::path& path) {
    const std::string& text = path.native();
    return text.find_first_of("\t\n") == std::string::npos && support::is_valid_utf8(text);
}

std::string field(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return out;
}

} // namespace

std::optional<IndexFileContent> parse_index_file_text(std::string_view text) {
    constexpr auto max_time = std::numeric_limits<ModifiedTime>::max();
    IndexFileContent content;
    std::optional<std::filesystem::path> current;
    bool first = true;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (first) {
            if (line != header) {
                return std::nullopt;
            }
            first = false;
            continue;
        }
        const std::vector<std::string_view> f = split_tabs(line);
        if (f[0] == "D" && f.size() == 3) {
            const auto modified = parse_unsigned<ModifiedTime>(f[1], max_time);
            if (!modified) {
                return std::nullopt;
            }
            content.directories.push_back({std::filesystem::path(f[2]), *modified});
        } else if (f[0] == "F" && f.size() == 4) {
            const auto size =
                parse_unsigned<std::uint64_t>(f[1], std::numeric_limits<std::uint64_t>::max());
            const auto modified = parse_unsigned<ModifiedTime>(f[2], max_time);
            if (!size || !modified) {
                return std::nullopt;
            }
            current = std::filesystem::path(f[3]);
            content.files.insert_or_assign(*current, CachedFontFile{*modified, *size, {}});
        } else if (f[0] == "f" && f.size() == 8 && current) {
            auto face = parse_face(f);
            if (!face) {
                return std::nullopt;
            }
            face->path = *current;
            content.files[*current].faces.push_back(std::move(*face));
        } else {
            return std::nullopt;
        }
    }
    if (first) {
        return std::nullopt;
    }
    return content;
}

std::string compose_index_file_text(
    const std::vector<ScannedDirectory>& directories, const CachedFontFiles& files) {
    std::string text(header);
    text += '\n';
    for (const ScannedDirectory& directory : directories) {
        if (writable_path(directory.path)) {
            text += "D\t" + decimal(directory.modified) + '\t' + directory.path.native() + '\n';
        }
    }
    for (const auto& [path, file] : files) {
        if (!writable_path(path)) {
            continue;
        }
        text += "F\t" + std::to_string(file.size) + '\t' + decimal(file.modified) + '\t' +
                path.native() + '\n';
        for (const InstalledFace& face : file.faces) {
            std::string flags;
            for (const bool bit : {face.italic, face.monospace, face.serif, face.no_subsetting}) {
                flags += bit ? '1' : '0';
            }
            flags += embedding_letters[static_cast<std::size_t>(face.embedding)];
            flags += outline_letters[static_cast<std::size_t>(face.outline)];
            text += "f\t" + std::to_string(face.face_index) + '\t' + field(face.family) + '\t' +
                    field(face.subfamily) + '\t' + field(face.full_name) + '\t' +
                    field(face.postscript_name) + '\t' + std::to_string(face.weight) + '\t' +
                    flags + '\n';
        }
    }
    return text;
}

} // namespace quorvane::core::font_mapping
