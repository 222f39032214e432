#include "core/src/font_mapping/font_mapping.hpp"

#include "core/src/font_mapping/cjk_packs.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <variant>

namespace quorvane::core::font_mapping {
namespace {

namespace fs = std::filesystem;

InstalledFace face(std::string family, std::uint16_t weight, bool italic, std::string file) {
    InstalledFace f;
    f.path = "/fonts/" + file;
    f.family = family;
    f.subfamily = std::string(weight >= 700 ? "Bold" : "Regular") + (italic ? " Italic" : "");
    f.full_name = family + " " + f.subfamily;
    f.postscript_name = family + "-" + std::to_string(weight) + (italic ? "I" : "");
    f.weight = weight;
    f.italic = italic;
    return f;
}

TEST(InstalledFonts, MatchKeys) {
    const struct {
        std::string_view in, key;
    } cases[] = {
        {"Noto Sans-Bold", "notosansbold"},
        {"DejaVu_Sans Mono", "dejavusansmono"},
        {"Times New Roman,Bold", "timesnewromanbold"},
        {"ÉCOLE 2", "école2"},
        {"İstanbul", "i\xCC\x87stanbul"}, // full mapping: one character becomes two
        {"--", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(font_family_match_key(c.in), c.key);
    }
}

TEST(InstalledFonts, GroupingAndLookups) {
    const std::vector<InstalledFace> faces = {
        face("DejaVu Sans", 700, false, "b.ttf"),
        face("DejaVu Sans", 400, false, "a.ttf"),
        face("DejaVu Sans", 400, false, "dup.ttf"), // same PostScript name and subfamily: dropped
        face(".Hidden", 400, false, "h.ttf"),
        face("  ", 400, false, "blank.ttf"),
        face("Heavy", 400, false, "h4.ttf"),
        face("Heavy", 900, false, "h9.ttf"),
    };
    const InstalledFontIndex index = group_installed_faces(faces);
    ASSERT_EQ(index.families.size(), 2U);
    EXPECT_EQ(index.families[0].key, "dejavu sans");
    ASSERT_EQ(index.families[0].faces.size(), 2U);
    EXPECT_EQ(index.families[0].faces[0].path, "/fonts/a.ttf"); // weight order, first file kept
    EXPECT_NE(find_installed_font(index, "DejaVu Sans"), nullptr);
    EXPECT_NE(find_installed_font(index, "dejavu sans"), nullptr);
    EXPECT_EQ(find_installed_font(index, "DejaVuSans"), nullptr);
    const InstalledFace* loose =
        best_face_for_family_key(index, 400, false, font_family_match_key("DejaVuSans"));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->path, "/fonts/a.ttf");
    // Bold request on 400 and 900: 900 scores 400, 400 scores 601.
    const InstalledFace* bold = best_face_for_family_key(index, 700, false, "heavy");
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->weight, 900);
    // An italic request on a family without italic faces still gets its best upright face.
    const InstalledFace* italic = best_face_for_family_key(index, 400, true, "dejavusans");
    ASSERT_NE(italic, nullptr);
    EXPECT_EQ(italic->weight, 400);
    const InstalledFace* by_name =
        find_face_by_postscript_or_full_name("dejavusansbold", index.families[0].faces);
    ASSERT_NE(by_name, nullptr);
    EXPECT_EQ(by_name->weight, 700);
}

TEST(InstalledFonts, BuiltinOnlySwitch) {
    const struct {
        std::string_view name;
        const char* variable;
        fs::path exe;
        bool builtin_only;
    } cases[] = {
        {"bundled", " Bundled\n", "/usr/bin/quorvane", true},
        {"system_in_deps", "SYSTEM", "/opt/deps/quorvane", false},
        {"unset", nullptr, "/usr/bin/quorvane", false},
        {"unset_in_deps", nullptr, "/opt/deps/quorvane", true},
        {"other_value_in_deps", "all", "/opt/deps/quorvane", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(builtin_fonts_only_requested(c.variable, c.exe), c.builtin_only);
    }
}

class Packs : public ::testing::Test {
protected:
    void install(
        std::uint8_t code, std::string_view empty_file = "", std::string_view missing_file = "") {
        const CjkFontPack& pack = cjk_font_packs()[code];
        fs::create_directories(dir_ / pack.language_tag);
        for (std::string_view name : pack.file_names) {
            if (name == missing_file) {
                continue;
            }
            std::ofstream(dir_ / pack.language_tag / name) << (name == empty_file ? "" : "x");
        }
    }
    quorvane::testing::TempFolder folder_{"packs"};
    const fs::path& dir_ = folder_.path();
};

TEST(PackTable, SourcePathsEndWithTheStoredNames) {
    for (const CjkFontPack& pack : cjk_font_packs()) {
        for (std::size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(pack.source_paths[i]);
            EXPECT_TRUE(pack.source_paths[i].ends_with("/" + std::string(pack.file_names[i])));
            EXPECT_TRUE(pack.source_paths[i].starts_with(i < 2 || i == 4 ? "Sans/" : "Serif/"));
        }
    }
}

TEST_F(Packs, InstalledPacksNeedAllFiveNonEmptyFiles) {
    install(3);
    install(0, "NotoSansJP-Bold.otf");
    install(1, "", "LICENSE");
    EXPECT_EQ(lookup_cjk_font_pack(dir_), (std::vector<std::uint8_t>{3}));
    EXPECT_TRUE(lookup_cjk_font_pack(dir_ / "absent").empty());
}

TEST(CjkStyle, SerifAndBoldDecisions) {
    const struct {
        std::string_view name;
        std::int32_t weight;
        std::int32_t pitch_family;
        bool serif, bold;
    } cases[] = {
        {"MS-Mincho", 400, 0, true, false},
        {"MS-Gothic", 400, 0, false, false},
        {"STSong-Light-Bold", 400, 0, true, true},
        {"HYGoThic-Medium", 700, 0, false, true},
        {"HeiseiMin-W3", 400, 0, true, false},
        {"HeiseiKakuGo-W5", 400, 0, false, false},
        {"KozGoPr6N-W6", 400, 0, false, true},
        {"Unnamed", 400, 17, true, false},
        {"Unnamed", 400, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SubstituteRequest r{
            .face_name = std::string(c.name), .weight = c.weight, .pitch_family = c.pitch_family};
        EXPECT_EQ(cjk_name_is_serif(r), c.serif);
        EXPECT_EQ(cjk_request_is_bold(r), c.bold);
    }
}

TEST(CjkStyle, ExactFamilyPrefersUprightFaces) {
    const auto index = group_installed_faces(
        std::vector<InstalledFace>{face("Fam", 400, false, "r"), face("Fam", 700, true, "bi")});
    const InstalledFace* chosen = best_face_for_exact_family(index, true, "Fam");
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->path, "/fonts/r");
}

class Resolve : public Packs {};

TEST_F(Resolve, SubstituteFiles) {
    install(0);
    const auto arial =
        std::make_shared<const InstalledFontIndex>(group_installed_faces(std::vector<InstalledFace>{
            face("Arial", 400, false, "arial.ttf"),
            face("Arial", 700, false, "arialbd.ttf"),
            face("Arial", 400, true, "ariali.ttf"),
            face("Arial", 700, true, "arialbi.ttf"),
            face("Liberation Serif", 400, false, "serif.ttf"),
            face("IPAexMincho", 400, false, "ipaexm.ttf"),
        }));
    const FontSources with_pack{
        .installed_packs = {0}, .packs_folder = dir_, .installed_fonts = arial};
    const FontSources without_pack{.installed_fonts = arial};
    const FontSources nothing{.installed_fonts = std::make_shared<const InstalledFontIndex>()};

    auto installed_path = [](const SubstituteFile& f) -> std::string {
        const auto* i = std::get_if<substitute::Installed>(&f);
        return i != nullptr ? i->path.string() : "";
    };
    EXPECT_EQ(
        installed_path(
            resolve_substitute_font_file({.face_name = "Helvetica-BoldOblique"}, with_pack)),
        "/fonts/arialbi.ttf");
    EXPECT_EQ(
        installed_path(
            resolve_substitute_font_file({.face_name = "Helvetica", .weight = 700}, with_pack)),
        "/fonts/arialbd.ttf");
    EXPECT_TRUE(std::holds_alternative<substitute::NotFound>(
        resolve_substitute_font_file({.face_name = "Times-Roman"}, with_pack)));
    EXPECT_TRUE(std::holds_alternative<substitute::NotFound>(
        resolve_substitute_font_file({.face_name = "Wingdings", .charset = 2}, with_pack)));
    EXPECT_EQ(
        installed_path(
            resolve_substitute_font_file({.face_name = "Arial,Bold", .weight = 700}, with_pack)),
        "/fonts/arialbd.ttf");

    const SubstituteRequest mincho{.face_name = "MS-Mincho", .weight = 400, .charset = 128};
    const auto pack = resolve_substitute_font_file(mincho, with_pack);
    ASSERT_TRUE(std::holds_alternative<substitute::PackFile>(pack));
    EXPECT_EQ(std::get<substitute::PackFile>(pack).name, "NotoSerifJP Regular");
    EXPECT_EQ(std::get<substitute::PackFile>(pack).path, dir_ / "ja" / "NotoSerifJP-Regular.otf");
    EXPECT_EQ(
        installed_path(resolve_substitute_font_file(mincho, without_pack)), "/fonts/ipaexm.ttf");
    const auto missing = resolve_substitute_font_file(mincho, nothing);
    ASSERT_TRUE(std::holds_alternative<substitute::MissingPack>(missing));
    EXPECT_EQ(std::get<substitute::MissingPack>(missing).pack, 0);
}

TEST(ResolveBuiltIn, OtherRequestsAnswerABuiltInFace) {
    const FontSources nothing{.installed_fonts = std::make_shared<const InstalledFontIndex>()};
    const struct {
        SubstituteRequest request;
        std::string name;
        std::uint32_t code;
    } cases[] = {
        {{.face_name = "Calibri", .weight = 700}, "Carlito Bold", 3 * 65536 + 1},
        {{.face_name = "Unknown", .italic = true, .pitch_family = 0x10},
         "Liberation Serif Italic",
         65536 + 256},
        {{.face_name = "Unknown", .weight = 599, .pitch_family = 0x01},
         "Liberation Mono",
         2 * 65536},
        {{.face_name = "NotoSans-Bold", .weight = 600}, "Noto Sans Bold", 5 * 65536 + 1},
        {{.face_name = "Verdana"}, "Liberation Sans", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.face_name);
        const SubstituteFile file = resolve_substitute_font_file(c.request, nothing);
        ASSERT_TRUE(std::holds_alternative<substitute::BuiltIn>(file));
        EXPECT_EQ(std::get<substitute::BuiltIn>(file).name, c.name);
        EXPECT_EQ(std::get<substitute::BuiltIn>(file).face_code, c.code);
    }
}

TEST(FontFileCache, ReadOncePerPathAndKeptUnchanged) {
    const quorvane::testing::TempFolder temp("cache");
    const fs::path path = temp / "f.ttf";
    EXPECT_EQ(cached_font_file_lookup(path), nullptr);
    const auto missing = cached_font_file_bytes(path);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(to_string(missing.error())
                    .starts_with("impossible d'accéder à « " + path.string() + " » : "));
    EXPECT_EQ(cached_font_file_lookup(path), nullptr); // nothing kept after a failure
    std::ofstream(path) << "first";
    const auto first = cached_font_file_bytes(path);
    ASSERT_TRUE(first);
    std::ofstream(path) << "second, longer";
    const auto again = cached_font_file_bytes(fs::path(temp.path().native() + "//f.ttf"));
    ASSERT_TRUE(again);
    EXPECT_EQ(first->get(), again->get());
    EXPECT_EQ(std::string((*again)->begin(), (*again)->end()), "first");
    EXPECT_EQ(cached_font_file_lookup(path), *first);
}

// What start-up does: the data folder's locations set, then the first user
// scans the machine's fonts (here XDG_DATA_HOME/fonts) and finds the face.
void startup_locations_let_the_first_user_find_installed_fonts() {
    const quorvane::testing::TempFolder temp("startup");
    fs::create_directories(temp / "home/fonts");
    fs::copy_file(
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", temp / "home/fonts/db.ttf");
    ::setenv("XDG_DATA_DIRS", (temp / "none").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (temp / "home").c_str(), 1);
    set_font_data_locations(temp / "data");
    FontSources sources;
    {
        auto state = font_mapping_state().lock();
        EXPECT_EQ(state->index_file_path, temp / "data/polices.tsv");
        EXPECT_EQ(state->packs_folder, temp / "data/polices-cjk");
        shared_font_mapper(*state);
        sources = current_font_sources(*state);
    }
    const SubstituteFile file =
        resolve_substitute_font_file({.face_name = "DejaVuSans-Bold", .weight = 700}, sources);
    ASSERT_TRUE(std::holds_alternative<substitute::Installed>(file));
    EXPECT_EQ(std::get<substitute::Installed>(file).path, temp / "home/fonts/db.ttf");
    EXPECT_EQ(std::get<substitute::Installed>(file).full_name, "DejaVu Sans Bold");
    EXPECT_TRUE(fs::exists(temp / "data/polices.tsv"));
    EXPECT_EQ(published_installed_font_index(), sources.installed_fonts);
}

// In a process of its own: at start-up no installed index is published yet,
// which other tests of this program change.
TEST(FontMappingState, StartUpLocationsLetTheFirstUserFindInstalledFonts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            startup_locations_let_the_first_user_find_installed_fonts();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0),
        "");
}

TEST_F(Packs, RefreshReadsThePackListAgainAndDropsCjkAnswers) {
    set_font_data_locations(std::nullopt);
    set_cjk_pack_folder(dir_);
    {
        auto state = font_mapping_state().lock();
        shared_font_mapper(*state);
        EXPECT_TRUE(state->sources->installed_packs.empty());
        state->engine.answers[{.face_name = "MS-Mincho", .charset = 128}] = std::nullopt;
        state->engine.answers[{.face_name = "Arial", .charset = 0}] = std::nullopt;
    }
    install(3);
    refresh_font_pack_state();
    auto state = font_mapping_state().lock();
    EXPECT_EQ(state->sources->installed_packs, std::vector<std::uint8_t>{3});
    ASSERT_EQ(state->engine.answers.size(), 1U);
    EXPECT_EQ(state->engine.answers.begin()->first.face_name, "Arial");
}

TEST(FontMappingState, BuiltinOnlyStateIgnoresInstalledFonts) {
    publish_installed_font_index(
        group_installed_faces(std::vector<InstalledFace>{face("Arial", 400, false, "arial.ttf")}));
    FontMappingState builtin_only{.builtin_fonts_only = true};
    shared_font_mapper(builtin_only);
    EXPECT_TRUE(std::holds_alternative<substitute::NotFound>(resolve_substitute_font_file(
        {.face_name = "Helvetica"}, current_font_sources(builtin_only))));
    FontMappingState system{.builtin_fonts_only = false};
    shared_font_mapper(system);
    EXPECT_TRUE(std::holds_alternative<substitute::Installed>(
        resolve_substitute_font_file({.face_name = "Helvetica"}, current_font_sources(system))));
    // Established once: a later publication does not change the sources.
    publish_installed_font_index({});
    shared_font_mapper(system);
    EXPECT_EQ(current_font_sources(system).installed_fonts->families.size(), 1U);
}

} // namespace
} // namespace quorvane::core::font_mapping
