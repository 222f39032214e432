#include "app/src/jobs/scan_check_job.hpp"

#include "app/tests/support/page_documents.hpp"
#include "core/src/document/open_document.hpp"
#include "core/tests/support/scan_pages_pdf.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace quorvane::app::jobs {
namespace {

using quorvane::testing::scan_pages_pdf;
using quorvane::testing::scanned_page;
using quorvane::testing::ScanPage;
using quorvane::testing::text_only_page;

std::shared_ptr<core::document::OpenDocument> open_pages(const std::vector<ScanPage>& pages) {
    return std::shared_ptr<core::document::OpenDocument>(quorvane::testing::open_test_pdf(scan_pages_pdf(pages)));
}

TEST(FindScannedPages, ListsTheScansAmongTextPages) {
    const auto document = open_pages({text_only_page(), scanned_page(), text_only_page(), scanned_page()});
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(find_scanned_pages(document), (ScannedPages{1, 3}));
}

TEST(FindScannedPages, NoPagesAndNoDocumentGiveNothing) {
    EXPECT_TRUE(find_scanned_pages(nullptr).empty());
    const auto document = open_pages({text_only_page(), text_only_page()});
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(find_scanned_pages(document).empty());
}

TEST(FindScannedPages, PagesPastTheFirstFiveHundredAreNotExamined) {
    std::vector<ScanPage> pages(600, text_only_page("x"));
    pages[499] = scanned_page();
    pages[550] = scanned_page();
    const auto document = open_pages(pages);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(find_scanned_pages(document), (ScannedPages{499}));
}

TEST(FindScannedPages, AnUnchangedDocumentIsJudgedByItsFirstThreePages) {
    const std::vector<ScanPage> pages{text_only_page(), text_only_page(), text_only_page(), scanned_page()};
    const auto document = open_pages(pages);
    ASSERT_NE(document, nullptr);
    // Without a recorded counter every page is examined.
    EXPECT_EQ(find_scanned_pages(document), (ScannedPages{3}));
    document->quick_scan_counter = document->edit_counter;
    EXPECT_TRUE(find_scanned_pages(document).empty());
    // A scan among the first three: the rest is examined too.
    const auto second = open_pages({text_only_page(), scanned_page(), text_only_page(), scanned_page()});
    ASSERT_NE(second, nullptr);
    second->quick_scan_counter = second->edit_counter;
    EXPECT_EQ(find_scanned_pages(second), (ScannedPages{1, 3}));
    // Once changed, the document is examined page by page again.
    document->edit_counter += 1;
    EXPECT_EQ(find_scanned_pages(document), (ScannedPages{3}));
}

TEST(ScanCheckThread, AnswersOnItsChannelAndRaisesItsFlagAfterwards) {
    const auto document = open_pages({scanned_page(), text_only_page()});
    ASSERT_NE(document, nullptr);
    ScanCheckJob job = spawn_scan_check_thread(document, 0, JobRepaintHandle{});
    const auto answer = job.receiver.recv();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, (ScannedPages{0}));
    job.thread.thread.join();
    EXPECT_TRUE(job.stop->load());
    EXPECT_TRUE(job.thread.done->load());
    // The thread let the document go.
    EXPECT_EQ(document.use_count(), 1);
}

TEST(ScanCheckThread, ARefusedThreadPostsTheEmptyListWithoutExaminingAnyPage) {
    const auto document = open_pages({scanned_page(), scanned_page()});
    ASSERT_NE(document, nullptr);
    int attempts = 0;
    const ThreadStarter refuse = [&](std::string name, std::function<void()>)
        -> std::expected<std::jthread, std::string> {
        ++attempts;
        EXPECT_EQ(name, "scan-check");
        return std::unexpected(std::string("Resource temporarily unavailable"));
    };
    ScanCheckJob job = spawn_scan_check_thread(document, 0, JobRepaintHandle{}, refuse);
    EXPECT_EQ(attempts, 1);
    // Posted at once, before this call returned: the document has scans, so
    // an empty answer shows that the work did not run.
    const auto answer = job.receiver.try_recv();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->empty());
    EXPECT_TRUE(job.stop->load());
    EXPECT_TRUE(job.thread.done->load());
    EXPECT_FALSE(job.thread.thread.joinable());
    EXPECT_EQ(document.use_count(), 1);
}

} // namespace
} // namespace quorvane::app::jobs
