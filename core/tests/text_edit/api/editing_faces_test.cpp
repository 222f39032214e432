#include "core/src/text_edit/api/editing_faces.hpp"

#include "core/src/font_mapping/font_mapping.hpp"
#include "core/src/font_mapping/installed_font_scan.hpp"
#include "core/src/text_edit/api/font_registry.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorvane::core::text_edit::api {
namespace {

namespace fs = std::filesystem;
namespace fm = font_mapping;
using Kind = error::FontProblem::Kind;

const fs::path dejavu = "/usr/share/fonts/truetype/dejavu";

const error::FontUnavailable* font_error(const error::CoreError& e) {
    return std::get_if<error::FontUnavailable>(&e.value);
}

// The faces of a font file copied into `folder`, renamed into `family`.
std::vector<fm::InstalledFace> copied_faces(
    const quorvane::testing::TempFolder& folder, const char* file, const std::string& family) {
    const fs::path copy = folder / file;
    fs::copy_file(dejavu / file, copy, fs::copy_options::overwrite_existing);
    auto faces = fm::read_installed_font_faces(copy);
    for (auto& face : faces) {
        face.family = family;
    }
    return faces;
}

class EditingFaces : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(dejavu / "DejaVuSans.ttf") || !fs::exists(dejavu / "DejaVuSans-Bold.ttf")) {
            GTEST_SKIP() << "DejaVu fonts are not installed";
        }
    }
    quorvane::testing::TempFolder folder_{"editing-faces"};
};

TEST_F(EditingFaces, UnusableFacesAreRefusedBeforeTheFileIsRead) {
    fm::InstalledFace face;
    face.path = folder_ / "absent.ttf";
    face.full_name = "Absente Demi";
    const struct {
        fm::EmbeddingPermission embedding;
        fm::OutlineKind outline;
        std::uint32_t face_index;
        std::optional<Kind> refusal;
    } cases[] = {
        {fm::EmbeddingPermission::Restricted,
         fm::OutlineKind::TrueType,
         0,
         Kind::EmbeddingForbidden},
        {fm::EmbeddingPermission::BitmapOnly, fm::OutlineKind::TrueType, 0, Kind::BitmapOnly},
        {fm::EmbeddingPermission::Editable, fm::OutlineKind::Unknown, 0, Kind::UnsupportedFormat},
        {fm::EmbeddingPermission::PreviewPrint, fm::OutlineKind::Cff, 1, Kind::UnsupportedFormat},
        {fm::EmbeddingPermission::PreviewPrint, fm::OutlineKind::Cff, 0, std::nullopt},
        {fm::EmbeddingPermission::Editable, fm::OutlineKind::TrueType, 2, std::nullopt},
    };
    for (const auto& c : cases) {
        face.embedding = c.embedding;
        face.outline = c.outline;
        face.face_index = c.face_index;
        const auto loaded = load_font_face_for_editing(face);
        ASSERT_FALSE(loaded.has_value());
        if (c.refusal) {
            const auto* refused = font_error(loaded.error());
            ASSERT_NE(refused, nullptr) << error::to_string(loaded.error());
            EXPECT_EQ(refused->font, "Absente Demi");
            EXPECT_EQ(refused->problem.kind, *c.refusal);
        } else {
            // Not refused: the missing file itself is the error.
            EXPECT_TRUE(std::holds_alternative<error::FileAccess>(loaded.error().value))
                << error::to_string(loaded.error());
        }
    }
}

TEST_F(EditingFaces, LoadedOnceAndSharedThroughTheRegistry) {
    const auto faces = copied_faces(folder_, "DejaVuSans-Bold.ttf", "Essai Gras");
    ASSERT_EQ(faces.size(), 1U);
    const auto first = load_font_face_for_editing(faces[0]);
    ASSERT_TRUE(first.has_value()) << error::to_string(first.error());
    EXPECT_EQ((*first)->name(), "DejaVuSans-Bold");
    ASSERT_TRUE((*first)->record());
    EXPECT_EQ((*first)->record()->embedding, faces[0].embedding);
    fs::remove(folder_ / "DejaVuSans-Bold.ttf"); // a second load needs no file
    const auto second = load_font_face_for_editing(faces[0]);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->get(), first->get());
    EXPECT_EQ(lookup_face(FaceKey{InstalledFaceKey{faces[0].path, 0}}).get(), first->get());
}

TEST_F(EditingFaces, UnparsableFileIsUnavailable) {
    quorvane::testing::write_file_bytes(folder_ / "brut.ttf", std::string(600, 'z'));
    fm::InstalledFace face;
    face.path = folder_ / "brut.ttf";
    face.full_name = "Brut";
    const auto loaded = load_font_face_for_editing(face);
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(
        error::to_string(loaded.error()),
        "police « Brut » inutilisable : police indisponible : fichier illisible : " +
            (folder_ / "brut.ttf").string());
    EXPECT_EQ(error::to_string(font_file_unreadable_error(face)), error::to_string(loaded.error()));
    // Nothing was remembered: a readable file under that path loads next time.
    fs::copy_file(dejavu / "DejaVuSans.ttf", folder_ / "brut2.ttf");
    face.path = folder_ / "brut2.ttf";
    EXPECT_TRUE(load_font_face_for_editing(face).has_value());
}

