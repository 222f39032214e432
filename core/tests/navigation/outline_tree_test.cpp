#include "core/src/navigation/outline_tree.hpp"

#include "core/src/pdf/layer.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::core::navigation {
namespace {

// Three pages (objects 3, 4, 5) and the outline entries given.
pdf::Document document_with_outline(std::string_view catalog_extra, std::vector<std::pair<int, std::string>> objects) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R " + std::string(catalog_extra) + " >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    for (int page = 3; page <= 5; ++page) {
        b.add(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    }
    for (auto& [number, body] : objects) {
        b.add(number, std::move(body));
    }
    const auto bytes = quorvane::testing::to_bytes(b.build("<< /Root 1 0 R >>"));
    return pdf::layer_parse(bytes, std::nullopt).value().document;
}

TEST(OutlineTree, EntriesKeepTheirOrderNestingAndPages) {
    const pdf::Document document = document_with_outline(
        "/Outlines 10 0 R /Names << /Dests << /Kids [20 0 R] >> >> /Dests << /old [5 0 R /Fit] >>",
        {
            {10, "<< /First 11 0 R >>"},
            {11, "<< /Title (One) /Next 12 0 R /Dest [3 0 R /Fit] >>"},
            {12, "<< /Title (Two) /First 13 0 R /Next 14 0 R /A << /S /GoTo /D (chapter) >> >>"},
            {13, "<< /Title (Two.a) /Dest /old >>"},
            {14, "<< /Title <FEFF00C900740065> /A << /S /URI /URI (https://example.org) >> >>"},
            {20, "<< /Names [(appendix) [3 0 R /Fit] (chapter) << /D [4 0 R /XYZ 0 0 0] >>] >>"},
        });
    const std::vector<OutlineNode> expected{
        {"One", 0, {}},
        {"Two", 1, {{"Two.a", 2, {}}}},
        {"\xC3\x89t\x65", std::nullopt, {}},
    };
    EXPECT_EQ(read_outline_nodes(document), expected);
}

TEST(OutlineTree, CyclesAndMissingPartsEndTheList) {
    const pdf::Document document = document_with_outline(
        "/Outlines 10 0 R",
        {
            {10, "<< /First 11 0 R >>"},
            // The second entry leads back to the first, and to a page that is
            // not in the document.
            {11, "<< /Title (A) /Next 12 0 R /First 11 0 R >>"},
            {12, "<< /Title (B) /Next 11 0 R /Dest [99 0 R /Fit] >>"},
        });
    const std::vector<OutlineNode> expected{{"A", std::nullopt, {}}, {"B", std::nullopt, {}}};
    EXPECT_EQ(read_outline_nodes(document), expected);
    EXPECT_TRUE(read_outline_nodes(document_with_outline("", {})).empty());
}

} // namespace
} // namespace quorvane::core::navigation
