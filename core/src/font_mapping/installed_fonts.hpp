// The installed fonts of the machine, grouped into families, and the
// look-ups that the substitution of non-embedded fonts needs. The index is
// immutable once built and shared by reference; it is published in one
// process-wide slot and replaced as a whole. installed_font_scan.hpp builds
// it from the machine's font folders and the index file "polices.tsv".
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::font_mapping {

enum class EmbeddingPermission : std::uint8_t { Editable, PreviewPrint, Restricted, BitmapOnly };

// A face whose outline is Unknown is unusable: every chooser skips it.
enum class OutlineKind : std::uint8_t { TrueType, Cff, Unknown };

struct InstalledFace {
    std::filesystem::path path{};
    std::uint32_t face_index = 0; // position in a collection, 0 for a single font
    std::string family{};
    std::string subfamily{};
    std::string full_name{};
    std::string postscript_name{};
    std::uint16_t weight = 400;
    bool italic = false;
    bool monospace = false;
    bool serif = false;
    bool no_subsetting = false;
    EmbeddingPermission embedding = EmbeddingPermission::Editable;
    OutlineKind outline = OutlineKind::TrueType;
};

struct InstalledFamily {
    std::string key{}; // the family name lower-cased (full Unicode mapping)
    std::vector<InstalledFace> faces{};
};

struct InstalledFontIndex {
    std::vector<InstalledFamily> families{}; // sorted by key (UTF-8 bytes), keys unique
};

// Groups faces (taken in the given order) into families: faces without a
// family or whose family begins with "." are left out; a face with the same
// PostScript name and subfamily as an earlier face of its family is dropped;
// families are ordered by key and their faces upright first, then by weight,
// then by subfamily.
InstalledFontIndex group_installed_faces(std::span<const InstalledFace> faces);

// Stores `index` as the process-wide index, replacing the previous one.
std::shared_ptr<const InstalledFontIndex> publish_installed_font_index(InstalledFontIndex index);

// The published index, or null when none was published.
std::shared_ptr<const InstalledFontIndex> published_installed_font_index();

// The family whose key is `name` lower-cased, if any.
const InstalledFamily* find_installed_font(const InstalledFontIndex& index, std::string_view name);

// The loose form of a family or face name: its alphanumeric characters,
// lower-cased; everything else dropped ("Noto Sans-Bold" -> "notosansbold").
std::string font_family_match_key(std::string_view text);

// The best usable face of the first family whose key matches `key` loosely:
// the same slant first, then the closest weight (bold for 600 and above).
const InstalledFace* best_face_for_family_key(
    const InstalledFontIndex& index, std::int32_t weight, bool italic, std::string_view key);

// The first usable face whose PostScript name or full name matches `key` loosely.
const InstalledFace*
find_face_by_postscript_or_full_name(std::string_view key, std::span<const InstalledFace> faces);

// QUORVANE_FONTS: "bundled" keeps substitution to the fonts built into the
// program, "system" allows installed fonts; otherwise built-in only when the
// executable lies in a folder named "deps".
bool builtin_fonts_only_requested();
bool builtin_fonts_only_requested(const char* variable, const std::filesystem::path& executable);

} // namespace quorvane::core::font_mapping
