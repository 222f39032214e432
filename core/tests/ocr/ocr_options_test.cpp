#include "core/src/ocr/ocr_options.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace quorvane::core::ocr {
namespace {

TEST(DefaultOcrOptions, StartValues) {
    const OcrOptions options = default_ocr_options();
    EXPECT_EQ(options.languages, (std::vector<std::string>{"fra"}));
    EXPECT_EQ(options.page_time_limit, 60U);
    EXPECT_EQ(options.page_segmentation, 0U);
    EXPECT_EQ(options.workers, default_ocr_workers(std::thread::hardware_concurrency()));
    EXPECT_EQ(options.resolution, 300U);
    EXPECT_EQ(options.correct_orientation, 1);
    EXPECT_EQ(options.invisible_text, 1);
}

TEST(DefaultOcrOptions, WorkersLeaveOneThreadFree) {
    EXPECT_EQ(default_ocr_workers(0), 1U);
    EXPECT_EQ(default_ocr_workers(1), 1U);
    EXPECT_EQ(default_ocr_workers(4), 3U);
    EXPECT_EQ(default_ocr_workers(16), 8U);
}

TEST(OcrPageLists, FailuresAndTimeOutsInResultOrder) {
    const std::vector<OcrPageResult> results{
        {3, OcrPageFailed{"illisible"}},
        {0, OcrPageDone{}},
        {5, OcrPageTimedOut{}},
        {1, OcrPageFailed{""}},
        {2, OcrPageSkipped{}},
        {4, OcrPageTimedOut{}},
    };
    EXPECT_EQ(
        ocr_failed_pages(results),
        (std::vector<std::pair<std::uint64_t, std::string>>{{3, "illisible"}, {1, ""}}));
    EXPECT_EQ(ocr_timed_out_pages(results), (std::vector<std::uint64_t>{5, 4}));
    EXPECT_TRUE(ocr_failed_pages({{0, OcrPageDone{}}}).empty());
}

} // namespace
} // namespace quorvane::core::ocr
