// The umbrella header is self-contained and enough to write a screen.
#include "app/src/ui/testing/harness.hpp"
#include "app/src/ui/ui.hpp"

#include <gtest/gtest.h>

namespace {

namespace ui = quorvane::app::ui;

// The outline panel of the style guide's example, written against ui.hpp.
struct OutlineState {
    std::string filter{};
    std::optional<std::uint64_t> selected{};
};

std::vector<int> show_outline(
    ui::Ui& ui,
    OutlineState& state,
    const std::vector<std::pair<std::uint64_t, std::string>>& rows) {
    std::vector<int> pages;
    ui.text_edit(state.filter, {.id = ui::Id::of("outline-filter"), .hint = "Filtrer"});
    for (const auto& [key, title] : rows) {
        if (!state.filter.empty() && !title.contains(state.filter)) {
            continue;
        }
        const ui::Response r = ui.selectable(state.selected == key, title);
        if (r.clicked()) {
            state.selected = key;
            pages.push_back(static_cast<int>(key));
        }
    }
    return pages;
}

TEST(Umbrella, AScreenWrittenAgainstIt) {
    ui::testing::Harness h;
    OutlineState state;
    const std::vector<std::pair<std::uint64_t, std::string>> rows = {
        {1, "Introduction"}, {5, "Méthode"}, {9, "Résultats"}};
    std::vector<int> pages;
    ui::Rect second;
    const auto frame = [&](ui::Ui& ui) {
        pages = show_outline(ui, state, rows);
        const auto& widgets = ui.ctx().widget_rects();
        if (widgets.size() >= 3) {
            second = widgets.all()[widgets.size() - 2].rect;
        }
    };
    h.run_ui_until_settled(frame);
    h.click(second.center());
    h.run_ui(frame);
    EXPECT_EQ(pages, (std::vector<int>{5}));
    EXPECT_EQ(state.selected, 5u);
}

} // namespace
