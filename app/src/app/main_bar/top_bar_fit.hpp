// How the top bar fits the width of its row: which parts give up their
// labels, how the mode tabs are drawn, how far the document name is cut and
// how narrow the search field becomes. Plain arithmetic on measured widths
// (points), so that every threshold can be checked without a window.
#pragma once

#include <array>
#include <functional>

namespace quorvane::app::app::main_bar {

struct TopBarMeasures {
    float row_width = 0.0f;    // the row's available width
    float screen_width = 0.0f; // the window's whole width
    // The widest of the four save-state texts at 12 pt.
    float widest_status_text = 0.0f;
    // The document name in semibold 13 pt; 0 without a document record.
    float name_width = 0.0f;
    // "toolbar-search" and "toolbar-all-tools" in medium 13 pt.
    float search_label_width = 0.0f;
    float all_tools_label_width = 0.0f;
    // The six mode labels in medium 13 pt.
    std::array<float, 6> mode_label_widths{};
    bool search_open = false;
    // The width of the name laid out on one row cut with "…" at the given
    // maximum width.
    std::function<float(float)> shortened_name_width{};
};

struct TopBarFit {
    bool all_tools_label = false;
    bool status_text = false;
    bool tab_icons = false;
    bool tight_tabs = false;
    float name_width = 0.0f;   // 0 hides the name
    float search_width = 0.0f; // the open field's width, or the search button's
    float overflow = 0.0f;     // > 0: the mode tabs are icons only
};

// The width under which a shortened name is hidden instead.
inline constexpr float shortest_document_name = 48.0f;
// The open search field never becomes narrower.
inline constexpr float narrowest_search_field = 96.0f;

[[nodiscard]] TopBarFit fit_top_bar(const TopBarMeasures& m);

// The search field width and the name cap chosen by the row's width.
struct SearchAndNameCaps {
    float search = 0.0f;
    float name = 0.0f;
};
[[nodiscard]] SearchAndNameCaps search_and_name_caps(float row_width);

} // namespace quorvane::app::app::main_bar
