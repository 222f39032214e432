#include "app/src/document_actions/changed_pages.hpp"

#include <algorithm>

namespace quorvane::app::document_actions {

namespace {

// The listed pages below `count`, sorted, each once.
std::vector<std::uint64_t> listed_pages(const std::vector<std::uint64_t>& pages, std::uint64_t count) {
    std::vector<std::uint64_t> listed;
    std::copy_if(pages.begin(), pages.end(), std::back_inserter(listed), [&](std::uint64_t p) { return p < count; });
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    return listed;
}

bool is_listed(const std::vector<std::uint64_t>& sorted, std::uint64_t page) {
    return std::binary_search(sorted.begin(), sorted.end(), page);
}

PageMap identity_map(std::uint64_t count) {
    PageMap map(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        map[i] = i;
    }
    return map;
}

PageMap moved_map(const Moved& moved, std::uint64_t count) {
    // The block in list order, each page once, then the others in order.
    std::vector<std::uint64_t> block;
    for (const std::uint64_t page : moved.pages) {
        if (page < count && std::find(block.begin(), block.end(), page) == block.end()) {
            block.push_back(page);
        }
    }
    std::vector<std::uint64_t> rest;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (std::find(block.begin(), block.end(), i) == block.end()) {
            rest.push_back(i);
        }
    }
    const auto at = static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(moved.target, rest.size()));
    std::vector<std::uint64_t> order(rest.begin(), rest.begin() + at);
    order.insert(order.end(), block.begin(), block.end());
    order.insert(order.end(), rest.begin() + at, rest.end());
    PageMap map(count);
    for (std::uint64_t place = 0; place < order.size(); ++place) {
        map[order[place]] = place;
    }
    return map;
}

PageMap duplicated_map(const Duplicated& duplicated, std::uint64_t count) {
    const std::vector<std::uint64_t> listed = listed_pages(duplicated.pages, count);
    PageMap map(count);
    std::uint64_t copies_before = 0; // pages of the runs that ended before i
    std::uint64_t run = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (is_listed(listed, i)) {
            ++run;
        } else {
            copies_before += run;
            run = 0;
        }
        map[i] = i + copies_before;
    }
    return map;
}

} // namespace

std::optional<PageMap> expand_page_selection(const ChangedPages& changed, std::uint64_t page_count) {
    const std::uint64_t count = page_count;
    if (std::holds_alternative<WholeDocument>(changed)) {
        return std::nullopt;
    }
    if (const auto* in_place = std::get_if<ChangedInPlace>(&changed)) {
        PageMap map = identity_map(count);
        for (const std::uint64_t page : listed_pages(in_place->pages, count)) {
            map[page].reset();
        }
        return map;
    }
    if (const auto* deleted = std::get_if<Deleted>(&changed)) {
        const std::vector<std::uint64_t> listed = listed_pages(deleted->pages, count);
        PageMap map(count);
        std::uint64_t kept = 0;
        for (std::uint64_t i = 0; i < count; ++i) {
            if (!is_listed(listed, i)) {
                map[i] = kept++;
            }
        }
        return map;
    }
    if (const auto* moved = std::get_if<Moved>(&changed)) {
        return moved_map(*moved, count);
    }
    if (const auto* inserted = std::get_if<Inserted>(&changed)) {
        PageMap map(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            map[i] = i < inserted->position ? i : i + inserted->count;
        }
        return map;
    }
    if (const auto* duplicated = std::get_if<Duplicated>(&changed)) {
        return duplicated_map(*duplicated, count);
    }
    if (const auto* given = std::get_if<GivenPageMap>(&changed)) {
        PageMap map = given->map;
        map.resize(count);
        return map;
    }
    return identity_map(count);
}

} // namespace quorvane::app::document_actions
