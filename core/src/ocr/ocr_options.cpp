#include "core/src/ocr/ocr_options.hpp"

#include <algorithm>
#include <thread>

namespace quorvane::core::ocr {

std::uint32_t default_ocr_workers(unsigned parallelism) {
    if (parallelism == 0) {
        return 1;
    }
    return std::clamp<std::uint32_t>(parallelism - 1, 1, 8);
}

OcrOptions default_ocr_options() {
    return OcrOptions{
        .languages = {"fra"},
        .page_time_limit = 60,
        .page_segmentation = 0,
        .workers = default_ocr_workers(std::thread::hardware_concurrency()),
        .resolution = 300,
        .correct_orientation = 1,
        .invisible_text = 1,
    };
}

std::vector<std::pair<std::uint64_t, std::string>> ocr_failed_pages(const std::vector<OcrPageResult>& results) {
    std::vector<std::pair<std::uint64_t, std::string>> failed;
    for (const OcrPageResult& result : results) {
        if (const auto* failure = std::get_if<OcrPageFailed>(&result.status)) {
            failed.emplace_back(result.page, failure->message);
        }
    }
    return failed;
}

std::vector<std::uint64_t> ocr_timed_out_pages(const std::vector<OcrPageResult>& results) {
    std::vector<std::uint64_t> pages;
    for (const OcrPageResult& result : results) {
        if (std::holds_alternative<OcrPageTimedOut>(result.status)) {
            pages.push_back(result.page);
        }
    }
    return pages;
}

} // namespace quorvane::core::ocr
