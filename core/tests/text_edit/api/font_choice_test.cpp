#include "core/src/text_edit/api/font_choice.hpp"

#include "core/src/font_mapping/installed_font_scan.hpp"
#include "core/src/text_edit/api/editing_faces.hpp"
#include "core/src/text_edit/api/font_names.hpp"
#include "core/tests/text_edit/fonts/font_test_pdf.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorvane::core::text_edit::api {
namespace {

namespace fs = std::filesystem;
namespace fm = font_mapping;
using Kind = error::FontProblem::Kind;

std::shared_ptr<const fonts::PdfFont> standard_font(const std::string& base_font) {
    return fonts::testing::load_font_object(
               "<< /Type /Font /Subtype /Type1 /BaseFont /" + base_font + " >>")
        .font.font;
}

const error::FontUnavailable* unavailable_of(const error::CoreError& e) {
    return std::get_if<error::FontUnavailable>(&e.value);
}

TEST(NormalizePdfFontName, PlainFamilyNames) {
    const struct {
        const char* name;
        const char* normalised;
    } cases[] = {
        {"ABCDEF+Arial-BoldMT", "Arial"},
        {"Arial,Bold", "Arial"},
        {"TimesNewRomanPSMT", "Times New Roman"},
        {"TimesNewRomanPS-BoldMT", "Times New Roman"},
        {"CourierNewPSMT", "Courier New"},
        {"ABCPS", "ABC"},
        {"ABPS", "ABPS"},
        {"Noto_Sans", "Noto Sans"},
        {"  Minion Pro  ", "Minion Pro"},
        {"HTMLFont", "HTML Font"},
        {"-Bold", "-Bold"},
        {"ABCDEF+,x", ",x"},
        {"ÉcoleSans", "École Sans"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(normalize_pdf_font_name(c.name), c.normalised);
    }
}

TEST(FontChoice, DocumentFamilyFindsEveryFaceOnceWithThePagesNames) {
    const auto regular = standard_font("Helvetica");
    const auto bold = standard_font("ABCDEF+Helvetica-Bold");
    const auto times = standard_font("Times-Roman");
    const auto oblique = standard_font("Helvetica-Oblique");
    const std::vector<PageFontSource> page = {
        {"F1", regular, pdf::ObjectId{6, 0}},
        {"F2", bold, pdf::ObjectId{7, 0}},
        {"F3", times, pdf::ObjectId{8, 0}},
        {"F9", oblique, std::nullopt}, // a direct dictionary: not offered
    };
    const std::vector<CatalogueFont> catalogue = {
        {pdf::ObjectId{6, 0}, regular},                         // the page's F1 again
        {pdf::ObjectId{7, 0}, standard_font("Helvetica-Bold")}, // same dictionary
        {pdf::ObjectId{12, 0}, oblique},
    };
    const auto found = resolve_font_for_family_request(
        page, catalogue, FontChoice{FontChoice::Kind::DocumentFamily, "Helvetica", 0});
    ASSERT_TRUE(found.has_value()) << error::to_string(found.error());
    ASSERT_EQ(found->size(), 3U);
    EXPECT_EQ((*found)[0].resource_name, "F1");
    EXPECT_EQ((*found)[0].reference, (pdf::ObjectId{6, 0}));
    EXPECT_FALSE((*found)[0].bold);
    EXPECT_EQ((*found)[1].resource_name, "F2");
    EXPECT_TRUE((*found)[1].bold);
    EXPECT_EQ((*found)[2].resource_name, "");
    EXPECT_EQ((*found)[2].reference, (pdf::ObjectId{12, 0}));
    EXPECT_TRUE((*found)[2].italic);

    const auto absent = resolve_font_for_family_request(
        page, catalogue, FontChoice{FontChoice::Kind::DocumentFamily, "Garamond", 0});
    ASSERT_FALSE(absent.has_value());
    EXPECT_EQ(
        error::to_string(absent.error()),
        "police « Garamond » inutilisable : police indisponible : police absente du document");
    const auto none = resolve_font_for_family_request(page, catalogue, FontChoice{});
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

TEST(FontChoice, EmbeddedFamilyAndTheBestFaceForAStyle) {
    const auto found = resolve_font_for_family_request(
        {}, {}, FontChoice{FontChoice::Kind::EmbeddedFamily, "", 3});
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->size(), 4U);
    EXPECT_EQ((*found)[1].font->name(), "Carlito-Bold");
    EXPECT_TRUE((*found)[3].bold && (*found)[3].italic);

    layout::TextStyle style;
    style.font_name = "F1";
    style.font_ref = pdf::ObjectId{6, 0};
    style.font_size = 11;
    style.substitute_font = true;
    const struct {
        std::vector<std::size_t> available;
        bool bold, italic;
        std::size_t chosen;
        bool synthetic_bold, synthetic_italic;
    } cases[] = {
        {{0, 1, 2, 3}, true, false, 1, false, false},
        {{0, 1, 2, 3}, false, true, 2, false, false},
        {{0, 1, 2, 3}, true, true, 3, false, false},
        {{0, 1}, false, true, 0, false, true},
        {{0}, true, true, 0, true, true},
        {{1, 0}, false, false, 0, false, false},
    };
    for (const auto& c : cases) {
        std::vector<FontCandidate> candidates;
        for (const std::size_t i : c.available) {
            candidates.push_back((*found)[i]);
        }
        const layout::TextStyle changed =
            apply_font_candidate_to_style(candidates, style, c.bold, c.italic);
        EXPECT_EQ(changed.font, (*found)[c.chosen].font);
        EXPECT_EQ(changed.font_name, "");
        EXPECT_FALSE(changed.font_ref);
        EXPECT_EQ(changed.synthetic_bold, c.synthetic_bold);
        EXPECT_EQ(changed.synthetic_italic, c.synthetic_italic);
        EXPECT_FALSE(changed.substitute_font);
        EXPECT_FLOAT_EQ(changed.font_size, 11);
    }
    const layout::TextStyle same = apply_font_candidate_to_style({}, style, true, true);
    EXPECT_EQ(same.font_name, "F1");
    EXPECT_TRUE(same.substitute_font);
    EXPECT_FALSE(same.synthetic_bold);
}

TEST(FontChoice, InstalledFamilyOffersItsLoadedUsableFaces) {
    const fs::path dejavu = "/usr/share/fonts/truetype/dejavu";
    if (!fs::exists(dejavu / "DejaVuSerif.ttf") || !fs::exists(dejavu / "DejaVuSerif-Bold.ttf")) {
        GTEST_SKIP() << "DejaVu fonts are not installed";
    }
    const quorvane::testing::TempFolder folder("font-choice");
    std::vector<fm::InstalledFace> faces;
    for (const char* file : {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"}) {
        fs::copy_file(dejavu / file, folder / file);
        for (fm::InstalledFace face : fm::read_installed_font_faces(folder / file)) {
            face.family = "Choix Serif";
            faces.push_back(face);
        }
    }
    ASSERT_EQ(faces.size(), 2U);
    std::vector<fm::InstalledFace> forbidden = faces;
    for (fm::InstalledFace& face : forbidden) {
        face.family = "Choix Interdit";
        face.embedding = fm::EmbeddingPermission::Restricted;
    }
    forbidden[1].embedding = fm::EmbeddingPermission::BitmapOnly;
    std::vector<fm::InstalledFace> all = faces;
    all.insert(all.end(), forbidden.begin(), forbidden.end());
    const auto previous = fm::published_installed_font_index();
    fm::publish_installed_font_index(fm::group_installed_faces(all));

    const FontChoice serif{FontChoice::Kind::InstalledFamily, "Choix Serif", 0};
    auto reason = [](const auto& result) {
        return result.has_value() ? std::optional<Kind>()
                                  : unavailable_of(result.error())->problem.kind;
    };
    EXPECT_EQ(reason(resolve_font_for_family_request({}, {}, serif)), Kind::NotLoaded);
    ASSERT_TRUE(load_font_face_for_editing(faces[1]).has_value());
    const auto one = resolve_font_for_family_request({}, {}, serif);
    ASSERT_TRUE(one.has_value());
    ASSERT_EQ(one->size(), 1U);
    EXPECT_TRUE((*one)[0].bold);
    ASSERT_TRUE(load_font_face_for_editing(faces[0]).has_value());
    const auto both = resolve_font_for_family_request({}, {}, serif);
    ASSERT_TRUE(both.has_value());
    ASSERT_EQ(both->size(), 2U);
    EXPECT_FALSE((*both)[0].bold);

    EXPECT_EQ(
        reason(resolve_font_for_family_request(
            {}, {}, FontChoice{FontChoice::Kind::InstalledFamily, "Choix Interdit", 0})),
        Kind::EmbeddingForbidden);
    const auto unknown = resolve_font_for_family_request(
        {}, {}, FontChoice{FontChoice::Kind::InstalledFamily, "Nulle Part", 0});
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unavailable_of(unknown.error())->problem.text, "famille inconnue");

    InstalledFaceCursor cursor{all};
    int offered = 0;
    while (next_usable_installed_face(cursor)) {
        ++offered;
    }
    EXPECT_EQ(offered, 2);
    EXPECT_TRUE(cursor.faces.empty());

    fm::publish_installed_font_index(previous ? *previous : fm::InstalledFontIndex{});
}

TEST(FontChoice, PickerNamesAndTheirOrder) {
    const std::vector<PageFontSource> page = {
        {"F1", standard_font("ABCDEF+Arial-BoldMT"), pdf::ObjectId{6, 0}},
        {"F2", standard_font("TimesNewRomanPSMT"), std::nullopt},
        {"F3", fonts::missing_font(), pdf::ObjectId{8, 0}},
    };
    const std::vector<std::string> catalogue = {"Zapf Chancery", "  ", "Arial Black", "ARIAL"};
    std::vector<std::string> names = offerable_font_family_names(page, catalogue);
    EXPECT_EQ(names, (std::vector<std::string>{"Arial", "Zapf Chancery", "Arial Black", "ARIAL"}));
    names.push_back("arial");
    names.push_back("éclair");
    names.push_back("Eclair");
    sort_family_names(names);
    EXPECT_EQ(
        names,
        (std::vector<std::string>{
            "Arial", "ARIAL", "arial", "Arial Black", "Eclair", "Zapf Chancery", "éclair"}));
}

TEST(FontChoice, PageFontSourcesOncePerFont) {
    const auto helvetica = standard_font("Helvetica");
    const auto times = standard_font("Times-Roman");
    std::vector<layout::TextStyle> styles(4);
    styles[0].font_name = "F1";
    styles[0].font = helvetica;
    styles[0].font_ref = pdf::ObjectId{6, 0};
    styles[1] = styles[0];
    styles[1].font_size = 20;
    styles[2].font_name = "F2";
    styles[2].font = times;
    styles[3].font_name = "F3"; // no font
    const auto sources = page_font_sources(styles);
    ASSERT_EQ(sources.size(), 2U);
    EXPECT_EQ(sources[0].resource_name, "F1");
    EXPECT_EQ(sources[0].reference, (pdf::ObjectId{6, 0}));
    EXPECT_EQ(sources[1].font, times);
    EXPECT_FALSE(sources[1].reference);
}

} // namespace
} // namespace quorvane::core::text_edit::api
