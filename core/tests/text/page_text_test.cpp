#include "core/src/text/page_text.hpp"

#include "core/src/advanced/layers.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/pdf/layer.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quorvane::core::text {
namespace {

// ---- geometry ---------------------------------------------------------------------------------

TEST(PageGeometry, UserSpaceToViewByRotation) {
    struct Case {
        std::uint8_t rotation;
        ViewPoint expected;
    };
    // Box 10..210 × 20..120, scale 2, the point (15, 30).
    const Case cases[] = {
        {0, {2 * (15 - 10), 2 * (120 - 30)}},
        {1, {2 * (30 - 20), 2 * (15 - 10)}},
        {2, {2 * (210 - 15), 2 * (30 - 20)}},
        {3, {2 * (120 - 30), 2 * (210 - 15)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rotation));
        const PageGeometry geometry = make_page_geometry(210, 120, 10, 20, 2, c.rotation);
        EXPECT_EQ(to_view(geometry, 15, 30), c.expected);
    }
}

TEST(PageGeometry, NormalisesBoxAndScale) {
    const PageGeometry g = make_page_geometry(100, 50, 0, std::nanf(""), -1, 0);
    EXPECT_EQ(g.left, 0);
    EXPECT_EQ(g.right, 100);
    EXPECT_EQ(g.bottom, 50) << "a NaN side takes the other value";
    EXPECT_EQ(g.top, 50);
    EXPECT_EQ(g.scale, 1) << "a user unit that is not positive counts as 1";
    EXPECT_EQ(make_page_geometry(0, 0, 1, 1, std::numeric_limits<float>::infinity(), 0).scale, 1);
    const TextBox box = box_to_view(make_page_geometry(0, 0, 100, 100, 1, 0), 10, 80, 20, 90);
    EXPECT_EQ(box, (TextBox{10, 10, 20, 20}));
}

// ---- the per-character reader over a stand-in engine -------------------------------------------

struct FakeChar {
    FS_RECTF box{};
    bool box_ok = true;
    float angle = 0;
    int generated = 0;
    double x = 0;
    double y = 0;
    bool origin_ok = true;
    double font_size = 10;
    FS_MATRIX matrix{1, 0, 0, 2, 0, 0};
    bool matrix_ok = true;
    unsigned int unicode = 'A';
};
std::vector<FakeChar>* fake_chars = nullptr;

engine::PdfiumFunctions fake_text_functions() {
    engine::PdfiumFunctions f;
    f.FPDFText_GetLooseCharBox = [](FPDF_TEXTPAGE, int i, FS_RECTF* rect) -> FPDF_BOOL {
        *rect = (*fake_chars)[static_cast<std::size_t>(i)].box;
        return (*fake_chars)[static_cast<std::size_t>(i)].box_ok;
    };
    f.FPDFText_GetTextObject = [](FPDF_TEXTPAGE, int) -> FPDF_PAGEOBJECT { return nullptr; };
    f.FPDFText_GetCharAngle = [](FPDF_TEXTPAGE, int i) {
        return (*fake_chars)[static_cast<std::size_t>(i)].angle;
    };
    f.FPDFText_IsGenerated = [](FPDF_TEXTPAGE, int i) {
        return (*fake_chars)[static_cast<std::size_t>(i)].generated;
    };
    f.FPDFText_GetCharOrigin = [](FPDF_TEXTPAGE, int i, double* x, double* y) -> FPDF_BOOL {
        *x = (*fake_chars)[static_cast<std::size_t>(i)].x;
        *y = (*fake_chars)[static_cast<std::size_t>(i)].y;
        return (*fake_chars)[static_cast<std::size_t>(i)].origin_ok;
    };
    f.FPDFText_GetFontSize = [](FPDF_TEXTPAGE, int i) {
        return (*fake_chars)[static_cast<std::size_t>(i)].font_size;
    };
    f.FPDFText_GetMatrix = [](FPDF_TEXTPAGE, int i, FS_MATRIX* m) -> FPDF_BOOL {
        *m = (*fake_chars)[static_cast<std::size_t>(i)].matrix;
        return (*fake_chars)[static_cast<std::size_t>(i)].matrix_ok;
    };
    f.FPDFText_GetUnicode = [](FPDF_TEXTPAGE, int i) {
        return (*fake_chars)[static_cast<std::size_t>(i)].unicode;
    };
    return f;
}

class PageCharReading : public ::testing::Test {
protected:
    void SetUp() override { fake_chars = &chars_; }
    void TearDown() override { fake_chars = nullptr; }

