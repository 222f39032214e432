#include "core/src/font_mapping/installed_font_scan.hpp"

#include "core/tests/font_mapping/test_font_files.hpp"
#include "tests/support/temp_folder.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

namespace quorvane::core::font_mapping {
namespace {

namespace fs = std::filesystem;
using testing::read_file_bytes;
using testing::TempFolder;
using testing::write_file_bytes;
using namespace test_fonts;

std::vector<std::string> strings(const std::vector<fs::path>& paths) {
    std::vector<std::string> out;
    for (const fs::path& p : paths) {
        out.push_back(p.native());
    }
    return out;
}

TEST(InstalledFontFolders, FromTheEnvironment) {
    using Env = std::map<std::string, std::string>;
    const struct {
        Env env;
        std::vector<std::string> folders;
    } cases[] = {
        {{}, {"/usr/local/share/fonts", "/usr/share/fonts"}},
        {{{"XDG_DATA_DIRS", ":/opt/share::"}}, {"/opt/share/fonts"}},
        {{{"XDG_DATA_DIRS", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
         {"/usr/local/share/fonts", "/usr/share/fonts", "/h/.local/share/fonts", "/h/.fonts"}},
        {{{"XDG_DATA_DIRS", "/a:/a/:/b"}, {"XDG_DATA_HOME", "/a"}, {"HOME", "/h"}},
         {"/a/fonts", "/b/fonts", "/h/.fonts"}},
        {{{"XDG_DATA_DIRS", "/x\xFF"}}, {"/usr/local/share/fonts", "/usr/share/fonts"}},
    };
    for (const auto& c : cases) {
        const auto folders =
            installed_font_folders([&](const char* name) -> std::optional<std::string> {
                const auto it = c.env.find(name);
                return it != c.env.end() ? std::optional(it->second) : std::nullopt;
            });
        EXPECT_EQ(strings(folders), c.folders);
    }
}

TEST(WalkFontFolders, FontFilesFoldersOnceAndDepth) {
    const TempFolder temp("walk");
    for (const char* name :
         {"Font.TTF", "font.Otc", ".ttf", "font.ttf2", "font.woff", "b/x.otf", "a/y.ttc"}) {
        fs::create_directories((temp / name).parent_path());
        write_file_bytes(temp / name, "x");
    }
    fs::create_directory_symlink(temp.path(), temp / "loop"); // a link back to the root
    const FontWalk walk = walk_font_folders({temp.path(), temp.path() / "a", temp.path() / "a/"});
    // root, a, b, then the loop down to depth 8; "a" given again is not walked again.
    EXPECT_EQ(walk.directories[0].path, temp.path());
    EXPECT_EQ(walk.directories[1].path, temp / "a");
    EXPECT_EQ(walk.directories[2].path, temp / "b");
    EXPECT_EQ(walk.directories[3].path, temp / "loop");
    // Eight levels of the loop (depths 1 to 8); the a and b of each level but the deepest.
    EXPECT_EQ(walk.directories.size(), 3U + 8U + 2U * 7U);

    std::vector<std::string> top;
    for (const ScannedFontFile& f : walk.files) {
        if (!f.path.native().contains("loop")) {
            top.push_back(fs::relative(f.path, temp.path()).native());
        }
        EXPECT_EQ(f.size, 1U);
    }
    EXPECT_EQ(top, (std::vector<std::string>{"Font.TTF", "a/y.ttc", "b/x.otf", "font.Otc"}));
}

TEST(WalkFontFolders, AtMost20000FontFilesStillSorted) {
    const TempFolder temp("many");
    for (int i = 20'001; i >= 1; --i) {
        write_file_bytes(temp / fmt::format("{:05}.ttf", i), "");
    }
    const FontWalk walk = walk_font_folders({temp.path()});
    ASSERT_EQ(walk.files.size(), 20'000U);
    EXPECT_TRUE(std::is_sorted(
        walk.files.begin(), walk.files.end(), [](auto& a, auto& b) { return a.path < b.path; }));
    // Entries are visited from the last name to the first: the 20,001st found is the first name.
    EXPECT_EQ(walk.files.front().path, temp / "00002.ttf");
}

InstalledFace read_one(const std::string& bytes) {
    const TempFolder temp("face");
    write_file_bytes(temp / "f.ttf", bytes);
    const auto faces = read_installed_font_faces(temp / "f.ttf");
    EXPECT_EQ(faces.size(), 1U);
    return faces.empty() ? InstalledFace{} : faces[0];
}

TEST(ReadInstalledFontFaces, NamesAndStyleFromTheTables) {
    Face plain;
    plain.names = {{1, "Fam"}, {16, " Typo Fam "}, {2, "Bold"}};
    plain.os2 = Os2{
        .weight = 700, .fs_type = 0x0104}; // version 4: 4 is preview and print; bit 8 no subsetting
    const InstalledFace a = read_one(face_file(plain));
    EXPECT_EQ(a.family, "Typo Fam");
    EXPECT_EQ(a.subfamily, "Bold");
    EXPECT_EQ(a.full_name, "Typo Fam Bold");
    EXPECT_EQ(a.postscript_name, "TypoFamBold");
    EXPECT_EQ(a.weight, 700);
    EXPECT_EQ(a.embedding, EmbeddingPermission::PreviewPrint);
    EXPECT_TRUE(a.no_subsetting);
    EXPECT_EQ(a.outline, OutlineKind::TrueType);

    // Windows US English first, then any record that decodes; Mac records never.
    Face languages = named("Other");
    languages.names = {
        {1, "Mac", 1, 0, 0}, {1, "French", 3, 1, 0x040C}, {1, "English", 3, 1, 0x0409}};
    EXPECT_EQ(read_one(face_file(languages)).family, "English");

    struct Case {
        const char* what;
        Face face;
        std::uint16_t weight;
        bool italic, serif, monospace;
        OutlineKind outline;
    };
    Face no_os2_bold = named("A");
    no_os2_bold.os2.reset();
    no_os2_bold.mac_style = 1;
    Face weight_zero = named("A");
    weight_zero.os2->weight = 0;
    Face weight_1001 = named("A");
    weight_1001.os2->weight = 1001;
    weight_1001.mac_style = 3;
    Face oblique = named("A", "Oblique");
    Face oblique_bit_v3 = named("A");
    oblique_bit_v3.os2 = Os2{.version = 3, .fs_selection = 0x0200};
    Face oblique_bit_v4 = named("A");
    oblique_bit_v4.os2 = Os2{.version = 4, .fs_selection = 0x0200};
    Face name_serif = named("Source Serif Sans");
    Face name_serif2 = named("Noto Serif");
    Face panose = named("Noto Serif");
    panose.os2 =
        Os2{.family_class = 1, .panose_family = 2, .panose_serif = 11}; // PANOSE decides first
    Face family_class = named("X");
    family_class.os2 = Os2{.family_class = 7};
    Face mono_cff = named("X");
    mono_cff.fixed_pitch = true;
    mono_cff.outline = "CFF ";
    Face cff2 = named("X");
    cff2.outline = "CFF2";
    const Case cases[] = {
        {"no OS/2, macStyle bold", no_os2_bold, 700, false, false, false, OutlineKind::TrueType},
        {"usWeightClass 0", weight_zero, 400, false, false, false, OutlineKind::TrueType},
        {"usWeightClass 1001", weight_1001, 700, true, false, false, OutlineKind::TrueType},
        {"Oblique subfamily", oblique, 400, true, false, false, OutlineKind::TrueType},
        {"oblique bit before version 4",
         oblique_bit_v3,
         400,
         false,
         false,
         false,
         OutlineKind::TrueType},
        {"oblique bit of version 4",
         oblique_bit_v4,
         400,
         true,
         false,
         false,
         OutlineKind::TrueType},
        {"Source Serif Sans", name_serif, 400, false, false, false, OutlineKind::TrueType},
        {"Noto Serif by name", name_serif2, 400, false, true, false, OutlineKind::TrueType},
        {"PANOSE sans", panose, 400, false, false, false, OutlineKind::TrueType},
        {"family class 7", family_class, 400, false, true, false, OutlineKind::TrueType},
        {"fixed pitch, CFF", mono_cff, 400, false, false, true, OutlineKind::Cff},
        {"CFF2 only", cff2, 400, false, false, false, OutlineKind::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InstalledFace f = read_one(face_file(c.face));
        EXPECT_EQ(f.weight, c.weight);
        EXPECT_EQ(f.italic, c.italic);
        EXPECT_EQ(f.serif, c.serif);
        EXPECT_EQ(f.monospace, c.monospace);
        EXPECT_EQ(f.outline, c.outline);
    }
}

TEST(ReadInstalledFontFaces, EmbeddingPermissions) {
    const struct {
        std::uint16_t version, fs_type;
        EmbeddingPermission embedding;
    } cases[] = {
        {1, 0x0000, EmbeddingPermission::Editable},
        {1, 0x000C, EmbeddingPermission::Editable},
        {1, 0x0006, EmbeddingPermission::PreviewPrint},
        {1, 0x0002, EmbeddingPermission::Restricted},
        {2, 0x0200, EmbeddingPermission::BitmapOnly},
        {1, 0x0200, EmbeddingPermission::Editable},
        {3, 0x0004, EmbeddingPermission::PreviewPrint},
        {3, 0x0002, EmbeddingPermission::Restricted},
        {3, 0x0006, EmbeddingPermission::Editable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fs_type);
        Face f = named("E");
        f.os2 = Os2{.version = c.version, .fs_type = c.fs_type};
        EXPECT_EQ(read_one(face_file(f)).embedding, c.embedding);
    }
}

TEST(ReadInstalledFontFaces, CollectionsAndRejectedFaces) {
    const TempFolder temp("ttc");
    Face bad = named("Bad");
    bad.version = {'w', 'O', 'F', 'F'};
    Face mac_only;
    mac_only.names = {{1, "Mac", 1, 0, 0}};
    write_file_bytes(
        temp / "c.ttc", collection({named("One"), bad, mac_only, named("Four")}, 1000));
    const auto faces = read_installed_font_faces(temp / "c.ttc");
    // 1,000 announced: 256 read; the unknown version and the Mac-only names are
    // rejected but still count for the indexes after them.
    ASSERT_EQ(faces.size(), 2U + 252U);
    EXPECT_EQ(faces[0].family, "One");
    EXPECT_EQ(faces[0].face_index, 0U);
    EXPECT_EQ(faces[1].family, "Four");
    EXPECT_EQ(faces[1].face_index, 3U);
    EXPECT_EQ(faces.back().face_index, 255U);
    write_file_bytes(temp / "short.ttf", std::string("\0\1\0\0\0", 5));
    EXPECT_TRUE(read_installed_font_faces(temp / "short.ttf").empty());
    EXPECT_TRUE(read_installed_font_faces(temp / "missing.ttf").empty());
}

TEST(IndexFile, ComposeAndParseAgree) {
    CachedFontFiles files;
    InstalledFace face;
    face.path = "/f/a.ttf";
    face.family = "Fa\tmily";
    face.subfamily = "Bold";
    face.full_name = "Family Bold";
    face.postscript_name = "Family-Bold";
    face.weight = 700;
    face.serif = true;
    face.embedding = EmbeddingPermission::Restricted;
    face.outline = OutlineKind::Cff;
    files["/f/a.ttf"] = {ModifiedTime{1} << 100, 1234, {face}};
    files["/f/empty.otf"] = {5, 0, {}};
    files["/f/t\tab.ttf"] = {5, 0, {face}};
    const std::vector<ScannedDirectory> dirs = {{"/f", 17}, {"/bad\npath", 1}};
    const std::string text = compose_index_file_text(dirs, files);
    EXPECT_EQ(
        text,
        "quorvane-polices 1\n"
        "D\t17\t/f\n"
        "F\t1234\t1267650600228229401496703205376\t/f/a.ttf\n"
        "f\t0\tFa mily\tBold\tFamily Bold\tFamily-Bold\t700\t0010rc\n"
        "F\t0\t5\t/f/empty.otf\n");
    const auto parsed = parse_index_file_text(text);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->directories.size(), 1U);
    EXPECT_EQ(parsed->files.size(), 2U);
    const CachedFontFile& a = parsed->files.at("/f/a.ttf");
    EXPECT_EQ(a.modified, ModifiedTime{1} << 100);
    ASSERT_EQ(a.faces.size(), 1U);
    EXPECT_EQ(a.faces[0].path, "/f/a.ttf");
    EXPECT_EQ(a.faces[0].family, "Fa mily");
    EXPECT_EQ(a.faces[0].embedding, EmbeddingPermission::Restricted);
    EXPECT_EQ(a.faces[0].outline, OutlineKind::Cff);
    EXPECT_TRUE(a.faces[0].serif);
}

TEST(IndexFile, OneBadLineMakesItUnusable) {
    const std::string good =
        "quorvane-polices 1\r\nD\t+1\t/f\nF\t1\t2\t/f/a.ttf\nF\t3\t4\t/f/a.ttf\n";
    const auto parsed = parse_index_file_text(good);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->files.at("/f/a.ttf").size, 3U); // the later F record replaces the earlier
    const char* bad[] = {
        "",
        "quorvane-polices 2\n",
        "quorvane-polices 1\n\nD\t1\t/f\n",
        "quorvane-polices 1\nD\t1\n",
        "quorvane-polices 1\nD\t-1\t/f\n",
        "quorvane-polices 1\nf\t0\ta\tb\tc\td\t400\t0000et\n",
        "quorvane-polices 1\nF\t1\t2\t/a\nf\t0\ta\tb\tc\td\t70000\t0000et\n",
        "quorvane-polices 1\nF\t1\t2\t/a\nf\t0\ta\tb\tc\td\t400\t0002et\n",
        "quorvane-polices 1\nF\t1\t2\t/a\nf\t0\ta\tb\tc\td\t400\t0000xt\n",
        "quorvane-polices 1\nF\t18446744073709551616\t2\t/a\n",
        "quorvane-polices 1\nX\t1\n",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_index_file_text(text));
    }
}

class ScanWithIndexFile : public ::testing::Test {
protected:
    TempFolder temp{"scan"};
    fs::path fonts = temp / "fonts";
    fs::path index = temp / "data/polices.tsv";

    void SetUp() override { fs::create_directories(fonts); }

    std::vector<std::string> families() const {
        std::vector<std::string> out;
        for (const auto& family : scan_installed_font_files({fonts}, index).families) {
            out.push_back(family.faces.front().family);
        }
        return out;
    }

    // Rewrites a file in place keeping its size and modification time.
    static void rewrite_keeping_time(const fs::path& path, const std::string& bytes) {
        struct stat before{};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        write_file_bytes(path, bytes);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    static void touch_folder_back(const fs::path& folder, const struct stat& before) {
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
    }
};

TEST_F(ScanWithIndexFile, UnchangedFoldersReuseTheFileAndOpenNoFont) {
    write_file_bytes(fonts / "a.ttf", face_file(named("Alpha")));
    EXPECT_EQ(families(), std::vector<std::string>{"Alpha"});
    const std::string written = read_file_bytes(index);
    EXPECT_TRUE(written.starts_with("quorvane-polices 1\nD\t"));
    EXPECT_FALSE(fs::exists(temp / "data/polices.tmp"));
    // Same size and time, other content: the cached faces stay while the folder is unchanged.
    rewrite_keeping_time(fonts / "a.ttf", face_file(named("Omega")));
    EXPECT_EQ(families(), std::vector<std::string>{"Alpha"});
    EXPECT_EQ(read_file_bytes(index), written);
}

TEST_F(ScanWithIndexFile, AnAddedFontIsTheOnlyFileRead) {
    write_file_bytes(fonts / "a.ttf", face_file(named("Alpha")));
    (void)families();
    rewrite_keeping_time(fonts / "a.ttf", face_file(named("Omega")));
    write_file_bytes(fonts / "b.ttf", face_file(named("Beta")));
    // The folder changed: a.ttf keeps its cached faces by size and time, b.ttf is read.
    EXPECT_EQ(families(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_TRUE(read_file_bytes(index).contains("\tBeta\t"));
}

TEST_F(ScanWithIndexFile, AnUnusableIndexFileIsRebuilt) {
    for (const char* content : {"quorvane-polices 2\n", "quorvane-polices 1\n\n"}) {
        write_file_bytes(fonts / "a.ttf", face_file(named("Alpha")));
        (void)families();
        rewrite_keeping_time(fonts / "a.ttf", face_file(named("Omega")));
        write_file_bytes(index, content);
        EXPECT_EQ(families(), std::vector<std::string>{"Omega"});
        EXPECT_TRUE(read_file_bytes(index).starts_with("quorvane-polices 1\n"));
    }
}

TEST_F(ScanWithIndexFile, NoPathReadsEverythingAndWritesNothing) {
    write_file_bytes(fonts / "a.ttf", face_file(named("Alpha")));
    const auto index_without_file = scan_installed_font_files({fonts}, std::nullopt);
    ASSERT_EQ(index_without_file.families.size(), 1U);
    EXPECT_FALSE(fs::exists(temp / "data"));
}

TEST_F(ScanWithIndexFile, AFolderWithATabIsNeverReused) {
    fs::create_directories(fonts / "t\tab");
    write_file_bytes(fonts / "t\tab/a.ttf", face_file(named("Alpha")));
    (void)families();
    rewrite_keeping_time(fonts / "t\tab/a.ttf", face_file(named("Omega")));
    EXPECT_EQ(families(), std::vector<std::string>{"Omega"});
}

} // namespace
} // namespace quorvane::core::font_mapping
