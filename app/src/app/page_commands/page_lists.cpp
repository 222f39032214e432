#include "app/src/app/page_commands/page_lists.hpp"

#include "app/src/app/drop.hpp"
#include "app/src/i18n/translate.hpp"

#include <algorithm>

namespace quorvane::app::app {

namespace {

// The first `count` items joined by ", ".
std::string joined(const std::vector<std::string>& items, std::size_t count) {
    return join_with_commas({items.begin(), items.begin() + static_cast<std::ptrdiff_t>(std::min(count, items.size()))});
}

} // namespace

std::vector<std::optional<std::uint64_t>>
invert_page_mapping(std::uint64_t count, const std::vector<std::optional<std::uint64_t>>& order) {
    std::vector<std::optional<std::uint64_t>> positions(count);
    for (std::uint64_t i = 0; i < order.size(); ++i) {
        if (order[i] && *order[i] < count) {
            positions[*order[i]] = i;
        }
    }
    return positions;
}

bool selection_covers_all_pages(std::uint64_t count, const std::vector<std::uint64_t>& pages) {
    std::vector<bool> listed(count, false);
    std::uint64_t seen = 0;
    for (const std::uint64_t page : pages) {
        if (page < count && !listed[page]) {
            listed[page] = true;
            ++seen;
        }
    }
    return seen == count;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> page_number_ranges(const std::vector<std::uint64_t>& pages) {
    std::vector<std::uint64_t> sorted = pages;
    std::ranges::sort(sorted);
    const auto [first, last] = std::ranges::unique(sorted);
    sorted.erase(first, last);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> runs;
    for (const std::uint64_t page : sorted) {
        const std::uint64_t number = page + 1;
        if (!runs.empty() && runs.back().second + 1 == number) {
            runs.back().second = number;
        } else {
            runs.emplace_back(number, number);
        }
    }
    return runs;
}

std::string format_page_number_list(const std::vector<std::uint64_t>& pages) {
    std::vector<std::string> items;
    for (const auto& [first, last] : page_number_ranges(pages)) {
        if (last - first >= 2) {
            items.push_back(i18n::tr_args(
                "scan-banner-range", {{"first", static_cast<double>(first)}, {"last", static_cast<double>(last)}}));
            continue;
        }
        for (std::uint64_t number = first; number <= last; ++number) {
            items.push_back(std::to_string(number));
        }
    }
    if (items.empty()) {
        return {};
    }
    if (items.size() == 1) {
        return items.front();
    }
    if (items.size() > 4) {
        return joined(items, 4) + "…";
    }
    return i18n::tr_args(
        "scan-banner-list", {{"list", joined(items, items.size() - 1)}, {"last", items.back()}});
}

std::optional<std::string> list_skipped_file_names(const std::vector<std::string>& names) {
    if (names.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < names.size() && i < 3; ++i) {
        shown.push_back(i18n::tr_args("drop-skipped-name", {{"name", names[i]}}));
    }
    if (names.size() > 3) {
        shown.emplace_back("…");
    }
    return i18n::tr_args("merge-scripts-unfollowed", {{"names", join_with_commas(shown)}});
}

} // namespace quorvane::app::app