    std::vector<RawPageChar> read_all(std::uint8_t page_rotation = 0, float user_unit = 1) {
        const engine::PdfiumBindings bindings(nullptr, fake_text_functions());
        PageCharReader reader{
            .bindings = &bindings,
            .text_page = nullptr,
            .indices = {},
            .position = 0,
            .reading_number = 0,
            .geometry = make_page_geometry(0, 0, 200, 100, user_unit, page_rotation),
            .width = 200 * user_unit,
            .height = 100 * user_unit,
            .objects = nullptr,
            .layered = nullptr,
            .user_unit = user_unit,
            .page_rotation = page_rotation,
        };
        for (std::size_t i = 0; i < chars_.size(); ++i) {
            reader.indices.push_back(static_cast<int>(i));
        }
        std::vector<RawPageChar> out;
        while (auto c = read_next_page_char(reader)) {
            out.push_back(*c);
        }
        return out;
    }

    std::vector<FakeChar> chars_;
};

TEST_F(PageCharReading, BoxesOriginsAndSizes) {
    chars_ = {FakeChar{.box = {10, 90, 20, 80}, .x = 10, .y = 82}};
    const auto read = read_all(0, 2);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].box, (TextBox{20, 20, 40, 40}));
    ASSERT_TRUE(read[0].origin.has_value());
    EXPECT_EQ(*read[0].origin, (CharOrigin{20, 36, 10 * 2 * 2}))
        << "size = font size × d × user unit";
    EXPECT_EQ(read[0].reading_number, 0u);
    EXPECT_FALSE(read[0].hidden);
}

TEST_F(PageCharReading, FailuresAreAbsorbed) {
    chars_ = {
        FakeChar{.box = {-500, 5, -400, 1}, .box_ok = false, .matrix_ok = false},
        FakeChar{.origin_ok = false},
        FakeChar{.generated = 1},
        FakeChar{.generated = 7},
    };
    const auto read = read_all();
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].box, TextBox{});
    EXPECT_FALSE(read[0].hidden) << "an unreadable box is not off the page";
    ASSERT_TRUE(read[0].origin.has_value());
    EXPECT_EQ(read[0].origin->size, 0) << "no matrix, size 0";
    EXPECT_FALSE(read[1].origin.has_value());
    EXPECT_TRUE(read[2].generated);
    EXPECT_FALSE(read[2].origin.has_value());
    EXPECT_FALSE(read[3].generated) << "an unknown answer counts as ordinary";
    EXPECT_EQ(read[3].reading_number, 3u);
}

TEST_F(PageCharReading, AnglesGiveTheReadingDirection) {
    const float quarter = static_cast<float>(M_PI / 2);
    chars_ = {
        FakeChar{.angle = -1},
        FakeChar{.angle = std::nanf("")},
        FakeChar{.angle = quarter},
        FakeChar{.angle = 3 * quarter},
        FakeChar{.angle = 0.7f}};
    const auto read = read_all(1);
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0].rotation, 1) << "the engine's failure value keeps the page's rotation";
    EXPECT_EQ(read[1].rotation, 1);
    EXPECT_EQ(read[2].rotation, 0);
    EXPECT_EQ(read[3].rotation, 2);
    EXPECT_EQ(read[4].rotation, 1) << "0.7 rad is less than half a quarter turn";
}

TEST_F(PageCharReading, CodePointsThatAreNotScalarValuesBecomeReplacement) {
    chars_ = {
        FakeChar{.unicode = 0xD800},
        FakeChar{.unicode = 0xDFFF},
        FakeChar{.unicode = 0x110000},
        FakeChar{.unicode = 0x1F600}};
    const auto read = read_all();
    EXPECT_EQ(read[0].code_point, U'\uFFFD');
    EXPECT_EQ(read[1].code_point, U'\uFFFD');
    EXPECT_EQ(read[2].code_point, U'\uFFFD');
    EXPECT_EQ(read[3].code_point, U'\U0001F600');
}

TEST_F(PageCharReading, CharactersWhollyOffThePageAreHidden) {
    chars_ = {
        FakeChar{.box = {-30, 50, -20, 40}}, // left of the page
        FakeChar{.box = {-5, 50, 5, 40}},    // across its left edge
        FakeChar{.box = {10, 130, 20, 120}}, // above it
        FakeChar{.box = {-30, 50, -30, 40}}, // left, but empty: not judged
    };
    const auto read = read_all();
    EXPECT_TRUE(read[0].hidden);
    EXPECT_FALSE(read[1].hidden);
    EXPECT_TRUE(read[2].hidden);
    EXPECT_FALSE(read[3].hidden);
}

// ---- the layer test --------------------------------------------------------------------------

