// Reading the names and style of the faces of one installed font file. Only
// the tables needed are read, by positioned reads of exact ranges, so a large
// collection costs a few small reads.
#include "core/src/font_mapping/installed_font_scan.hpp"
#include "core/src/font_mapping/name_words.hpp"
#include "core/src/font_mapping/sfnt_tables.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace quorvane::core::font_mapping {

namespace {

// Closes the descriptor when dropped.
struct FileDescriptor {
    int fd = -1;
    explicit FileDescriptor(int descriptor)
        : fd(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

ByteRangeReader file_range_reader(int fd, std::uint64_t file_size) {
    return [fd, file_size](
               std::uint64_t offset,
               std::uint64_t length) -> std::optional<std::vector<std::uint8_t>> {
        if (length > max_sfnt_read || offset > file_size || length > file_size - offset) {
            return std::nullopt;
        }
        std::vector<std::uint8_t> buffer(length, 0);
        std::uint64_t done = 0;
        while (done < length) {
            const ssize_t got =
                ::pread(fd, buffer.data() + done, length - done, static_cast<off_t>(offset + done));
            if (got <= 0) {
                return std::nullopt;
            }
            done += static_cast<std::uint64_t>(got);
        }
        return buffer;
    };
}

bool os2_is_valid(const std::optional<std::vector<std::uint8_t>>& os2) {
    static constexpr std::array<std::size_t, 6> minimum = {78, 86, 96, 96, 96, 100};
    if (!os2 || os2->size() < 2) {
        return false;
    }
    const std::uint16_t version = be16_at(*os2, 0);
    return version <= 5 && os2->size() >= minimum[version];
}

bool serif_of(const std::optional<std::vector<std::uint8_t>>& os2, const std::string& family) {
    if (os2 && os2->size() >= 34 && (*os2)[32] == 2) {
        const std::uint8_t style = (*os2)[33];
        if (style >= 2 && style <= 10) {
            return true;
        }
        if (style >= 11 && style <= 13) {
            return false;
        }
    }
    if (os2 && os2->size() >= 31) {
        const std::uint8_t family_class = (*os2)[30];
        if ((family_class >= 1 && family_class <= 5) || family_class == 7) {
            return true;
        }
        if (family_class == 8) {
            return false;
        }
    }
    const std::string lower = ascii_lowercase(family);
    return lower.contains("serif") && !lower.contains("sans");
}

void read_embedding(const std::vector<std::uint8_t>& os2, InstalledFace& face) {
    const std::uint16_t version = be16_at(os2, 0);
    const std::uint16_t fs_type = be16_at(os2, 8);
    face.no_subsetting = version >= 2 && (fs_type & 0x0100) != 0;
    if (version >= 2 && (fs_type & 0x0200) != 0) {
        face.embedding = EmbeddingPermission::BitmapOnly;
        return;
    }
    const unsigned low = fs_type & 0x0FU;
    if (version <= 2) {
        face.embedding = low == 0 || (low & 0x08U) != 0 ? EmbeddingPermission::Editable
                         : (low & 0x04U) != 0           ? EmbeddingPermission::PreviewPrint
                                                        : EmbeddingPermission::Restricted;
    } else {
        face.embedding = low == 4   ? EmbeddingPermission::PreviewPrint
                         : low == 2 ? EmbeddingPermission::Restricted
                                    : EmbeddingPermission::Editable;
    }
}

// The names of the face; none when it has no family name.
bool read_names(
    const ByteRangeReader& read, std::span<const SfntTableRecord> tables, InstalledFace& face) {
    const auto table = read_sfnt_table(read, tables, "name");
    if (!table) {
        return false;
    }
    const auto records = parse_name_table(*table);
    if (!records) {
        return false;
    }
    auto family = resolve_font_name(*records, 16);
    if (!family) {
        family = resolve_font_name(*records, 1);
    }
    if (!family) {
        return false;
    }
    face.family = std::move(*family);
    auto subfamily = resolve_font_name(*records, 17);
    if (!subfamily) {
        subfamily = resolve_font_name(*records, 2);
    }
    face.subfamily = subfamily.value_or("Regular");
    face.full_name = resolve_font_name(*records, 4).value_or(face.family + " " + face.subfamily);
    if (auto postscript = resolve_font_name(*records, 6)) {
        face.postscript_name = std::move(*postscript);
    } else {
        face.postscript_name = face.full_name;
        std::erase(face.postscript_name, ' ');
    }
    return true;
}

void read_style(
    const ByteRangeReader& read, std::span<const SfntTableRecord> tables, InstalledFace& face) {
    const auto os2 = read_sfnt_table(read, tables, "OS/2");
    const bool valid = os2_is_valid(os2);
    const auto head = read_sfnt_table(read, tables, "head");
    const std::uint16_t mac_style = head && head->size() >= 46 ? be16_at(*head, 44) : 0;

    const std::uint16_t weight_class = valid ? be16_at(*os2, 4) : 0;
    face.weight = weight_class >= 1 && weight_class <= 1000 ? weight_class
                  : (mac_style & 1U) != 0                   ? 700
                                                            : 400;
    bool italic = false;
    if (valid && os2->size() >= 64) {
        const std::uint16_t selection = be16_at(*os2, 62);
        italic = (selection & 1U) != 0 || ((selection & 0x0200U) != 0 && be16_at(*os2, 0) >= 4);
    }
    const std::string subfamily = ascii_lowercase(face.subfamily);
    face.italic = italic || (mac_style & 2U) != 0 || subfamily.contains("italic") ||
                  subfamily.contains("oblique");

    const auto post = read_sfnt_table(read, tables, "post");
    face.monospace = post && post->size() >= 16 && be32_at(*post, 12) != 0;
    face.serif = serif_of(os2, face.family);
    if (valid) {
        read_embedding(*os2, face);
    }
    face.outline = find_sfnt_table(tables, "glyf") != nullptr   ? OutlineKind::TrueType
                   : find_sfnt_table(tables, "CFF ") != nullptr ? OutlineKind::Cff
                                                                : OutlineKind::Unknown;
}

} // namespace

std::vector<InstalledFace> read_installed_font_faces(const std::filesystem::path& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status{};
    if (file.fd < 0 || ::fstat(file.fd, &status) != 0 || status.st_size < 0) {
        return {};
    }
    const ByteRangeReader read =
        file_range_reader(file.fd, static_cast<std::uint64_t>(status.st_size));
    std::vector<InstalledFace> faces;
    const std::vector<std::uint32_t> offsets = sfnt_face_offsets(read);
    for (std::size_t index = 0; index < offsets.size(); ++index) {
        const auto tables = sfnt_table_directory(read, offsets[index]);
        if (!tables) {
            continue;
        }
        InstalledFace face;
        face.path = path;
        face.face_index = static_cast<std::uint32_t>(index);
        if (!read_names(read, *tables, face)) {
            continue;
        }
        read_style(read, *tables, face);
        faces.push_back(std::move(face));
    }
    return faces;
}

} // namespace quorvane::core::font_mapping
