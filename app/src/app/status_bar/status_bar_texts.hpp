// The status bar's texts kept between frames, so that the page texts are
// translated again only when the numbers they show change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace quorvane::app::app::status_bar {

struct StatusBarTexts {
    std::optional<std::pair<std::uint64_t, std::uint64_t>> page_key{}; // (page number, page count)
    std::string page_text{};
    std::optional<std::uint64_t> count_key{};
    std::string count_text{};
};

} // namespace quorvane::app::app::status_bar