TEST_F(EditingFaces, InstalledFamiliesByKeyAndFacesForACharacter) {
    std::vector<fm::InstalledFace> all = copied_faces(folder_, "DejaVuSans.ttf", "Arial");
    const auto bold = copied_faces(folder_, "DejaVuSans-Bold.ttf", "Garamond Premier");
    all.insert(all.end(), bold.begin(), bold.end());
    const auto previous = fm::published_installed_font_index();
    fm::publish_installed_font_index(fm::group_installed_faces(all));

    const auto arial = find_installed_family("arial");
    ASSERT_TRUE(arial);
    EXPECT_EQ(arial->name, "Arial");
    ASSERT_EQ(arial->faces.size(), 1U);
    const auto garamond = find_installed_family("garamondpremier");
    ASSERT_TRUE(garamond);
    EXPECT_EQ(garamond->name, "Garamond Premier");
    EXPECT_FALSE(find_installed_family(""));
    EXPECT_FALSE(find_installed_family("helvetica"));

    fonts::FontInfo helvetica;
    helvetica.name = "Helvetica";
    // The Arial stand-in exists but was never loaded for editing.
    EXPECT_EQ(installed_face_for_code_point(helvetica, U'A'), nullptr);
    const auto loaded = load_font_face_for_editing(arial->faces[0]);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(installed_face_for_code_point(helvetica, U'A').get(), loaded->get());
    EXPECT_EQ(installed_face_for_code_point(helvetica, U'\u4E00'), nullptr); // no glyph
    // Bold asked of a regular-only family would need synthesis.
    fonts::FontInfo helvetica_bold = helvetica;
    helvetica_bold.bold = true;
    EXPECT_EQ(installed_face_for_code_point(helvetica_bold, U'A'), nullptr);
    fonts::FontInfo italic = helvetica;
    italic.italic = true;
    EXPECT_EQ(installed_face_for_code_point(italic, U'A'), nullptr);

    fm::publish_installed_font_index(previous ? *previous : fm::InstalledFontIndex{});
}

TEST(ClosestInstalledFace, SlantThenWeightDistance) {
    auto face = [](std::uint16_t weight, bool italic) {
        fm::InstalledFace f;
        f.weight = weight;
        f.italic = italic;
        return f;
    };
    const std::vector<fm::InstalledFace> faces = {
        face(300, false), face(500, false), face(800, false), face(600, true), face(400, true)};
    // 300 and 500 are as far from 400; a regular request prefers the lighter.
    EXPECT_EQ(closest_installed_face(faces, false, false), &faces[0]);
    EXPECT_EQ(closest_installed_face(faces, true, false), &faces[2]);
    EXPECT_EQ(closest_installed_face(faces, false, true), &faces[4]);
    EXPECT_EQ(closest_installed_face(faces, true, true), &faces[3]);
    EXPECT_EQ(closest_installed_face({}, true, true), nullptr);
    EXPECT_TRUE(needs_no_synthesis(faces[2], true, false));
    EXPECT_FALSE(needs_no_synthesis(faces[1], true, false));
    EXPECT_FALSE(needs_no_synthesis(faces[2], false, true));
}

TEST(EmbeddedClassChoice, OwnClassFirstThenTheOneMissingFewest) {
    auto info = [](const char* name, bool serif = false) {
        fonts::FontInfo i;
        i.name = name;
        i.serif = serif;
        return i;
    };
    const struct {
        fonts::FontInfo info;
        const char* text;
        std::uint8_t family;
        std::vector<char32_t> missing;
    } cases[] = {
        {info("Calibri"), "ab", 3, {}},
        {info("Times-Roman"), "ab", 1, {}},
        {info("Inconnue"), "ab", 0, {}},
        {info("Arial"),
         "a\xE4\xB8\x80"
         "b\xE4\xB8\x80",
         0,
         {0x4E00}},
        {info("Calibri"), "", 3, {}},
        {info("Calibri"), "\x01\n\xC2\x85", 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info.name + " / " + c.text);
        const EmbeddedClassChoice choice = choose_embedded_class_for_text(c.info, c.text);
        EXPECT_EQ(choice.family, c.family);
        EXPECT_EQ(choice.missing, c.missing);
        EXPECT_FALSE(choice.bold);
    }
    fonts::FontInfo bold_serif = info("Georgia", true);
    bold_serif.bold = true;
    bold_serif.italic = true;
    const auto choice = choose_embedded_class_for_text(bold_serif, "x");
    EXPECT_EQ(choice.family, 1);
    EXPECT_TRUE(choice.bold);
    EXPECT_TRUE(choice.italic);
}

} // namespace
} // namespace quorvane::core::text_edit::api
