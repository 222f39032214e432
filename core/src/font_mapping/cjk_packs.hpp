// The downloadable CJK font packs (Japanese, simplified Chinese, traditional
// Chinese, Korean), which of them are installed in a folder, and the style
// decisions (serif or sans-serif design, regular or bold) for a request.
#pragma once

#include "core/src/font_mapping/installed_fonts.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace quorvane::core::font_mapping {

struct SubstituteRequest;

struct CjkFontPack {
    std::uint8_t code = 0;           // also the position in the table
    std::string_view language_tag{}; // the pack's subfolder
    // Sans-serif regular, sans-serif bold, serif regular, serif bold, licence.
    std::array<std::string_view, 5> file_names{};
    // The same files' paths in the published release tree of the fonts (what a
    // download fetches).
    std::array<std::string_view, 5> source_paths{};
};

const std::array<CjkFontPack, 4>& cjk_font_packs();

// True when each of the pack's five files exists (following links) in
// folder/<language tag>/ with a size other than 0.
bool cjk_font_pack_is_installed(const std::filesystem::path& packs_folder, const CjkFontPack& pack);

// The codes of the packs installed in `packs_folder`, in table order.
std::vector<std::uint8_t> lookup_cjk_font_pack(const std::filesystem::path& packs_folder);

bool cjk_name_is_serif(const SubstituteRequest& request);
bool cjk_request_is_bold(const SubstituteRequest& request);

// The face of the installed family `name` that serves a regular or bold
// request: upright faces first, then the closest weight.
const InstalledFace*
best_face_for_exact_family(const InstalledFontIndex& index, bool bold, std::string_view name);

} // namespace quorvane::core::font_mapping
