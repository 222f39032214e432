#include "core/src/image_edit/reference_index.hpp"

#include "core/src/image_edit/image_facts.hpp"
#include "core/src/image_edit/sharing.hpp"
#include "core/src/pdf/layer.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::image_edit {
namespace {

using pdf::ObjectId;

pdf::Document parse(
    const quorvane::testing::PdfBuilder& builder, std::string_view trailer = "<< /Root 1 0 R >>") {
    auto parsed =
        pdf::layer_parse(quorvane::testing::to_bytes(builder.build(trailer)), std::nullopt);
    EXPECT_TRUE(parsed.has_value());
    return parsed ? std::move(parsed->document) : pdf::Document{};
}

TEST(BuildObjectReferenceIndex, CountsAndReferrers) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    // Both pages refer to one /Contents array (object 5) and one /Resources dictionary (6).
    b.add(3, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R /Resources 6 0 R /A 9 0 R /B 9 0 R >>");
    b.add(4, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R /Resources 6 0 R >>");
    b.add(5, "[7 0 R 99 0 R]");
    b.add(6, "<< /XObject << /Im 8 0 R >> >>");
    b.add_stream(7, "<< >>", "q Q");
    b.add_stream(
        8,
        "<< /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 >>",
        "x");
    b.add(9, "(nine)");
    b.add(10, "<< /Producer (p) >>");
    const pdf::Document document = parse(b, "<< /Root 1 0 R /Info 10 0 R >>");
    const ReferenceIndex index = build_object_reference_index(document);
    EXPECT_EQ(index.count(ObjectId{9, 0}), 2u) << "one object referring twice";
    EXPECT_EQ(index.referrers_of(ObjectId{9, 0}).size(), 2u);
    EXPECT_EQ(index.count(ObjectId{1, 0}), 1u) << "the trailer's /Root counts";
    EXPECT_TRUE(index.referrers_of(ObjectId{1, 0}).empty()) << "but is no referrer";
    EXPECT_EQ(index.count(ObjectId{10, 0}), 1u);
    EXPECT_EQ(index.count(ObjectId{8, 0}), 1u) << "a shared dictionary propagates nothing";
    EXPECT_EQ(index.count(ObjectId{7, 0}), 2u)
        << "a shared /Contents array counts its streams twice";
    EXPECT_EQ(index.count(ObjectId{99, 0}), 2u) << "a missing target is still counted";
    EXPECT_EQ(index.count(ObjectId{42, 0}), 0u);
    EXPECT_EQ(
        std::vector<ObjectId>(
            index.referrers_of(ObjectId{5, 0}).begin(), index.referrers_of(ObjectId{5, 0}).end()),
        (std::vector<ObjectId>{{3, 0}, {4, 0}}));
}

TEST(BuildObjectReferenceIndex, ArrayReferredThreeTimesAddsTwoPerListing) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /A 2 0 R /B 2 0 R /C 2 0 R >>");
    b.add(2, "[3 0 R 3 0 R 4 0 R (x)]");
    b.add(3, "1");
    b.add(4, "2");
    const ReferenceIndex index = build_object_reference_index(parse(b));
    EXPECT_EQ(index.count(ObjectId{3, 0}), 2u + 2u + 2u);
    EXPECT_EQ(index.count(ObjectId{4, 0}), 1u + 2u);
}

TEST(BuildObjectReferenceIndex, NoReferencesGivesEmptyMaps) {
    pdf::Document document;
    document.set_object(ObjectId{1, 0}, pdf::Object{std::int64_t{5}});
    const ReferenceIndex index = build_object_reference_index(document);
    EXPECT_TRUE(index.reference_counts.empty());
    EXPECT_TRUE(index.referrers.empty());
}

TEST(ObjectReferenceIndex, BuiltOnceAndKeptInTheView) {
    object_io::ObjectLevelView view;
    view.document.set_object(ObjectId{1, 0}, pdf::Object{ObjectId{2, 0}});
    const auto first = object_reference_index(view);
    view.document.set_object(ObjectId{3, 0}, pdf::Object{ObjectId{2, 0}});
    const auto second = object_reference_index(view);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->count(ObjectId{2, 0}), 1u)
        << "the index describes the objects it was built from";
}

// Two pages; page 3 draws image 8 through its own resources.
struct SharingDocument {
    pdf::Document document;
    ReferenceIndex index;
    std::vector<ObjectId> pages;
};

SharingDocument sharing_document(
    std::string_view page4_resources, std::string_view page4_content, std::string_view extra = "") {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R " + std::string(extra) + " >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /Contents 5 0 R /Resources << /XObject << /Im 8 0 R >> >> "
        ">>");
    b.add(
        4,
        "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /Resources " + std::string(page4_resources) +
            " >>");
    b.add_stream(5, "<< >>", "/Im Do");
    b.add_stream(6, "<< >>", page4_content);
    b.add_stream(
        8,
        "<< /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 >>",
        "x");
    SharingDocument d{parse(b), {}, {{3, 0}, {4, 0}}};
    d.index = build_object_reference_index(d.document);
    return d;
}

