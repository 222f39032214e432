#include "core/src/text_edit/writer/link_follow.hpp"

#include "core/tests/text_edit/fonts/font_test_pdf.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::writer {
namespace {

using fonts::testing::TestObject;

// Object 3 is a page with the given /Annots; object 4 the annotation with
// the given /Rect; object 5 the number 7, object 6 an array [4 0 R].
pdf::Document annotated_page(
    const std::string& annots, const std::string& rect, const std::string& subtype = "Link") {
    return fonts::testing::parse_test_pdf(fonts::testing::build_pdf({
        TestObject{"<< /Type /Catalog /Pages 2 0 R >>"},
        TestObject{"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        TestObject{
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots " + annots + " >>"},
        TestObject{"<< /Type /Annot /Subtype /" + subtype + " /Rect " + rect + " >>"},
        TestObject{"7"},
        TestObject{"[4 0 R]"},
    }));
}

TEST(ReadAnnotationRect, TakesExactlyFourNumbersNormalised) {
    struct Case {
        const char* rect;
        std::optional<std::array<float, 4>> expected;
    };
    const Case cases[] = {
        {"[10 20 30 40]", std::array<float, 4>{10, 20, 30, 40}},
        {"[30 40 10 20]", std::array<float, 4>{10, 20, 30, 40}},
        {"[10 /Skipped 20 30.5 40]", std::array<float, 4>{10, 20, 30.5F, 40}},
        {"[5 0 R 20 30 40]", std::array<float, 4>{7, 20, 30, 40}},
        {"[10 20 30]", std::nullopt},
        {"[10 20 30 40 50]", std::nullopt},
        {"(not an array)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect);
        const pdf::Document document = annotated_page("[4 0 R]", c.rect);
        EXPECT_EQ(read_annotation_rect(document, pdf::ObjectId{4, 0}), c.expected);
    }
}

TEST(LinkAnnotationPlacements, KeepsReadableLinksInTheBlockFrame) {
    struct Case {
        const char* name;
        std::string annots;
        std::string subtype;
        std::size_t links;
    };
    const std::vector<Case> cases = {
        {"direct array", "[1 4 0 R]", "Link", 1},
        {"array object", "6 0 R", "Link", 1},
        {"not a link", "[4 0 R]", "Widget", 0},
    };
    // A frame turned a quarter: u along page y, v along page -x.
    const BlockFrameAxes frame{{100, 100}, {0, 1}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pdf::Document document = annotated_page(c.annots, "[90 110 95 130]", c.subtype);
        const auto entries = page_annotation_entries(document, pdf::ObjectId{3, 0});
        ASSERT_TRUE(entries.has_value());
        const auto links = link_annotation_placements(document, *entries, frame);
        ASSERT_EQ(links.size(), c.links);
        if (!links.empty()) {
            EXPECT_EQ(links[0].id, (pdf::ObjectId{4, 0}));
            EXPECT_EQ(links[0].position, entries->size() - 1);
            // Page x 90..95 is frame y 5..10; page y 110..130 is frame x 10..30.
            EXPECT_EQ(links[0].box, (std::array<float, 4>{10, 5, 30, 10}));
            EXPECT_FALSE(links[0].has_quad_points);
        }
    }
    const pdf::Document without = fonts::testing::parse_test_pdf(fonts::testing::build_pdf({
        TestObject{"<< /Type /Catalog /Pages 2 0 R >>"},
        TestObject{"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        TestObject{"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>"},
    }));
    EXPECT_FALSE(page_annotation_entries(without, pdf::ObjectId{3, 0}).has_value());
}

} // namespace
} // namespace quorvane::core::text_edit::writer
