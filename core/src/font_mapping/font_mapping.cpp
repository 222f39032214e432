#include "core/src/font_mapping/font_mapping.hpp"

#include "core/src/font_mapping/builtin_faces.hpp"
#include "core/src/font_mapping/cjk_packs.hpp"
#include "core/src/font_mapping/installed_font_scan.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

namespace quorvane::core::font_mapping {

namespace {

struct StandardName {
    std::string_view name;
    std::string_view installed_family;
    bool bold;
    bool italic;
};

// The twelve Courier, Helvetica and Times names and the installed family
// that stands for each.
constexpr std::array<StandardName, 12> standard_names = {{
    {"Courier", "Courier New", false, false},
    {"Courier-Bold", "Courier New", true, false},
    {"Courier-BoldOblique", "Courier New", true, true},
    {"Courier-Oblique", "Courier New", false, true},
    {"Helvetica", "Arial", false, false},
    {"Helvetica-Bold", "Arial", true, false},
    {"Helvetica-BoldOblique", "Arial", true, true},
    {"Helvetica-Oblique", "Arial", false, true},
    {"Times-Roman", "Times New Roman", false, false},
    {"Times-Bold", "Times New Roman", true, false},
    {"Times-BoldItalic", "Times New Roman", true, true},
    {"Times-Italic", "Times New Roman", false, true},
}};

// Installed CJK families tried when a pack is missing: sans-serif, serif.
struct CjkFamilies {
    std::vector<std::string_view> sans;
    std::vector<std::string_view> serif;
};

const std::array<CjkFamilies, 4>& cjk_installed_families() {
    static const std::array<CjkFamilies, 4> families = {{
        {{"Yu Gothic",
          "MS Gothic",
          "MS PGothic",
          "Meiryo",
          "Noto Sans CJK JP",
          "Noto Sans JP",
          "Hiragino Sans",
          "Hiragino Kaku Gothic ProN",
          "IPAexGothic",
          "IPAGothic"},
         {"Yu Mincho",
          "MS Mincho",
          "MS PMincho",
          "Noto Serif CJK JP",
          "Noto Serif JP",
          "Hiragino Mincho ProN",
          "IPAexMincho",
          "IPAMincho"}},
        {{"Microsoft YaHei",
          "DengXian",
          "SimHei",
          "Noto Sans CJK SC",
          "Noto Sans SC",
          "PingFang SC",
          "WenQuanYi Micro Hei",
          "WenQuanYi Zen Hei"},
         {"SimSun",
          "NSimSun",
          "Noto Serif CJK SC",
          "Noto Serif SC",
          "Songti SC",
          "AR PL UMing CN"}},
        {{"Microsoft JhengHei", "Noto Sans CJK TC", "Noto Sans TC", "PingFang TC"},
         {"PMingLiU",
          "MingLiU",
          "Noto Serif CJK TC",
          "Noto Serif TC",
          "LiSong Pro",
          "AR PL UMing TW"}},
        {{"Malgun Gothic",
          "Gulim",
          "Dotum",
          "Noto Sans CJK KR",
          "Noto Sans KR",
          "Apple SD Gothic Neo",
          "NanumGothic",
          "UnDotum"},
         {"Batang",
          "Noto Serif CJK KR",
          "Noto Serif KR",
          "AppleMyungjo",
          "NanumMyeongjo",
          "UnBatang"}},
    }};
    return families;
}

SubstituteFile installed(const InstalledFace& face) {
    return substitute::Installed{face.full_name, face.path, face.face_index};
}

SubstituteFile resolve_standard_name(
    const StandardName& standard,
    const SubstituteRequest& request,
    const InstalledFontIndex& index) {
    const InstalledFamily* family = find_installed_font(index, standard.installed_family);
    if (family == nullptr) {
        return substitute::NotFound{};
    }
    const bool italic_wanted = standard.italic || request.italic;
    const bool bold_wanted = standard.bold || request.weight > 599;
    const int target = bold_wanted ? 700 : 400;
    const InstalledFace* best = nullptr;
    std::pair<bool, int> best_rank{};
    for (const InstalledFace& face : family->faces) {
        if (face.outline == OutlineKind::Unknown) {
            continue;
        }
        int score = 2 * std::abs(int{face.weight} - target);
        if ((bold_wanted && face.weight <= 700) || (!bold_wanted && face.weight > 400)) {
            score += 1;
        }
        const std::pair<bool, int> rank{face.italic != italic_wanted, score};
        if (best == nullptr || rank < best_rank) {
            best = &face;
            best_rank = rank;
        }
    }
    return best != nullptr ? installed(*best) : SubstituteFile{substitute::NotFound{}};
}

std::optional<SubstituteFile>
resolve_by_name(const SubstituteRequest& request, const InstalledFontIndex& index) {
    const std::string key = font_family_match_key(request.face_name);
    if (key.empty()) {
        return std::nullopt;
    }
    if (const InstalledFace* face =
            best_face_for_family_key(index, request.weight, request.italic, key)) {
        return installed(*face);
    }
    for (const InstalledFamily& family : index.families) {
        if (const InstalledFace* face = find_face_by_postscript_or_full_name(key, family.faces)) {
            return installed(*face);
        }
    }
    const std::string_view name = request.face_name;
    const std::string second = font_family_match_key(name.substr(0, name.find_first_of(",-")));
    if (!second.empty() && second != key) {
        if (const InstalledFace* face =
                best_face_for_family_key(index, request.weight, request.italic, second)) {
            return installed(*face);
        }
    }
    return std::nullopt;
}

SubstituteFile
resolve_cjk(std::uint8_t pack_code, const SubstituteRequest& request, const FontSources& sources) {
    const bool serif = cjk_name_is_serif(request);
    const bool bold = cjk_request_is_bold(request);
    const bool pack_installed =
        std::find(sources.installed_packs.begin(), sources.installed_packs.end(), pack_code) !=
        sources.installed_packs.end();
    if (pack_installed && sources.packs_folder) {
        const CjkFontPack& pack = cjk_font_packs()[pack_code];
        const std::string_view file = pack.file_names[2 * std::size_t{serif} + std::size_t{bold}];
        std::string name;
        if (const auto otf = file.find(".otf"); otf != std::string_view::npos) {
            name = std::string(file.substr(0, otf));
            std::replace(name.begin(), name.end(), '-', ' ');
        }
        return substitute::PackFile{
            pack_code, std::move(name), *sources.packs_folder / pack.language_tag / file};
    }
    if (sources.installed_fonts) {
        const CjkFamilies& families = cjk_installed_families()[pack_code];
        for (const auto* list : serif ? std::array{&families.serif, &families.sans}
                                      : std::array{&families.sans, &families.serif}) {
            for (std::string_view family : *list) {
                if (const InstalledFace* face =
                        best_face_for_exact_family(*sources.installed_fonts, bold, family)) {
                    return installed(*face);
                }
            }
        }
    }
    return substitute::MissingPack{pack_code};
}

SubstituteFile resolve_builtin(const SubstituteRequest& request) {
    const bool bold = request.weight >= 600;
    const bool serif = (request.pitch_family & 0x10) != 0;
    const bool fixed_pitch = (request.pitch_family & 0x01) != 0;
    const std::uint8_t family = builtin_face_class(request.face_name, serif, fixed_pitch);
    const BuiltinFace face = builtin_face(family, bold, request.italic);
    std::string name =
        builtin_face_full_name(face.bytes)
            .value_or(std::string(face.file_name.substr(face.file_name.rfind('/') + 1)));
    const std::uint32_t code =
        std::uint32_t{family} * 65536U + (request.italic ? 256U : 0U) + (bold ? 1U : 0U);
    return substitute::BuiltIn{std::move(name), code};
}

bool is_cjk_charset(std::int32_t charset) {
    return charset == 128 || charset == 129 || charset == 134 || charset == 136;
}

void drop_cjk_answers(EngineFontCaches& caches) {
    std::erase_if(
        caches.answers, [](const auto& entry) { return is_cjk_charset(entry.first.charset); });
}

struct FontFileCache {
    std::mutex mutex{};
    std::map<std::filesystem::path, FontFileBytes, PathComponentLess> files{};
};

FontFileCache& font_file_cache() {
    static FontFileCache cache;
    return cache;
}

} // namespace

std::size_t SubstituteRequestHash::operator()(const SubstituteRequest& r) const noexcept {
    std::size_t h = std::hash<std::string>{}(r.face_name);
    for (const std::int64_t v :
         {std::int64_t{r.weight},
          std::int64_t{r.italic},
          std::int64_t{r.charset},
          std::int64_t{r.pitch_family}}) {
        h ^= std::hash<std::int64_t>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}

FontMappingState new_font_mapping_state() {
    return FontMappingState{.builtin_fonts_only = builtin_fonts_only_requested()};
}

support::Guarded<FontMappingState>& font_mapping_state() {
    static support::Guarded<FontMappingState> state(new_font_mapping_state());
    return state;
}

void shared_font_mapper(FontMappingState& state) {
    if (state.sources) {
        return;
    }
    FontSources sources;
    if (state.builtin_fonts_only) {
        sources.installed_fonts = std::make_shared<const InstalledFontIndex>();
    } else if (auto index = published_installed_font_index()) {
        sources.installed_fonts = std::move(index);
    } else {
        sources.installed_fonts =
            publish_installed_font_index(build_installed_font_index(state.index_file_path));
    }
    if (state.packs_folder) {
        sources.installed_packs = lookup_cjk_font_pack(*state.packs_folder);
        sources.packs_folder = state.packs_folder;
    }
    state.sources = std::move(sources);
}

FontSources current_font_sources(const FontMappingState& state) {
    return state.sources ? *state.sources : FontSources{};
}

SubstituteFile
resolve_substitute_font_file(const SubstituteRequest& request, const FontSources& sources) {
    static const InstalledFontIndex empty_index;
    const InstalledFontIndex& index =
        sources.installed_fonts ? *sources.installed_fonts : empty_index;
    for (const StandardName& standard : standard_names) {
        if (request.face_name == standard.name) {
            return resolve_standard_name(standard, request, index);
        }
    }
    if (auto by_name = resolve_by_name(request, index)) {
        return std::move(*by_name);
    }
    switch (request.charset) {
    case 2:
        return substitute::NotFound{};
    case 128:
        return resolve_cjk(0, request, sources);
    case 134:
        return resolve_cjk(1, request, sources);
    case 136:
        return resolve_cjk(2, request, sources);
    case 129:
        return resolve_cjk(3, request, sources);
    default:
        return resolve_builtin(request);
    }
}

void set_font_data_locations(const std::optional<std::filesystem::path>& data_folder) {
    auto state = font_mapping_state().lock();
    state->index_file_path =
        data_folder ? std::optional(*data_folder / "polices.tsv") : std::nullopt;
    state->packs_folder = data_folder ? std::optional(*data_folder / "polices-cjk") : std::nullopt;
    state->sources.reset();
    state->engine.answers.clear();
}

void set_cjk_pack_folder(const std::optional<std::filesystem::path>& packs_folder) {
    auto state = font_mapping_state().lock();
    state->packs_folder = packs_folder;
    if (state->sources) {
        state->sources->installed_packs =
            packs_folder ? lookup_cjk_font_pack(*packs_folder) : std::vector<std::uint8_t>{};
        state->sources->packs_folder = packs_folder;
        drop_cjk_answers(state->engine);
    }
}

void refresh_font_pack_state() {
    auto state = font_mapping_state().lock();
    if (state->sources) {
        state->sources->installed_packs = state->packs_folder
                                              ? lookup_cjk_font_pack(*state->packs_folder)
                                              : std::vector<std::uint8_t>{};
        state->sources->packs_folder = state->packs_folder;
    }
    drop_cjk_answers(state->engine);
}

FontFileBytes cached_font_file_lookup(const std::filesystem::path& path) {
    FontFileCache& cache = font_file_cache();
    std::lock_guard lock(cache.mutex);
    const auto it = cache.files.find(path);
    return it != cache.files.end() ? it->second : nullptr;
}

std::expected<FontFileBytes, error::CoreError>
cached_font_file_bytes(const std::filesystem::path& path) {
    if (FontFileBytes kept = cached_font_file_lookup(path)) {
        return kept;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int code = errno != 0 ? errno : ENOENT;
        return std::unexpected(
            error::CoreError{error::FileAccess{path.string(), error::os_error_from_errno(code)}});
    }
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::unexpected(
            error::CoreError{error::FileAccess{path.string(), error::os_error_from_errno(EIO)}});
    }
    FontFileCache& cache = font_file_cache();
    std::lock_guard lock(cache.mutex);
    return cache.files.try_emplace(path, std::move(bytes)).first->second;
}

} // namespace quorvane::core::font_mapping