// A layer shown or hidden by default; the tab shows it the other way, which
// the layer test must not read.
advanced::LayerInfo layer(std::string name, bool default_visible) {
    advanced::LayerInfo info;
    info.name = std::move(name);
    info.default_visible = default_visible;
    info.visible = !default_visible;
    return info;
}

TEST(ApplyLayerTest, FirstLayerOfANameDecidesUnlessALaterOneIsShown) {
    const auto names = [](std::vector<std::string> list) {
        return std::make_shared<const std::vector<std::string>>(std::move(list));
    };
    struct Case {
        std::string_view name;
        std::vector<advanced::LayerInfo> layers;
        std::vector<std::string> char_names;
        bool hidden;
    };
    const std::vector<Case> cases = {
        {"hidden_layer", {layer("Plans", false)}, {"Plans"}, true},
        {"shown_layer", {layer("Plans", true)}, {"Plans"}, false},
        {"later_same_name_shown", {layer("Plans", false), layer("Plans", true)}, {"Plans"}, false},
        {"unknown_name", {layer("Plans", false)}, {"Notes"}, false},
        {"second_name_hides",
         {layer("Plans", true), layer("Notes", false)},
         {"Plans", "Notes"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageText text;
        text.chars.resize(3);
        // Character 1 of the record was read as number 7; the others carry none
        // or other numbers.
        const std::vector<std::optional<std::uint64_t>> numbers = {std::nullopt, 7, 8};
        apply_layer_test(text, numbers, {LayeredChar{7, names(c.char_names)}}, c.layers);
        EXPECT_EQ(text.chars[1].hidden, c.hidden);
        EXPECT_FALSE(text.chars[0].hidden);
        EXPECT_FALSE(text.chars[2].hidden);
    }
}

// ---- the real engine -------------------------------------------------------------------------

class RealPageText : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = engine::initialize_pdf_engine();
        ASSERT_TRUE(engine) << error::to_string(engine.error());
        bindings_ = engine->bindings;
    }

    engine::LoadedDocumentPtr load(const std::string& pdf) {
        const engine::EngineLockGuard lock = engine::acquire_engine_lock();
        auto loaded = engine::load_document_from_bytes(
            bindings_, quorvane::testing::to_bytes(pdf), std::nullopt);
        EXPECT_TRUE(loaded.has_value());
        return loaded ? std::move(*loaded) : nullptr;
    }

    engine::BindingsPtr bindings_;
};

// A page of 200 × 100 with Helvetica as /F1, the given content, and extra
// resources and objects.
std::string text_page(
    std::string_view content,
    std::string_view page_extra = "",
    std::string_view extra_resources = "",
    const std::vector<std::pair<int, std::string>>& objects = {},
    std::string_view catalog_extra = "") {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R " + std::string(catalog_extra) + " >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] " + std::string(page_extra) +
            " /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> " + std::string(extra_resources) +
            " >> >>");
    b.add_stream(4, "<< >>", content);
    b.add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (const auto& [number, body] : objects) {
        b.add(number, body);
    }
    return b.build("<< /Root 1 0 R >>");
}

std::u32string visible_text(const PageText& text) {
    std::u32string out;
    for (const PageTextChar& c : text.chars) {
        if (!c.generated && !c.hidden) {
            out.push_back(c.code_point);
        }
    }
    return out;
}

TEST_F(RealPageText, EmptyPageHasSizeButNoCharacters) {
    const auto document = load(text_page(""));
    ASSERT_NE(document, nullptr);
    const auto text = load_engine_page_text(*document, 0, 1, nullptr);
    ASSERT_TRUE(text.has_value()) << error::to_string(text.error());
    EXPECT_TRUE(text->chars.empty());
    EXPECT_TRUE(text->lines.empty());
    EXPECT_EQ(text->width, 200);
    EXPECT_EQ(text->height, 100);
    EXPECT_EQ(text->geometry, make_page_geometry(0, 0, 200, 100, 1, 0));
}

TEST_F(RealPageText, PageIndexPastTheEndFails) {
    const auto document = load(text_page(""));
    ASSERT_NE(document, nullptr);
    const auto text = load_engine_page_text(*document, 1, 1, nullptr);
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(error::to_string(text.error()), "page 1 inexistante (le document compte 1 pages)");
}

