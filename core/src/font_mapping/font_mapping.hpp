// The process-wide font mapping state: which installed fonts and which
// downloaded CJK font packs exist, and the resolution of a request for a
// substitute face into a concrete font file. The rendering engine's font
// callbacks keep their caches in the same state, under the same lock.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/font_mapping/installed_fonts.hpp"
#include "core/src/support/guarded.hpp"

#include <compare>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace quorvane::core::font_mapping {

// A wanted substitute face, as the rendering engine or a font loader asks.
struct SubstituteRequest {
    std::string face_name{};
    std::int32_t weight = 400;
    bool italic = false;
    std::int32_t charset = 0;
    std::int32_t pitch_family = 0;

    friend bool operator==(const SubstituteRequest&, const SubstituteRequest&) = default;
};

struct SubstituteRequestHash {
    std::size_t operator()(const SubstituteRequest& r) const noexcept;
};

struct FontSources {
    std::vector<std::uint8_t> installed_packs{};         // pack codes, table order
    std::optional<std::filesystem::path> packs_folder{}; // copy of the state's folder
    std::shared_ptr<const InstalledFontIndex> installed_fonts{};
};

namespace substitute {
struct Installed {
    std::string full_name{};
    std::filesystem::path path{};
    std::uint32_t face_index = 0;
};
struct PackFile {
    std::uint8_t pack = 0;
    std::string name{};
    std::filesystem::path path{}; // face index 0
};
struct BuiltIn {
    std::string name{};
    std::uint32_t face_code = 0; // class x 65536 + italic x 256 + bold
};
struct MissingPack {
    std::uint8_t pack = 0;
};
struct NotFound {};
} // namespace substitute

using SubstituteFile = std::variant<
    substitute::Installed,
    substitute::PackFile,
    substitute::BuiltIn,
    substitute::MissingPack,
    substitute::NotFound>;

// A font file the engine's callbacks serve: a path and a face of it, or a
// face built into the program (its face code, class x 65536 + italic x 256 +
// bold; the path is then the built-in file's name and the face index 0).
struct FontFileSource {
    std::filesystem::path path{};
    std::uint32_t face_index = 0;
    std::optional<std::uint32_t> builtin_face_code{};

    friend auto operator<=>(const FontFileSource&, const FontFileSource&) = default;
    friend bool operator==(const FontFileSource&, const FontFileSource&) = default;
};

// The rendering engine's caches (their use belongs to its font callbacks).
struct EngineFontCaches {
    // request -> source, or none; entries are never removed
    std::unordered_map<SubstituteRequest, std::optional<FontFileSource>, SubstituteRequestHash>
        answers{};
    std::map<FontFileSource, std::string> face_names{};
    std::set<std::string> names_in_use{};
    std::map<FontFileSource, std::uint64_t> file_sizes{};
};

struct FontMappingState {
    std::optional<std::filesystem::path> index_file_path{};
    std::optional<std::filesystem::path> packs_folder{};
    std::optional<FontSources> sources{};
    EngineFontCaches engine{};
    bool builtin_fonts_only = false;
};

// The initial state: no paths, no sources, empty caches, and the built-in-only
// switch read from the environment.
FontMappingState new_font_mapping_state();

// The process-wide state behind its one lock (the font-state mutex), made on
// first use. Never held while calling the rendering engine.
support::Guarded<FontMappingState>& font_mapping_state();

// With the lock held: establishes the sources once: no installed fonts when
// only the built-in faces may serve; else the published installed index, or
// one built (reusing and rewriting the index file) and published now; and the
// packs installed in the packs folder.
void shared_font_mapper(FontMappingState& state);

// With the lock held, after shared_font_mapper: a copy of the sources.
FontSources current_font_sources(const FontMappingState& state);

// Resolves one request. Standard Courier/Helvetica/Times names take the
// installed family that stands for them; other names an installed family or
// face of a matching name; CJK charsets a downloaded pack or an installed CJK
// family; symbol fonts (charset 2) nothing; any other request the built-in
// face of its class and style.
SubstituteFile
resolve_substitute_font_file(const SubstituteRequest& request, const FontSources& sources);

// Start-up, once the data folder is known: the index file becomes the data
// folder's "polices.tsv" and the packs folder its "polices-cjk" (none without
// a data folder); sources already established are dropped so that the next
// user builds them from these locations, and the engine's answers are emptied.
void set_font_data_locations(const std::optional<std::filesystem::path>& data_folder);

// Application creation: sets the packs folder; when sources exist, their pack
// list is read again from it and the engine's CJK answers are dropped.
void set_cjk_pack_folder(const std::optional<std::filesystem::path>& packs_folder);

// After packs were downloaded: the sources' pack list read again from the
// state's packs folder (empty without one), and the engine's answers for CJK
// charsets (128, 129, 134, 136) dropped so that they are resolved again.
void refresh_font_pack_state();

// The complete bytes of a font file, read once per process and path and kept
// unchanged until exit (even when the file changes or disappears).
using FontFileBytes = std::shared_ptr<const std::vector<std::uint8_t>>;
std::expected<FontFileBytes, error::CoreError>
cached_font_file_bytes(const std::filesystem::path& path);

// The kept bytes of `path`, or null; reads nothing.
FontFileBytes cached_font_file_lookup(const std::filesystem::path& path);

} // namespace quorvane::core::font_mapping