TEST(XObjectSharing, ReachableAndUsedByAnotherPage) {
    const ObjectId page{3, 0};
    const ObjectId image{8, 0};
    {
        const SharingDocument d = sharing_document("<< >>", "");
        EXPECT_FALSE(xobject_reachable_from_elsewhere(d.index, d.document, image, page));
        EXPECT_FALSE(xobject_used_elsewhere(d.document, d.pages, page, image, d.index));
    }
    {
        // Listed under another name by page 4 and drawn there.
        const SharingDocument d =
            sharing_document("<< /XObject << /Other 8 0 R >> >>", "q /Other Do Q");
        EXPECT_TRUE(xobject_reachable_from_elsewhere(d.index, d.document, image, page));
        EXPECT_TRUE(xobject_used_elsewhere(d.document, d.pages, page, image, d.index));
    }
    {
        // Listed but never drawn, or drawn only inside an inline image's bytes.
        const SharingDocument d =
            sharing_document("<< /XObject << /Other 8 0 R >> >>", "BI /Other Do ID x EI");
        EXPECT_TRUE(xobject_reachable_from_elsewhere(d.index, d.document, image, page));
        EXPECT_FALSE(xobject_used_elsewhere(d.document, d.pages, page, image, d.index));
    }
    {
        // A form (a stream) refers to it: used elsewhere without a page scan.
        quorvane::testing::PdfBuilder b;
        b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        b.add(3, "<< /Type /Page /Parent 2 0 R /Resources << /XObject << /Im 8 0 R >> >> >>");
        b.add_stream(7, "<< /Subtype /Form /Resources << /XObject << /I 8 0 R >> >> >>", "/I Do");
        b.add_stream(8, "<< /Subtype /Image >>", "x");
        const pdf::Document document = parse(b);
        const ReferenceIndex index = build_object_reference_index(document);
        EXPECT_TRUE(
            xobject_used_elsewhere(document, std::vector<ObjectId>{{3, 0}}, page, image, index));
    }
}

TEST(XObjectNamesFor, ReferencesAsWritten) {
    pdf::Dictionary d;
    d.set("A", pdf::Object{ObjectId{8, 0}});
    d.set("B", pdf::Object{ObjectId{8, 1}});
    d.set("C", pdf::Object{ObjectId{8, 0}});
    EXPECT_EQ(xobject_names_for(d, ObjectId{8, 0}), (std::vector<std::string>{"A", "C"}));
}

TEST(InlineImageNeedsConversion, DeviceSpacesStayAsTheyAre) {
    const struct {
        std::string_view content;
        bool needs;
    } cases[] = {
        {"BI /W 1 /H 1 /CS /G /BPC 8 ID x EI", false},
        {"BI /W 1 /H 1 /ColorSpace /DeviceCMYK /BPC 8 ID xxxx EI", false},
        {"BI /W 1 /H 1 /CS [/I /RGB 1 <000000FFFFFF>] /BPC 1 ID x EI", false},
        {"BI /W 1 /H 1 /CS [/Indexed /CS0 1 <0011>] /BPC 1 ID x EI", true},
        {"BI /W 1 /H 1 /CS /CS0 /BPC 8 ID x EI", true},
        {"BI /W 1 /H 1 /IM true ID x EI", true},
        {"q Q", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(inline_image_needs_conversion(c.content), c.needs);
    }
}

TEST(ImageObjectFingerprint, ImagesOnlyAndSensitiveToDataAndDictionary) {
    std::map<ObjectId, pdf::Object> objects;
    pdf::Dictionary image;
    image.set("Subtype", pdf::Object{pdf::Name{"Image"}});
    objects[{1, 0}] = pdf::Object{pdf::Stream::with_content(image, "abc")};
    objects[{2, 0}] = pdf::Object{pdf::Stream::with_content(image, "abd")};
    pdf::Dictionary wider = image;
    wider.set("Width", pdf::Object{2});
    objects[{3, 0}] = pdf::Object{pdf::Stream::with_content(wider, "abc")};
    objects[{4, 0}] = pdf::Object{pdf::Stream::with_content(pdf::Dictionary{}, "abc")};
    objects[{5, 0}] = pdf::Object{image};
    const auto one = image_object_fingerprint(objects, {1, 0});
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one, image_object_fingerprint(objects, {1, 0}));
    EXPECT_NE(one, image_object_fingerprint(objects, {2, 0}));
    EXPECT_NE(one, image_object_fingerprint(objects, {3, 0}));
    EXPECT_FALSE(image_object_fingerprint(objects, {4, 0}).has_value());
    EXPECT_FALSE(image_object_fingerprint(objects, {5, 0}).has_value());
    EXPECT_FALSE(image_object_fingerprint(objects, {6, 0}).has_value());
}

} // namespace
} // namespace quorvane::core::image_edit
