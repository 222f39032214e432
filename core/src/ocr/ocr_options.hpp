// The request record of text recognition as the front ends start it, and the
// per-page outcome lists the completion notice names its pages from.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quorvane::core::ocr {

// The recognition request. The recognition engine gives the numeric fields
// their meaning; the front ends only start from the defaults below.
struct OcrOptions {
    std::vector<std::string> languages{};
    std::uint64_t page_time_limit = 0;
    std::uint32_t page_segmentation = 0;
    std::uint32_t workers = 1;
    std::uint32_t resolution = 0;
    std::uint8_t correct_orientation = 0;
    std::uint8_t invisible_text = 0;
};

// languages ["fra"], 60, 0, one worker less than the machine's parallelism
// (1 to 8; 1 when unknown), 300, both flags set.
[[nodiscard]] OcrOptions default_ocr_options();
// The worker count for a machine with `parallelism` threads (0: unknown).
[[nodiscard]] std::uint32_t default_ocr_workers(unsigned parallelism);

struct OcrPageFailed {
    std::string message{};
};
struct OcrPageDone {};
struct OcrPageSkipped {};
struct OcrPageTimedOut {};

struct OcrPageResult {
    std::uint64_t page = 0; // from 0
    std::variant<OcrPageFailed, OcrPageDone, OcrPageSkipped, OcrPageTimedOut> status{};
};

// (page, message) of every failed page, in result order.
[[nodiscard]] std::vector<std::pair<std::uint64_t, std::string>>
ocr_failed_pages(const std::vector<OcrPageResult>& results);
// The pages whose recognition ran out of time, in result order.
[[nodiscard]] std::vector<std::uint64_t> ocr_timed_out_pages(const std::vector<OcrPageResult>& results);

} // namespace quorvane::core::ocr