TEST_F(RealPageText, CharactersInViewCoordinatesAndLines) {
    const auto document = load(text_page("BT /F1 20 Tf 10 20 Td (Hi) Tj 0 40 Td (yo) Tj ET"));
    ASSERT_NE(document, nullptr);
    const auto text = load_engine_page_text(*document, 0, 1, nullptr);
    ASSERT_TRUE(text.has_value()) << error::to_string(text.error());
    EXPECT_EQ(visible_text(*text), U"Hiyo");
    ASSERT_GE(text->lines.size(), 2u);
    const PageTextChar& h = text->chars.at(0);
    EXPECT_NEAR(h.box.left, 10, 2);
    EXPECT_NEAR(h.box.bottom, 100 - 20 + 5, 6) << "the baseline at y = 20 lies 80 below the top";
    EXPECT_LT(h.box.top, h.box.bottom);
    EXPECT_EQ(text->lines.front().start, 0u);
    EXPECT_EQ(text->lines.back().end, text->chars.size());
}

TEST_F(RealPageText, QuarterTurnPutsTheBottomLeftAtTheTopLeft) {
    const auto document = load(text_page("BT /F1 10 Tf 5 5 Td (A) Tj ET", "/Rotate 90"));
    ASSERT_NE(document, nullptr);
    const auto text = load_engine_page_text(*document, 0, 1, nullptr);
    ASSERT_TRUE(text.has_value()) << error::to_string(text.error());
    ASSERT_FALSE(text->chars.empty());
    const TextBox box = text->chars[0].box;
    EXPECT_LT(box.left, 20);
    EXPECT_LT(box.top, 25);
    EXPECT_EQ(text->geometry.rotation, 1);
}

TEST_F(RealPageText, OffPageAndClippedCharactersAreHidden) {
    const auto document = load(text_page(
        "BT /F1 10 Tf -100 50 Td (L) Tj 97 0 Td (S) Tj ET "
        "q 0 0 10 10 re W n BT /F1 10 Tf 100 50 Td (C) Tj ET Q "
        "/Fm0 Do",
        "",
        "/XObject << /Fm0 6 0 R >>",
        {{6,
          "<< /Type /XObject /Subtype /Form /BBox [0 0 200 100] /Resources << /Font << /F1 5 0 R "
          ">> >> "
          "/Length 52 >>\nstream\nq 0 0 10 10 re W n BT /F1 10 Tf 150 50 Td (F) Tj ET "
          "Q\nendstream"}}));
    ASSERT_NE(document, nullptr);
    const auto text = load_engine_page_text(*document, 0, 1, nullptr);
    ASSERT_TRUE(text.has_value()) << error::to_string(text.error());
    std::u32string hidden;
    for (const PageTextChar& c : text->chars) {
        if (c.hidden && !c.generated) {
            hidden.push_back(c.code_point);
        }
    }
    EXPECT_EQ(hidden, U"LC") << "wholly left of the page, and outside its clip; "
                                "S straddles the edge and F is clipped only inside its form";
    EXPECT_NE(visible_text(*text).find(U'S'), std::u32string::npos);
    EXPECT_NE(visible_text(*text).find(U'F'), std::u32string::npos);
}

TEST_F(RealPageText, HiddenLayersHideTheirCharacters) {
    const std::string ocgs = "/OCProperties << /OCGs [7 0 R 8 0 R] /D << /OFF [7 0 R] >> >>";
    const std::string content =
        "/OC /L1 BDC BT /F1 10 Tf 10 50 Td (H) Tj ET EMC BT /F1 10 Tf 50 50 Td (V) Tj ET";
    for (const bool twin_shown : {false, true}) {
        SCOPED_TRACE(twin_shown);
        const std::string second_name = twin_shown ? "Plans" : "Other";
        const std::string pdf = text_page(
            content,
            "",
            "/Properties << /L1 7 0 R >>",
            {{7, "<< /Type /OCG /Name (Plans) >>"},
             {8, "<< /Type /OCG /Name (" + second_name + ") >>"}},
            ocgs);
        auto parsed = pdf::layer_parse(quorvane::testing::to_bytes(pdf), std::nullopt);
        ASSERT_TRUE(parsed.has_value());
        const advanced::OptionalContent layers = advanced::read_optional_content(parsed->document);
        ASSERT_EQ(layers.layers.size(), 2u);
        const auto document = load(pdf);
        ASSERT_NE(document, nullptr);
        const auto text = load_engine_page_text(*document, 0, 1, &layers.layers);
        ASSERT_TRUE(text.has_value()) << error::to_string(text.error());
        EXPECT_EQ(visible_text(*text), twin_shown ? U"HV" : U"V");
        const auto unlayered = load_engine_page_text(*document, 0, 1, nullptr);
        ASSERT_TRUE(unlayered.has_value());
        EXPECT_EQ(visible_text(*unlayered), U"HV")
            << "without a layer list nothing is hidden by layers";
    }
}

} // namespace
} // namespace quorvane::core::text
