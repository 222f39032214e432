// The page-object list: which objects a content stream makes and in what
// order, draw modes, geometry of paths, images and text, and form objects
// with their children in the form's own space.
#include "platform/pdfium/tests/page_content.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvane::platform::pdfium::testing {
namespace {

constexpr int kText = FPDF_PAGEOBJ_TEXT;
constexpr int kPath = FPDF_PAGEOBJ_PATH;
constexpr int kImage = FPDF_PAGEOBJ_IMAGE;
constexpr int kShading = FPDF_PAGEOBJ_SHADING;
constexpr int kForm = FPDF_PAGEOBJ_FORM;

// A 2 x 2 RGB image, object 10.
ExtraObject rgb_image() {
    return {
        10,
        "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 >>",
        std::string(12, '\x7f')};
}

struct KindsCase {
    const char* name;
    std::string content;
    std::string resources;
    std::vector<ExtraObject> extra;
    std::vector<int> types;
};

void PrintTo(const KindsCase& c, std::ostream* os) {
    *os << c.name;
}

const KindsCase kinds_cases[] = {
    {"text_path_image_in_content_order",
     "BT /F1 10 Tf 20 100 Td (Hi) Tj ET 10 10 20 20 re f q 20 0 0 10 50 50 cm /Im1 Do Q",
     "/XObject << /Im1 10 0 R >>",
     {rgb_image()},
     {kText, kPath, kImage}},
    {"one_text_object_per_show_operator",
     "BT /F1 10 Tf 20 100 Td 12 TL (A) Tj (B) Tj [(C) -200 (D)] TJ (E) ' 1 2 (F) \" ET",
     "",
     {},
     {kText, kText, kText, kText, kText}},
    {"showing_no_glyph_makes_no_object", "BT /F1 10 Tf 20 100 Td () Tj [-300] TJ ET", "", {}, {}},
    {"fill_and_stroke_make_one_path", "10 10 20 20 re B", "", {}, {kPath}},
    {"clipping_without_painting_makes_no_object",
     "10 10 20 20 re W n 5 5 m 50 50 l S",
     "",
     {},
     {kPath}},
    {"shading_operator",
     "/Sh1 sh",
     "/Shading << /Sh1 12 0 R >>",
     {{12,
       "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function << /FunctionType 2 "
       "/Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>"}},
     {kShading}},
    {"inline_image",
     "q 10 0 0 10 5 5 cm BI /W 2 /H 2 /CS /G /BPC 8 ID \x10\x20\x30\x40 EI Q",
     "",
     {},
     {kImage}},
    {"form_xobject",
     "10 10 5 5 re f /Fm1 Do",
     "/XObject << /Fm1 11 0 R >>",
     {{11,
       "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] >>",
       "0 0 5 5 re f 1 1 m 4 4 l S"}},
     {kPath, kForm}},
    {"pattern_cell_makes_no_object",
     "/Pattern cs /P1 scn 0 0 50 50 re f",
     "/Pattern << /P1 12 0 R >>",
     {{12,
       "<< /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 "
       "/YStep 10 /Resources << >> >>",
       "0 1 0 rg 0 0 5 5 re f 5 5 m 9 9 l S"}},
     {kPath}},
    {"soft_mask_makes_no_object",
     "/GS1 gs 0 0 50 50 re f",
     "/ExtGState << /GS1 << /SMask << /S /Luminosity /G 12 0 R >> >> >>",
     {{12,
       "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency >> >>",
       "1 g 0 0 25 25 re f 1 1 m 9 9 l S"}},
     {kPath}},
};

class PageObjectKinds : public ::testing::TestWithParam<KindsCase> {};

TEST_P(PageObjectKinds, FollowTheContentStream) {
    const KindsCase& c = GetParam();
    LoadedPage p(content_pdf(c.content, c.resources, c.extra));
    ASSERT_NE(p.page.get(), nullptr);
    EXPECT_EQ(types_of(page_objects(p.page.get())), c.types);
}

INSTANTIATE_TEST_SUITE_P(
    Content, PageObjectKinds, ::testing::ValuesIn(kinds_cases), [](const auto& i) {
        return std::string(i.param.name);
    });

TEST(PageObjects, HandlesStayTheSameWhileThePageIsOpen) {
    LoadedPage p(content_pdf("10 10 5 5 re f 20 20 5 5 re S"));
    ASSERT_EQ(api().FPDFPage_CountObjects(p.page.get()), 2);
    FPDF_PAGEOBJECT first = api().FPDFPage_GetObject(p.page.get(), 0);
    FPDF_PAGEOBJECT second = api().FPDFPage_GetObject(p.page.get(), 1);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(api().FPDFPage_CountObjects(p.page.get()), 2);
    EXPECT_EQ(api().FPDFPage_GetObject(p.page.get(), 0), first);
    EXPECT_EQ(api().FPDFPage_GetObject(p.page.get(), 1), second);
}

TEST(PageObjects, RefusesBadArguments) {
    LoadedPage p(content_pdf("10 10 5 5 re f"));
    EXPECT_EQ(api().FPDFPage_CountObjects(nullptr), -1);
    EXPECT_EQ(api().FPDFPage_GetObject(p.page.get(), -1), nullptr);
    EXPECT_EQ(api().FPDFPage_GetObject(p.page.get(), 1), nullptr);
    EXPECT_EQ(api().FPDFPageObj_GetType(nullptr), FPDF_PAGEOBJ_UNKNOWN);
    FPDF_PAGEOBJECT path = api().FPDFPage_GetObject(p.page.get(), 0);
    float l, b, r, t;
    EXPECT_FALSE(api().FPDFPageObj_GetBounds(nullptr, &l, &b, &r, &t));
    EXPECT_FALSE(api().FPDFPageObj_GetBounds(path, nullptr, &b, &r, &t));
    // Functions of other kinds refuse a path.
    EXPECT_EQ(api().FPDFFormObj_CountObjects(path), -1);
    EXPECT_EQ(api().FPDFTextObj_GetFont(path), nullptr);
    EXPECT_EQ(api().FPDFTextObj_GetTextRenderMode(path), FPDF_TEXTRENDERMODE_UNKNOWN);
    float size = 0;
    EXPECT_FALSE(api().FPDFTextObj_GetFontSize(path, &size));
    FPDF_IMAGEOBJ_METADATA md{};
    EXPECT_FALSE(api().FPDFImageObj_GetImageMetadata(path, p.page.get(), &md));
}

TEST(PageObjects, EmptyPageHasNoObjects) {
    LoadedPage p(content_pdf(""));
    EXPECT_EQ(api().FPDFPage_CountObjects(p.page.get()), 0);
}

// ---- draw modes ------------------------------------------------------------

struct DrawModeCase {
    const char* op;
    int fill_mode;
    bool stroke;
};

TEST(PagePaths, DrawModeFollowsThePaintingOperator) {
    const DrawModeCase cases[] = {
        {"f", FPDF_FILLMODE_WINDING, false},
        {"F", FPDF_FILLMODE_WINDING, false},
        {"f*", FPDF_FILLMODE_ALTERNATE, false},
        {"S", FPDF_FILLMODE_NONE, true},
        {"s", FPDF_FILLMODE_NONE, true},
        {"B", FPDF_FILLMODE_WINDING, true},
        {"B*", FPDF_FILLMODE_ALTERNATE, true},
        {"b", FPDF_FILLMODE_WINDING, true},
        {"b*", FPDF_FILLMODE_ALTERNATE, true},
    };
    for (const DrawModeCase& c : cases) {
        SCOPED_TRACE(c.op);
        LoadedPage p(content_pdf(std::string("10 10 20 20 re ") + c.op));
        ASSERT_EQ(api().FPDFPage_CountObjects(p.page.get()), 1);
        int fill = -1;
        FPDF_BOOL stroke = -1;
        ASSERT_TRUE(
            api().FPDFPath_GetDrawMode(api().FPDFPage_GetObject(p.page.get(), 0), &fill, &stroke));
        EXPECT_EQ(fill, c.fill_mode);
        EXPECT_EQ(stroke != 0, c.stroke);
    }
}

// ---- geometry --------------------------------------------------------------

struct ObjectGeometryCase {
    const char* name;
    std::string content;
    Box bounds;
    FS_MATRIX matrix;
};

void PrintTo(const ObjectGeometryCase& c, std::ostream* os) {
    *os << c.name;
}

const ObjectGeometryCase geometry_cases[] = {
    {"rectangle", "10 20 30 40 re f", {10, 20, 40, 60}, {1, 0, 0, 1, 0, 0}},
    // Half the line width on each side.
    {"stroked_rectangle", "5 w 10 20 30 40 re S", {7.5f, 17.5f, 42.5f, 62.5f}, {1, 0, 0, 1, 0, 0}},
    {"scaled_by_the_ctm",
     "2 0 0 3 10 10 cm 0 0 10 10 re f",
     {10, 10, 30, 40},
     {2, 0, 0, 3, 10, 10}},
    // x' = -y + 100, y' = x: (0,0)-(10,20) lands on x 80..100, y 0..10.
    {"turned_by_the_ctm",
     "0 1 -1 0 100 0 cm 0 0 10 20 re f",
     {80, 0, 100, 10},
     {0, 1, -1, 0, 100, 0}},
    {"restored_after_q_q",
     "q 2 0 0 2 0 0 cm Q 10 10 5 5 re f",
     {10, 10, 15, 15},
     {1, 0, 0, 1, 0, 0}},
    // Unit square mapped by the CTM.
    {"image", "q 20 0 0 10 50 60 cm /Im1 Do Q", {50, 60, 70, 70}, {20, 0, 0, 10, 50, 60}},
};

class PageObjectGeometry : public ::testing::TestWithParam<ObjectGeometryCase> {};

TEST_P(PageObjectGeometry, BoundsAndMatrix) {
    const ObjectGeometryCase& c = GetParam();
    LoadedPage p(content_pdf(c.content, "/XObject << /Im1 10 0 R >>", {rgb_image()}));
    ASSERT_EQ(api().FPDFPage_CountObjects(p.page.get()), 1);
    FPDF_PAGEOBJECT object = api().FPDFPage_GetObject(p.page.get(), 0);
    const Box b = bounds_of(object);
    EXPECT_NEAR(b.left, c.bounds.left, 1e-3);
    EXPECT_NEAR(b.bottom, c.bounds.bottom, 1e-3);
    EXPECT_NEAR(b.right, c.bounds.right, 1e-3);
    EXPECT_NEAR(b.top, c.bounds.top, 1e-3);
    const FS_MATRIX m = matrix_of(object);
    EXPECT_NEAR(m.a, c.matrix.a, 1e-4);
    EXPECT_NEAR(m.b, c.matrix.b, 1e-4);
    EXPECT_NEAR(m.c, c.matrix.c, 1e-4);
    EXPECT_NEAR(m.d, c.matrix.d, 1e-4);
    EXPECT_NEAR(m.e, c.matrix.e, 1e-4);
    EXPECT_NEAR(m.f, c.matrix.f, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, PageObjectGeometry, ::testing::ValuesIn(geometry_cases), [](const auto& i) {
        return std::string(i.param.name);
    });

TEST(PageImages, RotatedBoundsFollowTheImage) {
    // The unit square under (0 10 -20 0 100 50): (0,0) -> (100,50),
    // (1,0) -> (100,60), (1,1) -> (80,60), (0,1) -> (80,50).
    LoadedPage p(content_pdf(
        "q 0 10 -20 0 100 50 cm /Im1 Do Q", "/XObject << /Im1 10 0 R >>", {rgb_image()}));
    ASSERT_EQ(api().FPDFPage_CountObjects(p.page.get()), 1);
    FS_QUADPOINTSF q{};
    ASSERT_TRUE(api().FPDFPageObj_GetRotatedBounds(api().FPDFPage_GetObject(p.page.get(), 0), &q));
    const float expected[8] = {100, 50, 100, 60, 80, 60, 80, 50};
    const float got[8] = {q.x1, q.y1, q.x2, q.y2, q.x3, q.y3, q.x4, q.y4};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(got[i], expected[i], 1e-3) << "coordinate " << i;
    }
}

// ---- text objects ----------------------------------------------------------

TEST(PageText, TextObjectReportsItsState) {
    // Tm x CTM with the horizontal scaling and without the font size; the
    // translation is where the text starts, the rise included.
    LoadedPage p(
        content_pdf("2 0 0 2 0 0 cm BT /F1 10 Tf 50 Tz 2 Tr 5 Ts 1 0 0 1 20 30 Tm (Hi) Tj ET"));
    ASSERT_EQ(api().FPDFPage_CountObjects(p.page.get()), 1);
    FPDF_PAGEOBJECT text = api().FPDFPage_GetObject(p.page.get(), 0);
    ASSERT_EQ(api().FPDFPageObj_GetType(text), kText);
    const FS_MATRIX m = matrix_of(text);
    EXPECT_NEAR(m.a, 1.0, 1e-4);
    EXPECT_NEAR(m.b, 0.0, 1e-4);
    EXPECT_NEAR(m.c, 0.0, 1e-4);
    EXPECT_NEAR(m.d, 2.0, 1e-4);
    EXPECT_NEAR(m.e, 40.0, 1e-3);
    EXPECT_NEAR(m.f, 70.0, 1e-3);
    float size = 0;
    ASSERT_TRUE(api().FPDFTextObj_GetFontSize(text, &size));
    EXPECT_EQ(size, 10.0f);
    EXPECT_EQ(api().FPDFTextObj_GetTextRenderMode(text), FPDF_TEXTRENDERMODE_FILL_STROKE);
}

TEST(PageText, BoundsHoldTheGlyphs) {
    // "Hi" in 10 pt Helvetica from (20, 30): H and i advance 7.22 + 2.22;
    // capitals stand about 0.72 em high on the baseline.
    LoadedPage p(content_pdf("BT /F1 10 Tf 20 30 Td (Hi) Tj ET"));
    ASSERT_EQ(api().FPDFPage_CountObjects(p.page.get()), 1);
    const Box b = bounds_of(api().FPDFPage_GetObject(p.page.get(), 0));
    EXPECT_GE(b.left, 20.0f);
    EXPECT_LT(b.left, 21.5f);
    EXPECT_GT(b.right, 27.0f);
    EXPECT_LE(b.right, 29.45f);
    EXPECT_NEAR(b.bottom, 30.0f, 0.5f);
    EXPECT_GT(b.top, 36.5f);
    EXPECT_LT(b.top, 38.0f);
}

TEST(PageText, LoneSpaceHasNoWidth) {
    // A space has no ink: its object's quadrilateral has no width, and its
    // matrix still tells where it stands.
    LoadedPage p(content_pdf("BT /F1 10 Tf 20 30 Td (Hello) Tj ( ) Tj (World) Tj ET"));
    ASSERT_EQ(api().FPDFPage_CountObjects(p.page.get()), 3);
    const FPDF_PAGEOBJECT space = api().FPDFPage_GetObject(p.page.get(), 1);
    FS_QUADPOINTSF q{};
    ASSERT_TRUE(api().FPDFPageObj_GetRotatedBounds(space, &q));
    const float xs[4] = {q.x1, q.x2, q.x3, q.x4};
    EXPECT_LT(*std::max_element(xs, xs + 4) - *std::min_element(xs, xs + 4), 0.01f);
    // "Hello" is 22.78 wide at 10 pt.
    EXPECT_NEAR(matrix_of(space).e, 42.78f, 0.01f);
    EXPECT_NEAR(matrix_of(space).f, 30.0f, 0.01f);
    FS_QUADPOINTSF word{};
    ASSERT_TRUE(
        api().FPDFPageObj_GetRotatedBounds(api().FPDFPage_GetObject(p.page.get(), 0), &word));
    EXPECT_GT(word.x2 - word.x1, 20.0f);
}

// ---- forms -------------------------------------------------------------------

// Fm1 doubles its content and holds a path, a text and Fm2, which moves its
// own path by (5, 5).
std::string nested_forms_pdf() {
    return content_pdf(
        "q 1 0 0 1 100 50 cm /Fm1 Do Q",
        "/XObject << /Fm1 11 0 R >>",
        {{11,
          "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [2 0 0 2 0 0] "
          "/Resources << /Font << /F1 5 0 R >> /XObject << /Fm2 12 0 R >> >> >>",
          "10 10 20 20 re f BT /F1 10 Tf 5 60 Td (A) Tj ET /Fm2 Do"},
         {12,
          "<< /Type /XObject /Subtype /Form /BBox [0 0 50 50] /Matrix [1 0 0 1 5 5] >>",
          "0 0 4 4 re f"}});
}

TEST(PageForms, ChildrenAreInTheFormsSpace) {
    LoadedPage p(nested_forms_pdf());
    const auto top = page_objects(p.page.get());
    ASSERT_EQ(types_of(top), (std::vector<int>{kForm}));
    const FS_MATRIX fm1 = matrix_of(top[0]);
    EXPECT_NEAR(fm1.a, 2, 1e-4);
    EXPECT_NEAR(fm1.d, 2, 1e-4);
    EXPECT_NEAR(fm1.e, 100, 1e-3);
    EXPECT_NEAR(fm1.f, 50, 1e-3);

    const auto children = form_children(top[0]);
    ASSERT_EQ(types_of(children), (std::vector<int>{kPath, kText, kForm}));
    const Box path = bounds_of(children[0]);
    EXPECT_NEAR(path.left, 10, 1e-3);
    EXPECT_NEAR(path.bottom, 10, 1e-3);
    EXPECT_NEAR(path.right, 30, 1e-3);
    EXPECT_NEAR(path.top, 30, 1e-3);
    const FS_MATRIX text = matrix_of(children[1]);
    EXPECT_NEAR(text.a, 1, 1e-4);
    EXPECT_NEAR(text.d, 1, 1e-4);
    EXPECT_NEAR(text.e, 5, 1e-3);
    EXPECT_NEAR(text.f, 60, 1e-3);
    const FS_MATRIX fm2 = matrix_of(children[2]);
    EXPECT_NEAR(fm2.a, 1, 1e-4);
    EXPECT_NEAR(fm2.e, 5, 1e-3);
    EXPECT_NEAR(fm2.f, 5, 1e-3);

    const auto inner = form_children(children[2]);
    ASSERT_EQ(types_of(inner), (std::vector<int>{kPath}));
    const Box inner_path = bounds_of(inner[0]);
    EXPECT_NEAR(inner_path.left, 0, 1e-3);
    EXPECT_NEAR(inner_path.right, 4, 1e-3);
    const Box fm2_bounds = bounds_of(children[2]);
    EXPECT_NEAR(fm2_bounds.left, 5, 1e-3);
    EXPECT_NEAR(fm2_bounds.bottom, 5, 1e-3);
    EXPECT_NEAR(fm2_bounds.right, 9, 1e-3);
    EXPECT_NEAR(fm2_bounds.top, 9, 1e-3);
}

TEST(PageForms, FormBoundsHoldItsChildrenOnThePage) {
    // Children in Fm1's space span x 5..30 and y 5 to the top of "A" (60 +
    // about 7); doubled and moved by (100, 50).
    LoadedPage p(nested_forms_pdf());
    const Box b = bounds_of(api().FPDFPage_GetObject(p.page.get(), 0));
    EXPECT_NEAR(b.left, 110, 1e-3);
    EXPECT_NEAR(b.bottom, 60, 1e-3);
    EXPECT_NEAR(b.right, 160, 1e-3);
    EXPECT_GT(b.top, 50 + 2 * 66);
    EXPECT_LT(b.top, 50 + 2 * 68);
}

TEST(PageForms, EveryDrawingOfAFormIsItsOwnObject) {
    LoadedPage p(content_pdf(
        "/Fm1 Do q 1 0 0 1 50 0 cm /Fm1 Do Q",
        "/XObject << /Fm1 11 0 R >>",
        {{11, "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] >>", "0 0 5 5 re f"}}));
    const auto top = page_objects(p.page.get());
    ASSERT_EQ(types_of(top), (std::vector<int>{kForm, kForm}));
    EXPECT_NE(form_children(top[0])[0], form_children(top[1])[0]);
    EXPECT_NEAR(bounds_of(top[1]).left, 50, 1e-3);
    // Inside each form, the child is where the form's content put it.
    EXPECT_NEAR(bounds_of(form_children(top[1])[0]).left, 0, 1e-3);
}

TEST(PageForms, FormObjectRefusesBadIndices) {
    LoadedPage p(nested_forms_pdf());
    FPDF_PAGEOBJECT form = api().FPDFPage_GetObject(p.page.get(), 0);
    EXPECT_EQ(api().FPDFFormObj_GetObject(form, 3), nullptr);
    EXPECT_EQ(api().FPDFFormObj_GetObject(nullptr, 0), nullptr);
    EXPECT_EQ(api().FPDFFormObj_CountObjects(nullptr), -1);
}

// ---- damaged and unusual content ---------------------------------------

int form_depth(FPDF_PAGEOBJECT object, int depth) {
    int deepest = depth;
    for (FPDF_PAGEOBJECT child : form_children(object)) {
        if (depth < 1000) {
            deepest = std::max(deepest, form_depth(child, depth + 1));
        }
    }
    return deepest;
}

TEST(PageObjectsDamaged, FormDrawingItselfEnds) {
    LoadedPage p(content_pdf(
        "/Fm1 Do 10 10 5 5 re f",
        "/XObject << /Fm1 11 0 R >>",
        {{11,
          "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /XObject << /Fm1 11 "
          "0 R >> "
          ">> >>",
          "0 0 5 5 re f /Fm1 Do"}}));
    const auto top = page_objects(p.page.get());
    ASSERT_EQ(types_of(top), (std::vector<int>{kForm, kPath}));
    EXPECT_LT(form_depth(top[0], 0), 100);
}

TEST(PageObjectsDamaged, ObjectsBeforeABreakRemain) {
    LoadedPage p(content_pdf(
        "10 10 5 5 re f BT /F1 10 Tf 20 20 Td (A) Tj ET 0 0 m 5 5 l S BT (unterminated"));
    EXPECT_EQ(types_of(page_objects(p.page.get())), (std::vector<int>{kPath, kText, kPath}));
}

TEST(PageObjectsDamaged, StateChangedInsideAFormEndsWithIt) {
    // The form leaves a scaled CTM and an open q behind; the path after it
    // is drawn with the page's own state.
    LoadedPage p(content_pdf(
        "/Fm1 Do Q Q 10 10 5 5 re f",
        "/XObject << /Fm1 11 0 R >>",
        {{11,
          "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] >>",
          "2 0 0 2 0 0 cm q 3 0 0 3 0 0 cm"}}));
    const auto top = page_objects(p.page.get());
    ASSERT_EQ(types_of(top), (std::vector<int>{kForm, kPath}));
    const Box b = bounds_of(top[1]);
    EXPECT_NEAR(b.left, 10, 1e-3);
    EXPECT_NEAR(b.right, 15, 1e-3);
}

TEST(PageObjectsDamaged, UnknownFontResource) {
    LoadedPage p(content_pdf("BT /F7 10 Tf 20 20 Td (A) Tj ET 10 10 5 5 re f"));
    const auto top = page_objects(p.page.get());
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(api().FPDFPageObj_GetType(top.back()), kPath);
    TextPage text(p.page.get());
    EXPECT_NE(text.get(), nullptr);
}

TEST(PageObjects, ManyObjects) {
    std::string content;
    for (int i = 0; i < 5000; ++i) {
        content += std::to_string(i % 190) + " " + std::to_string(i / 190) + " 1 1 re f\n";
    }
    LoadedPage p(content_pdf(content));
    ASSERT_EQ(api().FPDFPage_CountObjects(p.page.get()), 5000);
    const Box last = bounds_of(api().FPDFPage_GetObject(p.page.get(), 4999));
    EXPECT_NEAR(last.left, 4999 % 190, 1e-3);
    EXPECT_NEAR(last.bottom, 4999 / 190, 1e-3);
}

} // namespace
} // namespace quorvane::platform::pdfium::testing
