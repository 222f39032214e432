#include "app/src/app/main_bar/top_bar_fit.hpp"

#include <algorithm>

namespace quorvane::app::app::main_bar {

namespace {

// Widths of the controls around the variable parts: the left block holds
// the save pill's dot, the save button and two separators; the right block
// the undo, redo and more buttons with their spaces.
constexpr float left_block_with_name = 138.0f;
constexpr float left_block_without_name = 126.0f;
constexpr float right_block = 120.0f;
constexpr float search_buttons_width = 96.0f;
constexpr float labelled_button_extra = 42.0f;
constexpr float icon_button_width = 32.0f;
constexpr float fit_wide_screen = 1280.0f;

float tabs_width(const std::array<float, 6>& labels, float per_tab) {
    float sum = 4.0f;
    for (const float w : labels) {
        sum += w + per_tab;
    }
    return sum;
}

} // namespace

SearchAndNameCaps search_and_name_caps(float row_width) {
    if (row_width >= 1280.0f) {
        return {200.0f, 220.0f};
    }
    if (row_width >= 1000.0f) {
        return {160.0f, 140.0f};
    }
    if (row_width >= 760.0f) {
        return {150.0f, 120.0f};
    }
    return {140.0f, 0.0f};
}

TopBarFit fit_top_bar(const TopBarMeasures& m) {
    TopBarFit fit;
    const float status = std::max(0.0f, m.widest_status_text);
    const SearchAndNameCaps caps = search_and_name_caps(m.row_width);
    float search = caps.search;
    if (!m.search_open) {
        search = m.screen_width >= fit_wide_screen ? m.search_label_width + labelled_button_extra : icon_button_width;
    }
    const float extra = m.search_open ? search_buttons_width : 0.0f;
    const float name = std::min(m.name_width, caps.name);
    const float left = name > 0.0f ? name + left_block_with_name : left_block_without_name;
    const float right = search + extra + right_block;
    const float middle = m.row_width - left - right - 8.0f;
    const float middle_labelled = middle - (m.all_tools_label_width + 10.0f);
    const float full_tabs = tabs_width(m.mode_label_widths, 22.0f + 24.0f);

    fit.all_tools_label = middle_labelled >= full_tabs;
    float budget = fit.all_tools_label ? middle_labelled : middle;
    fit.status_text = budget - (status + 4.0f) >= full_tabs;
    if (fit.status_text) {
        budget -= status + 4.0f;
    }
    fit.tab_icons = budget >= full_tabs;
    fit.overflow = tabs_width(m.mode_label_widths, 24.0f) - budget;
    if (fit.overflow > 0.0f) {
        fit.overflow = tabs_width(m.mode_label_widths, 16.0f) - budget;
        fit.tight_tabs = true;
    }

    bool name_decided = false;
    if (fit.overflow > 0.0f && name > 0.0f) {
        name_decided = true;
        const float cut = name - fit.overflow;
        const float shortened = m.shortened_name_width ? m.shortened_name_width(std::max(0.0f, cut)) : 0.0f;
        if (cut >= shortest_document_name && shortened >= shortest_document_name) {
            fit.name_width = cut;
            fit.overflow = 0.0f;
        } else {
            fit.name_width = 0.0f;
            fit.overflow -= name + 12.0f;
        }
    }
    if (fit.overflow > 0.0f && m.search_open) {
        const float narrowed = std::max(narrowest_search_field, search - fit.overflow);
        fit.overflow -= search - narrowed;
        search = narrowed;
    }
    if (!name_decided) {
        fit.name_width = name > 0.0f ? caps.name : 0.0f;
    }
    fit.search_width = search;
    return fit;
}

} // namespace quorvane::app::app::main_bar
