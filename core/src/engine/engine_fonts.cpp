#include "core/src/engine/engine_fonts.hpp"

#include "core/src/font_mapping/builtin_faces.hpp"
#include "core/src/font_mapping/sfnt_writer.hpp"
#include "core/src/support/utf8.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>
#include <variant>

namespace quorvane::core::engine {

namespace {

using font_mapping::FontFileSource;

constexpr std::uint32_t ttcf_tag = 0x74746366; // "ttcf"

std::uint32_t be32(std::span<const std::uint8_t> data, std::size_t at) {
    return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
           (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
}

std::uint16_t be16(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint16_t>((data[at] << 8) | data[at + 1]);
}

bool begins_with_ttcf(std::span<const std::uint8_t> data) {
    return data.size() >= 4 && be32(data, 0) == ttcf_tag;
}

// The built-in face a face code names (class x 65536 + italic x 256 + bold).
font_mapping::BuiltinFace builtin_face_of_code(std::uint32_t code) {
    return font_mapping::builtin_face(
        static_cast<std::uint8_t>(std::min<std::uint32_t>(code >> 16, 255)),
        (code & 1U) != 0,
        (code & 256U) != 0);
}

std::string builtin_face_name(std::uint32_t code) {
    return font_mapping::builtin_face_postscript_name(
        static_cast<std::uint8_t>(std::min<std::uint32_t>(code >> 16, 255)),
        (code & 1U) != 0,
        (code & 256U) != 0);
}

void record_engine_font_size(const FontFileSource& source, std::uint64_t size) {
    auto state = font_mapping::font_mapping_state().lock();
    state->engine.file_sizes[source] = size;
}

// The file-name stem: the last component without the text from its last
// "." on; a name that begins with its only "." and ".." stay whole.
std::string file_stem(const std::filesystem::path& path) {
    const std::string& native = path.native();
    const auto end = native.find_last_not_of('/');
    if (end == std::string::npos) {
        return {};
    }
    const auto start = native.rfind('/', end);
    std::string_view name = std::string_view(native).substr(
        start == std::string::npos ? 0 : start + 1,
        end - (start == std::string::npos ? 0 : start + 1) + 1);
    if (name == ".") {
        return {};
    }
    if (name != "..") {
        const auto dot = name.rfind('.');
        if (dot != std::string_view::npos && dot != 0) {
            name = name.substr(0, dot);
        }
    }
    return support::utf8_lossy(name);
}

// For the map callback, once the font file is chosen: the registered face
// name of `source`, chosen on first use so that two different sources never
// share a name.
std::string face_name_for(font_mapping::EngineFontCaches& caches, const FontFileSource& source) {
    if (const auto it = caches.face_names.find(source); it != caches.face_names.end()) {
        return it->second;
    }
    std::string base = source.builtin_face_code ? builtin_face_name(*source.builtin_face_code)
                                                : file_stem(source.path);
    if (source.face_index != 0) {
        base = fmt::format("{}#{}", base, source.face_index);
    }
    std::string name = base;
    for (unsigned n = 2; caches.names_in_use.contains(name); ++n) {
        name = fmt::format("{} {}", base, n);
    }
    caches.names_in_use.insert(name);
    caches.face_names.emplace(source, name);
    return name;
}

std::optional<FontFileSource> source_of(const font_mapping::SubstituteFile& file) {
    if (const auto* installed = std::get_if<font_mapping::substitute::Installed>(&file)) {
        return FontFileSource{installed->path, installed->face_index};
    }
    if (const auto* pack = std::get_if<font_mapping::substitute::PackFile>(&file)) {
        return FontFileSource{pack->path, 0};
    }
    if (const auto* built = std::get_if<font_mapping::substitute::BuiltIn>(&file)) {
        const font_mapping::BuiltinFace face = builtin_face_of_code(built->face_code);
        return FontFileSource{std::filesystem::path(face.file_name), 0, built->face_code};
    }
    return std::nullopt;
}

// The size of a font file's face without reading a plain file.
std::uint64_t face_size_without_loading(const FontFileSource& source) {
    if (source.builtin_face_code) {
        return builtin_face_of_code(*source.builtin_face_code).bytes.size();
    }
    {
        auto state = font_mapping::font_mapping_state().lock();
        if (const auto it = state->engine.file_sizes.find(source);
            it != state->engine.file_sizes.end()) {
            return it->second;
        }
    }
    if (source.face_index == 0) {
        std::ifstream in(source.path, std::ios::binary);
        char head[4] = {};
        if (in && in.read(head, 4) && std::memcmp(head, "ttcf", 4) != 0) {
            struct stat status{};
            const std::uint64_t size = stat(source.path.c_str(), &status) == 0
                                           ? static_cast<std::uint64_t>(status.st_size)
                                           : 0;
            record_engine_font_size(source, size);
            return size;
        }
    }
    const auto data = load_engine_face_data(source); // records the size itself
    return data ? data->data.size() : 0;
}

unsigned long
copy_out(const std::uint8_t* data, std::size_t length, unsigned char* buffer, unsigned long size) {
    if (buffer != nullptr && size >= length) {
        std::memcpy(buffer, data, length);
    }
    return static_cast<unsigned long>(length);
}

unsigned long table_data(
    std::span<const std::uint8_t> data,
    std::uint32_t tag,
    unsigned char* buffer,
    unsigned long size) {
    if (data.size() < 4) {
        return 0;
    }
    std::size_t directory = 0;
    if (begins_with_ttcf(data)) {
        if (data.size() < 16 || be32(data, 8) == 0) {
            return 0;
        }
        directory = be32(data, 12); // the collection's first font
    }
    const auto entries = parse_sfnt_table_directory(data, directory);
    if (!entries) {
        return 0;
    }
    const auto entry =
        std::find_if(entries->begin(), entries->end(), [&](const SfntDirectoryEntry& e) {
            return e.tag == tag;
        });
    if (entry == entries->end()) {
        return 0;
    }
    const std::uint64_t end = std::uint64_t{entry->offset} + entry->length;
    if (end > data.size()) {
        return 0;
    }
    return copy_out(data.data() + entry->offset, entry->length, buffer, size);
}

} // namespace

std::optional<std::vector<SfntDirectoryEntry>>
parse_sfnt_table_directory(std::span<const std::uint8_t> data, std::size_t offset) {
    if (offset > data.size() || data.size() - offset < 6) {
        return std::nullopt;
    }
    const std::size_t count = be16(data, offset + 4);
    std::vector<SfntDirectoryEntry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = offset + 12 + 16 * i;
        if (at > data.size() || data.size() - at < 16) {
            return std::nullopt;
        }
        const SfntDirectoryEntry entry{
            .offset = be32(data, at + 8), .tag = be32(data, at), .length = be32(data, at + 12)};
        if (std::uint64_t{entry.offset} + entry.length > data.size()) {
            return std::nullopt;
        }
        entries.push_back(entry);
    }
    return entries;
}

std::optional<font_mapping::FontBytes> load_engine_face_data(const FontFileSource& source) {
    if (source.builtin_face_code) {
        return font_mapping::font_bytes_built_in(
            builtin_face_of_code(*source.builtin_face_code).bytes);
    }
    // The file's bytes are read once per process and kept (the font-file cache).
    const auto file = font_mapping::cached_font_file_bytes(source.path);
    if (!file) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> face;
    if (begins_with_ttcf(**file)) {
        const std::vector<std::uint8_t>& data = **file;
        const std::uint64_t index = source.face_index;
        if (data.size() < 12 || index >= be32(data, 8) || data.size() < 16 + 4 * index) {
            return std::nullopt;
        }
        const std::size_t offset = be32(data, static_cast<std::size_t>(12 + 4 * index));
        if (offset > data.size() || data.size() - offset < 4) {
            return std::nullopt;
        }
        const auto entries = parse_sfnt_table_directory(data, offset);
        if (!entries) {
            return std::nullopt;
        }
        std::vector<font_mapping::SfntTable> tables;
        tables.reserve(entries->size());
        for (const SfntDirectoryEntry& e : *entries) {
            font_mapping::SfntTable table;
            table.tag = {
                static_cast<std::uint8_t>(e.tag >> 24),
                static_cast<std::uint8_t>(e.tag >> 16),
                static_cast<std::uint8_t>(e.tag >> 8),
                static_cast<std::uint8_t>(e.tag)};
            table.data.assign(data.begin() + e.offset, data.begin() + e.offset + e.length);
            tables.push_back(std::move(table));
        }
        const font_mapping::SfntTag version{
            data[offset], data[offset + 1], data[offset + 2], data[offset + 3]};
        auto written = font_mapping::write_sfnt_font_file(version, std::move(tables));
        if (!written) {
            return std::nullopt;
        }
        face = std::move(*written);
    } else {
        if (source.face_index != 0) {
            return std::nullopt;
        }
        record_engine_font_size(source, (*file)->size());
        return font_mapping::font_bytes_of_file(*file); // served as it is kept
    }
    record_engine_font_size(source, face.size());
    return font_mapping::font_bytes_of_vector(std::move(face));
}

void* engine_map_font_callback(
    FPDF_SYSFONTINFO*,
    int weight,
    FPDF_BOOL italic,
    int charset,
    int pitch_family,
    const char* face,
    FPDF_BOOL*) noexcept {
    if (face == nullptr) {
        return nullptr;
    }
    try {
        const font_mapping::SubstituteRequest request{
            .face_name = support::utf8_lossy(face),
            .weight = weight,
            .italic = italic != 0,
            .charset = charset,
            .pitch_family = pitch_family};
        std::optional<FontFileSource> source;
        {
            auto state = font_mapping::font_mapping_state().lock();
            auto& answers = state->engine.answers;
            auto it = answers.find(request);
            if (it == answers.end()) {
                font_mapping::shared_font_mapper(*state);
                const font_mapping::FontSources sources =
                    font_mapping::current_font_sources(*state);
                it =
                    answers
                        .emplace(
                            request,
                            source_of(font_mapping::resolve_substitute_font_file(request, sources)))
                        .first;
            }
            source = it->second;
        }
        if (!source) {
            return nullptr; // the engine uses its own fallback
        }
        std::string name;
        {
            auto state = font_mapping::font_mapping_state().lock();
            name = face_name_for(state->engine, *source);
        }
        auto handle = std::make_unique<EngineFontHandle>(EngineFontHandle{
            .face_name = std::move(name), .source = std::move(*source), .charset = charset});
        return handle.release(); // the engine deletes it through engine_delete_font_callback
    } catch (...) {
        return nullptr;
    }
}

void* engine_get_font_callback(FPDF_SYSFONTINFO*, const char*) noexcept {
    return nullptr;
}

unsigned long engine_font_data_callback(
    FPDF_SYSFONTINFO*,
    void* font,
    unsigned int table,
    unsigned char* buffer,
    unsigned long size) noexcept {
    auto* handle = static_cast<EngineFontHandle*>(font);
    if (handle == nullptr || table == ttcf_tag) {
        return 0;
    }
    try {
        if (table == 0 && buffer == nullptr) {
            return static_cast<unsigned long>(face_size_without_loading(handle->source));
        }
        if (!handle->data) {
            handle->data = load_engine_face_data(handle->source);
            if (!handle->data) {
                return 0;
            }
        }
        const std::span<const std::uint8_t> data = handle->data->data;
        if (table == 0) {
            return copy_out(data.data(), data.size(), buffer, size);
        }
        return table_data(data, table, buffer, size);
    } catch (...) {
        return 0;
    }
}

unsigned long engine_face_name_callback(
    FPDF_SYSFONTINFO*, void* font, char* buffer, unsigned long size) noexcept {
    const auto* handle = static_cast<const EngineFontHandle*>(font);
    if (handle == nullptr) {
        return 0;
    }
    const std::string& name = handle->face_name;
    if (buffer != nullptr && size >= name.size()) {
        std::memcpy(buffer, name.data(), name.size());
    }
    return static_cast<unsigned long>(name.size());
}

int engine_font_charset_callback(FPDF_SYSFONTINFO*, void* font) noexcept {
    const auto* handle = static_cast<const EngineFontHandle*>(font);
    return handle != nullptr ? handle->charset : 0;
}

void engine_delete_font_callback(FPDF_SYSFONTINFO*, void* font) noexcept {
    std::unique_ptr<EngineFontHandle> owned(static_cast<EngineFontHandle*>(font));
}

FPDF_SYSFONTINFO* engine_font_callback_table() {
    static FPDF_SYSFONTINFO table{
        .version = 2,
        .Release = nullptr,
        .EnumFonts = nullptr,
        .MapFont = engine_map_font_callback,
        .GetFont = engine_get_font_callback,
        .GetFontData = engine_font_data_callback,
        .GetFaceName = engine_face_name_callback,
        .GetFontCharset = engine_font_charset_callback,
        .DeleteFont = engine_delete_font_callback,
    };
    return &table;
}

} // namespace quorvane::core::engine
