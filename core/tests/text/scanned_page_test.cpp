#include "core/src/text/scanned_page.hpp"

#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/scan_pages_pdf.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::text {
namespace {

using quorvane::testing::ScanPage;

TEST(ScannedPage, AnImageOfHalfThePageWithoutTextIsAScan) {
    struct Case {
        const char* name;
        ScanPage page;
        bool scanned;
    };
    const Case cases[] = {
        {"full-page image, no text", quorvane::testing::scanned_page(), true},
        {"text only", quorvane::testing::text_only_page(), false},
        {"full-page image under visible text", {1, 1, "Caption", false}, false},
        {"full-page image under invisible recognised text", {1, 1, "Recognised words", true}, false},
        {"image of exactly half the page", {0.5f, 1, "", false}, true},
        {"image of 49 % of the page", {0.49f, 1, "", false}, false},
        {"image with only blanks as text", {1, 1, "    ", false}, true},
        {"empty page", {}, false},
    };
    std::vector<ScanPage> pages;
    for (const Case& c : cases) {
        pages.push_back(c.page);
    }
    document::OpenDocument document = quorvane::testing::handle_over(quorvane::testing::scan_pages_pdf(pages));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto scanned = page_looks_scanned(document, i);
        ASSERT_TRUE(scanned.has_value()) << error::to_string(scanned.error());
        EXPECT_EQ(*scanned, cases[i].scanned);
    }
}

TEST(ScannedPage, APageThatDoesNotExistIsAnError) {
    document::OpenDocument document =
        quorvane::testing::handle_over(quorvane::testing::scan_pages_pdf({quorvane::testing::scanned_page()}));
    EXPECT_FALSE(page_looks_scanned(document, 1).has_value());
    EXPECT_FALSE(page_looks_scanned(document, ~std::uint64_t{0}).has_value());
}

TEST(ScannedPage, OnlyAnUnchangedDocumentWithARecordedCounterMayStopEarly) {
    document::OpenDocument document =
        quorvane::testing::handle_over(quorvane::testing::scan_pages_pdf({quorvane::testing::scanned_page()}));
    EXPECT_FALSE(scan_check_may_stop_early(document));
    document.quick_scan_counter = document.edit_counter;
    EXPECT_TRUE(scan_check_may_stop_early(document));
    document.edit_counter += 1;
    EXPECT_FALSE(scan_check_may_stop_early(document));
}

} // namespace
} // namespace quorvane::core::text
