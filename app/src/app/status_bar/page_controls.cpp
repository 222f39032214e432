#include "app/src/app/status_bar/page_controls.hpp"

#include "app/src/app/tabs/tab.hpp"
#include "app/src/i18n/translate.hpp"

namespace quorvane::app::app::status_bar {

PageStep previous_page_step(std::optional<std::uint64_t> current, viewer::ViewLayoutMode view) {
    if (!current) {
        return {};
    }
    const bool spreads = view == viewer::ViewLayoutMode::TwoPages;
    const std::uint64_t step = spreads ? 2 : 1;
    const std::uint64_t start = spreads ? (*current & ~std::uint64_t{1}) : *current;
    if (start < step) {
        return {};
    }
    return {start - step, true};
}

PageStep next_page_step(std::optional<std::uint64_t> current, std::uint64_t page_count, viewer::ViewLayoutMode view) {
    if (!current) {
        return {0, page_count != 0};
    }
    const std::uint64_t target =
        view == viewer::ViewLayoutMode::TwoPages ? (*current | std::uint64_t{1}) + 1 : *current + 1;
    return {target, target < page_count};
}

void show_page(tabs::Tab& tab, std::uint64_t page) {
    tab.current_page = page;
    tab.scroll_request = page;
}

void push_back_page(std::vector<std::uint64_t>& back, std::uint64_t page) {
    if (!back.empty() && back.back() == page) {
        return;
    }
    if (back.size() >= max_back_pages) {
        back.erase(back.begin(), back.begin() + static_cast<std::ptrdiff_t>(back.size() - max_back_pages + 1));
    }
    back.push_back(page);
}

void note_page_left(tabs::Tab& tab, std::uint64_t page) {
    if (tab.current_page && *tab.current_page != page) {
        push_back_page(tab.back_pages, *tab.current_page);
        tab.forward_pages.clear();
    }
}

void go_to_page_from_field(tabs::Tab& tab, std::uint64_t page) {
    note_page_left(tab, page);
    show_page(tab, page);
}

bool labels_differ_from_numbers(std::span<const std::string> labels) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i].empty() && labels[i] != std::to_string(i + 1)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> page_label_hint(std::span<const std::string> labels, std::uint64_t page) {
    if (page >= labels.size()) {
        return std::nullopt;
    }
    const std::string& label = labels[page];
    if (label.empty() || label == std::to_string(page + 1)) {
        return std::nullopt;
    }
    return i18n::tr_args("thumbnail-page-label", {{"label", label}});
}

} // namespace quorvane::app::app::status_bar
