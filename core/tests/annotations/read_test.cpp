#include "core/src/annotations/read.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::annotations {
namespace {

pdf::Dictionary annotation(std::string_view subtype) {
    pdf::Dictionary d;
    d.set("Subtype", pdf::Name{std::string(subtype)});
    return d;
}

TEST(PageAnnotationRefs, PositionsAndDictionaries) {
    pdf::Document doc;
    pdf::Dictionary page;
    page.set("Annots", pdf::ObjectId{4, 0}); // the array through a reference
    doc.set_object({3, 0}, page);
    doc.set_object(
        {4, 0},
        pdf::Array{
            {pdf::Object{pdf::ObjectId{5, 0}},
             pdf::Object{},
             pdf::Object{annotation("Text")},
             pdf::Object{pdf::ObjectId{99, 0}}}});
    doc.set_object({5, 0}, annotation("Link"));
    const std::vector<PageAnnotationRef> refs = page_annotation_refs(doc, {3, 0});
    ASSERT_EQ(refs.size(), 4U);
    for (std::size_t i = 0; i < refs.size(); ++i) {
        EXPECT_EQ(refs[i].position, i);
    }
    ASSERT_NE(refs[0].dictionary, nullptr);
    EXPECT_EQ(*refs[0].dictionary->get("Subtype")->as_name(), "Link");
    EXPECT_EQ(refs[1].dictionary, nullptr);
    ASSERT_NE(refs[2].dictionary, nullptr);
    EXPECT_EQ(*refs[2].dictionary->get("Subtype")->as_name(), "Text");
    EXPECT_EQ(refs[3].dictionary, nullptr);
}

TEST(PageAnnotationRefs, NothingReadable) {
    pdf::Document doc;
    pdf::Dictionary no_annots;
    doc.set_object({3, 0}, no_annots);
    pdf::Dictionary not_array;
    not_array.set("Annots", pdf::Object{5});
    doc.set_object({4, 0}, not_array);
    EXPECT_TRUE(page_annotation_refs(doc, {3, 0}).empty());
    EXPECT_TRUE(page_annotation_refs(doc, {4, 0}).empty());
    EXPECT_TRUE(page_annotation_refs(doc, {9, 0}).empty());
}

TEST(PageAnnotationRefs, AtMostOneHundredThousand) {
    pdf::Document doc;
    pdf::Array annots;
    annots.items.assign(100'001, pdf::Object{annotation("Square")});
    pdf::Dictionary page;
    page.set("Annots", std::move(annots));
    doc.set_object({3, 0}, page);
    const auto refs = page_annotation_refs(doc, {3, 0});
    EXPECT_EQ(refs.size(), 100'000U);
    EXPECT_EQ(refs.back().position, 99'999U);
}

} // namespace
} // namespace quorvane::core::annotations
