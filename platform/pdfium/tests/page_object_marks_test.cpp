// Marked content, clip paths and optional content of page objects.
#include "platform/pdfium/tests/page_content.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvane::platform::pdfium::testing {
namespace {

std::string mark_name(FPDF_PAGEOBJECTMARK mark) {
    return utf16_answer([&](void* buffer, unsigned long length, unsigned long* out) {
        return api().FPDFPageObjMark_GetName(mark, buffer, length, out);
    });
}

std::string mark_string(FPDF_PAGEOBJECTMARK mark, const char* key) {
    return utf16_answer([&](void* buffer, unsigned long length, unsigned long* out) {
        return api().FPDFPageObjMark_GetParamStringValue(mark, key, buffer, length, out);
    });
}

std::vector<std::string> mark_names(FPDF_PAGEOBJECT object) {
    std::vector<std::string> names;
    const int n = api().FPDFPageObj_CountMarks(object);
    for (int i = 0; i < n; ++i) {
        names.push_back(
            mark_name(api().FPDFPageObj_GetMark(object, static_cast<unsigned long>(i))));
    }
    return names;
}

// An optional-content group named "Layer One", object 13.
const ExtraObject kLayer{13, "<< /Type /OCG /Name (Layer One) >>"};

// ---- marked content ---------------------------------------------------------

std::string marked_pdf() {
    return content_pdf(
        "/Span << /MCID 3 >> BDC /P /mc0 BDC 0 0 5 5 re f EMC 10 10 5 5 re f EMC "
        "20 20 5 5 re f /OC /oc1 BDC 30 30 5 5 re f EMC /Artifact BMC 40 40 5 5 re f EMC",
        "/Properties << /mc0 << /MCID 9 /Lang (en) >> /oc1 13 0 R >>",
        {kLayer});
}

TEST(PageObjectMarks, EachObjectHasTheMarksAroundIt) {
    LoadedPage p(marked_pdf());
    const auto objects = page_objects(p.page.get());
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(mark_names(objects[0]), (std::vector<std::string>{"Span", "P"}));
    EXPECT_EQ(mark_names(objects[1]), (std::vector<std::string>{"Span"}));
    EXPECT_EQ(mark_names(objects[2]), (std::vector<std::string>{}));
    EXPECT_EQ(mark_names(objects[3]), (std::vector<std::string>{"OC"}));
    EXPECT_EQ(mark_names(objects[4]), (std::vector<std::string>{"Artifact"}));
}

TEST(PageObjectMarks, MarkedContentIdIsTheOutermost) {
    LoadedPage p(marked_pdf());
    const auto objects = page_objects(p.page.get());
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(api().FPDFPageObj_GetMarkedContentID(objects[0]), 3);
    EXPECT_EQ(api().FPDFPageObj_GetMarkedContentID(objects[1]), 3);
    EXPECT_EQ(api().FPDFPageObj_GetMarkedContentID(objects[2]), -1);
    EXPECT_EQ(api().FPDFPageObj_GetMarkedContentID(objects[3]), -1);
    EXPECT_EQ(api().FPDFPageObj_GetMarkedContentID(nullptr), -1);
}

TEST(PageObjectMarks, ParametersComeFromThePropertyList) {
    LoadedPage p(marked_pdf());
    const auto objects = page_objects(p.page.get());
    ASSERT_EQ(objects.size(), 5u);
    // /P /mc0: the named entry of /Properties.
    EXPECT_EQ(mark_string(api().FPDFPageObj_GetMark(objects[0], 1), "Lang"), "en");
    // /OC /oc1: the optional-content group itself.
    EXPECT_EQ(mark_string(api().FPDFPageObj_GetMark(objects[3], 0), "Name"), "Layer One");
    // Not a string, absent, no parameters at all.
    EXPECT_EQ(mark_string(api().FPDFPageObj_GetMark(objects[0], 1), "MCID"), "<failed>");
    EXPECT_EQ(mark_string(api().FPDFPageObj_GetMark(objects[0], 1), "Alt"), "<failed>");
    EXPECT_EQ(mark_string(api().FPDFPageObj_GetMark(objects[4], 0), "Name"), "<failed>");
    EXPECT_EQ(api().FPDFPageObj_GetMark(objects[0], 2), nullptr);
}

TEST(PageObjectMarks, ShortBufferGetsOnlyTheLength) {
    LoadedPage p(marked_pdf());
    FPDF_PAGEOBJECTMARK mark =
        api().FPDFPageObj_GetMark(api().FPDFPage_GetObject(p.page.get(), 4), 0);
    ASSERT_NE(mark, nullptr);
    std::vector<std::uint8_t> small(4, 0xAA);
    unsigned long length = 0;
    ASSERT_TRUE(api().FPDFPageObjMark_GetName(mark, small.data(), small.size(), &length));
    EXPECT_EQ(length, 18u) << "\"Artifact\" in UTF-16LE with its terminator";
    EXPECT_EQ(small, std::vector<std::uint8_t>(4, 0xAA));
    EXPECT_FALSE(api().FPDFPageObjMark_GetName(mark, nullptr, 0, nullptr));
}

TEST(PageObjectMarks, FormContentStartsWithoutTheMarksAroundTheForm) {
    LoadedPage p(content_pdf(
        "/Span << /MCID 4 >> BDC /Fm1 Do EMC",
        "/XObject << /Fm1 11 0 R >>",
        {{11,
          "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] >>",
          "/P << /MCID 5 >> BDC 0 0 5 5 re f EMC"}}));
    const auto top = page_objects(p.page.get());
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(api().FPDFPageObj_GetMarkedContentID(top[0]), 4);
    const auto children = form_children(top[0]);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(mark_names(children[0]), (std::vector<std::string>{"P"}));
    EXPECT_EQ(api().FPDFPageObj_GetMarkedContentID(children[0]), 5);
}

TEST(PageObjectMarks, UnbalancedEndsAreIgnored) {
    LoadedPage p(content_pdf("EMC /A BMC EMC EMC /B BMC 0 0 5 5 re f EMC"));
    const auto objects = page_objects(p.page.get());
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(mark_names(objects[0]), (std::vector<std::string>{"B"}));
}

// ---- optional content --------------------------------------------------

TEST(PageOptionalContent, HiddenContentIsListedAndStaysHidden) {
    // The layer is off: its rectangle is one of the page's objects, but
    // reading the objects does not make it visible.
    LoadedPage p(content_pdf(
        "/OC /oc1 BDC 0 0 1 rg 20 20 60 60 re f EMC",
        "/Properties << /oc1 13 0 R >>",
        {kLayer},
        "/OCProperties << /OCGs [13 0 R] /D << /OFF [13 0 R] >> >>"));
    const auto objects = page_objects(p.page.get());
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(mark_string(api().FPDFPageObj_GetMark(objects[0], 0), "Name"), "Layer One");

    std::vector<std::uint8_t> pixels(200 * 200 * 4, 0xFF);
    Bitmap bitmap(api().FPDFBitmap_CreateEx(200, 200, FPDFBitmap_BGRA, pixels.data(), 200 * 4));
    api().FPDF_RenderPageBitmap(bitmap.get(), p.page.get(), 0, 0, 200, 200, 0, 0);
    const std::size_t at = (150u * 200u + 50u) * 4u; // page (50, 50)
    EXPECT_EQ(pixels[at], 0xFF) << "blue component of white";
    EXPECT_EQ(pixels[at + 1], 0xFF) << "green component: the blue rectangle is not drawn";
}

TEST(PageOptionalContent, HiddenTextIsInTheTextPage) {
    LoadedPage p(content_pdf(
        "/OC /oc1 BDC BT /F1 10 Tf 20 100 Td (Secret) Tj ET EMC",
        "/Properties << /oc1 13 0 R >>",
        {kLayer},
        "/OCProperties << /OCGs [13 0 R] /D << /OFF [13 0 R] >> >>"));
    TextPage text(p.page.get());
    ASSERT_NE(text.get(), nullptr);
    EXPECT_EQ(text_of(text.get()), "Secret");
}

// ---- clip paths --------------------------------------------------------------

// The box of every point of every path of an object's clip, or nothing.
std::vector<Box> clip_boxes(FPDF_PAGEOBJECT object) {
    std::vector<Box> boxes;
    FPDF_CLIPPATH clip = api().FPDFPageObj_GetClipPath(object);
    if (clip == nullptr) {
        return boxes;
    }
    const int paths = api().FPDFClipPath_CountPaths(clip);
    for (int i = 0; i < paths; ++i) {
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        const int segments = api().FPDFClipPath_CountPathSegments(clip, i);
        for (int k = 0; k < segments; ++k) {
            float x = 0, y = 0;
            if (api().FPDFPathSegment_GetPoint(
                    api().FPDFClipPath_GetPathSegment(clip, i, k), &x, &y)) {
                b.left = std::min(b.left, x);
                b.bottom = std::min(b.bottom, y);
                b.right = std::max(b.right, x);
                b.top = std::max(b.top, y);
            }
        }
        boxes.push_back(b);
    }
    return boxes;
}

void expect_box(const Box& got, const Box& want) {
    EXPECT_NEAR(got.left, want.left, 1e-3);
    EXPECT_NEAR(got.bottom, want.bottom, 1e-3);
    EXPECT_NEAR(got.right, want.right, 1e-3);
    EXPECT_NEAR(got.top, want.top, 1e-3);
}

TEST(PageObjectClips, ClipLastsUntilItsStateIsRestored) {
    LoadedPage p(content_pdf(
        "q 10 20 50 60 re W n BT /F1 10 Tf 20 30 Td (A) Tj ET Q BT /F1 10 Tf 20 100 Td (B) Tj ET"));
    const auto objects = page_objects(p.page.get());
    ASSERT_EQ(objects.size(), 2u);
    const auto clipped = clip_boxes(objects[0]);
    ASSERT_EQ(clipped.size(), 1u);
    expect_box(clipped[0], {10, 20, 60, 80});
    EXPECT_EQ(api().FPDFPageObj_GetClipPath(objects[1]), nullptr);
}

TEST(PageObjectClips, PathClipsOnlyWhatFollowsIt) {
    LoadedPage p(content_pdf("0 0 5 5 re W f 10 10 5 5 re f"));
    const auto objects = page_objects(p.page.get());
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(clip_boxes(objects[0]).empty());
    const auto after = clip_boxes(objects[1]);
    ASSERT_EQ(after.size(), 1u);
    expect_box(after[0], {0, 0, 5, 5});
}

TEST(PageObjectClips, NestedClipsAreSeparatePaths) {
    LoadedPage p(content_pdf("q 0 0 100 100 re W n q 10 10 20 20 re W* n 1 1 m 2 2 l S Q Q"));
    const auto objects = page_objects(p.page.get());
    ASSERT_EQ(objects.size(), 1u);
    const auto boxes = clip_boxes(objects[0]);
    ASSERT_EQ(boxes.size(), 2u);
    expect_box(boxes[0], {0, 0, 100, 100});
    expect_box(boxes[1], {10, 10, 30, 30});
}

TEST(PageObjectClips, CurvesGiveControlPointsAndEndPoint) {
    LoadedPage p(content_pdf("q 0 0 m 10 20 30 40 50 0 c h W n 1 1 m 2 2 l S Q"));
    FPDF_CLIPPATH clip = api().FPDFPageObj_GetClipPath(api().FPDFPage_GetObject(p.page.get(), 0));
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(api().FPDFClipPath_CountPaths(clip), 1);
    ASSERT_EQ(api().FPDFClipPath_CountPathSegments(clip, 0), 4);
    const float expected[4][2] = {{0, 0}, {10, 20}, {30, 40}, {50, 0}};
    for (int k = 0; k < 4; ++k) {
        float x = -1, y = -1;
        ASSERT_TRUE(
            api().FPDFPathSegment_GetPoint(api().FPDFClipPath_GetPathSegment(clip, 0, k), &x, &y));
        EXPECT_NEAR(x, expected[k][0], 1e-3) << k;
        EXPECT_NEAR(y, expected[k][1], 1e-3) << k;
    }
    EXPECT_EQ(api().FPDFClipPath_GetPathSegment(clip, 0, 4), nullptr);
    EXPECT_EQ(api().FPDFClipPath_GetPathSegment(clip, 1, 0), nullptr);
    EXPECT_EQ(api().FPDFClipPath_CountPathSegments(clip, 1), -1);
    EXPECT_EQ(api().FPDFClipPath_CountPaths(nullptr), -1);
    float x, y;
    EXPECT_FALSE(api().FPDFPathSegment_GetPoint(nullptr, &x, &y));
}

TEST(PageObjectClips, ClipsInsideAFormAreInTheFormsSpace) {
    // The page clip (0..50) seen from a form that doubles: 0..25; then the
    // form's bounding box.
    LoadedPage p(content_pdf(
        "q 0 0 50 50 re W n /Fm1 Do Q",
        "/XObject << /Fm1 11 0 R >>",
        {{11,
          "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [2 0 0 2 0 0] >>",
          "1 1 5 5 re f"}}));
    const auto top = page_objects(p.page.get());
    ASSERT_EQ(top.size(), 1u);
    const auto on_page = clip_boxes(top[0]);
    ASSERT_EQ(on_page.size(), 1u);
    expect_box(on_page[0], {0, 0, 50, 50});
    const auto children = form_children(top[0]);
    ASSERT_EQ(children.size(), 1u);
    const auto inside = clip_boxes(children[0]);
    ASSERT_EQ(inside.size(), 2u);
    expect_box(inside[0], {0, 0, 25, 25});
    expect_box(inside[1], {0, 0, 100, 100});
}

} // namespace
} // namespace quorvane::platform::pdfium::testing
