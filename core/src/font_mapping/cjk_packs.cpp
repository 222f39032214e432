#include "core/src/font_mapping/cjk_packs.hpp"

#include "core/src/font_mapping/font_mapping.hpp"
#include "core/src/font_mapping/name_words.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace quorvane::core::font_mapping {

namespace {

bool non_empty_file(const std::filesystem::path& path) {
    struct stat status{};
    return stat(path.c_str(), &status) == 0 && status.st_size != 0;
}

} // namespace

const std::array<CjkFontPack, 4>& cjk_font_packs() {
    static const std::array<CjkFontPack, 4> packs = {{
        {0,
         "ja",
         {"NotoSansJP-Regular.otf",
          "NotoSansJP-Bold.otf",
          "NotoSerifJP-Regular.otf",
          "NotoSerifJP-Bold.otf",
          "LICENSE"},
         {"Sans/SubsetOTF/JP/NotoSansJP-Regular.otf",
          "Sans/SubsetOTF/JP/NotoSansJP-Bold.otf",
          "Serif/SubsetOTF/JP/NotoSerifJP-Regular.otf",
          "Serif/SubsetOTF/JP/NotoSerifJP-Bold.otf",
          "Sans/LICENSE"}},
        {1,
         "zh-Hans",
         {"NotoSansSC-Regular.otf",
          "NotoSansSC-Bold.otf",
          "NotoSerifSC-Regular.otf",
          "NotoSerifSC-Bold.otf",
          "LICENSE"},
         {"Sans/SubsetOTF/SC/NotoSansSC-Regular.otf",
          "Sans/SubsetOTF/SC/NotoSansSC-Bold.otf",
          "Serif/SubsetOTF/SC/NotoSerifSC-Regular.otf",
          "Serif/SubsetOTF/SC/NotoSerifSC-Bold.otf",
          "Sans/LICENSE"}},
        {2,
         "zh-Hant",
         {"NotoSansTC-Regular.otf",
          "NotoSansTC-Bold.otf",
          "NotoSerifTC-Regular.otf",
          "NotoSerifTC-Bold.otf",
          "LICENSE"},
         {"Sans/SubsetOTF/TC/NotoSansTC-Regular.otf",
          "Sans/SubsetOTF/TC/NotoSansTC-Bold.otf",
          "Serif/SubsetOTF/TC/NotoSerifTC-Regular.otf",
          "Serif/SubsetOTF/TC/NotoSerifTC-Bold.otf",
          "Sans/LICENSE"}},
        {3,
         "ko",
         {"NotoSansKR-Regular.otf",
          "NotoSansKR-Bold.otf",
          "NotoSerifKR-Regular.otf",
          "NotoSerifKR-Bold.otf",
          "LICENSE"},
         {"Sans/SubsetOTF/KR/NotoSansKR-Regular.otf",
          "Sans/SubsetOTF/KR/NotoSansKR-Bold.otf",
          "Serif/SubsetOTF/KR/NotoSerifKR-Regular.otf",
          "Serif/SubsetOTF/KR/NotoSerifKR-Bold.otf",
          "Sans/LICENSE"}},
    }};
    return packs;
}

bool cjk_font_pack_is_installed(
    const std::filesystem::path& packs_folder, const CjkFontPack& pack) {
    const std::filesystem::path folder = packs_folder / pack.language_tag;
    return std::all_of(pack.file_names.begin(), pack.file_names.end(), [&](std::string_view name) {
        return non_empty_file(folder / name);
    });
}

std::vector<std::uint8_t> lookup_cjk_font_pack(const std::filesystem::path& packs_folder) {
    std::vector<std::uint8_t> installed;
    for (const CjkFontPack& pack : cjk_font_packs()) {
        if (cjk_font_pack_is_installed(packs_folder, pack)) {
            installed.push_back(pack.code);
        }
    }
    return installed;
}

bool cjk_name_is_serif(const SubstituteRequest& request) {
    const std::string name = ascii_lowercase(request.face_name);
    if (contains_any_word(
            name,
            {"mincho",
             "heiseimin",
             "kozmin",
             "ryumin",
             "myeongjo",
             "myungjo",
             "batang",
             "simsun",
             "stsong",
             "fangsong",
             "gungsuh"})) {
        return true;
    }
    if (contains_any_word(
            name, {"gothic", "hei", "gulim", "dotum", "sans", "kaku", "maru", "yuan", "goth"})) {
        return false;
    }
    if (contains_any_word(name, {"mincho",   "ming",         "song",        "sung",    "batang",
                                 "myeongjo", "myungjo",      "serif",       "kai",     "fangsong",
                                 "kozmin",   "ryumin",       "heiseimin",   "simsun",  "nsimsun",
                                 "stsong",   "adobemyungjo", "hysmyeongjo", "gungsuh", "min-"})) {
        return true;
    }
    return (request.pitch_family & 16) != 0;
}

bool cjk_request_is_bold(const SubstituteRequest& request) {
    if (request.weight > 599) {
        return true;
    }
    return contains_any_word(
        ascii_lowercase(request.face_name), {"bold", "heavy", "black", "-w6", "-w7", "-w8", "-w9"});
}

const InstalledFace*
best_face_for_exact_family(const InstalledFontIndex& index, bool bold, std::string_view name) {
    const InstalledFamily* family = find_installed_font(index, name);
    if (family == nullptr) {
        return nullptr;
    }
    const int target = bold ? 700 : 400;
    const InstalledFace* best = nullptr;
    std::pair<bool, int> best_rank{};
    for (const InstalledFace& face : family->faces) {
        if (face.outline == OutlineKind::Unknown) {
            continue;
        }
        int score = 2 * std::abs(int{face.weight} - target);
        if ((bold && face.weight <= 700) || (!bold && face.weight > 400)) {
            score += 1;
        }
        const std::pair<bool, int> rank{face.italic, score};
        if (best == nullptr || rank < best_rank) {
            best = &face;
            best_rank = rank;
        }
    }
    return best;
}

} // namespace quorvane::core::font_mapping
