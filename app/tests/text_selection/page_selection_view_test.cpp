// The page widget under the toolkit: a drag on a drawn page selects text,
// a double click a word, and the selection is painted over the page.
#include "app/src/text_selection/page_selection_view.hpp"

#include "app/src/ui/testing/harness.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/text_pages_pdf.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::text_selection {
namespace {

using quorvane::testing::TextPage;

struct PageWindow {
    ui::testing::Harness harness{{700.0f, 820.0f}};
    page_data::DocumentHandle document = std::make_shared<const core::document::OpenDocument>(
        quorvane::testing::handle_over(quorvane::testing::text_pages_pdf({TextPage{{"drag across words", "next"}}})));
    TextSelectionState state;
    const core::text::PageText* text = nullptr;
    ui::Rect page_rect{};

    PageWindow() {
        text = page_data::page_data_lookup(state.page_data, *document, 0);
        (void)harness.run_ui_until_settled([&](ui::Ui& ui) { frame(ui); });
    }
    // What the document area does around the page overlays each frame.
    void frame(ui::Ui& ui) {
        state.drawn_pages.clear();
        state.pressed_on_page = false;
        page_rect = ui::Rect::from_min_size(ui.max_rect().min, {612, 792});
        ui::Painter painter = ui.painter();
        (void)show_page_text_selection(state, painter, 0, page_rect, nullptr, 612, 792, true);
        update_drag_selection(state, ui.ctx());
    }
    void run() {
        (void)harness.run_ui([&](ui::Ui& ui) { frame(ui); });
    }
    // A point at `fraction` of the character's width, halfway down.
    ui::Vec2 on_char(std::uint64_t index, float fraction = 0.5f) const {
        const core::text::TextBox& b = text->chars.at(index).box;
        return {page_rect.min.x + b.left + (b.right - b.left) * fraction, page_rect.min.y + (b.top + b.bottom) / 2};
    }
};

std::uint64_t index_in(const core::text::PageText& text, std::u32string_view needle) {
    return quorvane::testing::first_char_index(text, needle);
}

TEST(PageSelectionView, DragSelectsTheCharactersBetweenPressAndPointer) {
    PageWindow w;
    ASSERT_NE(w.text, nullptr);
    const std::uint64_t from = index_in(*w.text, U"across");
    const std::uint64_t to = index_in(*w.text, U"words");
    // From the left part of "a" to the right part of "w": both are selected.
    w.harness.pointer_press(w.on_char(from, 0.2f));
    w.run();
    EXPECT_TRUE(w.state.pressed_on_page);
    for (int step = 1; step <= 4; ++step) {
        const ui::Vec2 a = w.on_char(from, 0.2f);
        const ui::Vec2 b = w.on_char(to, 0.8f);
        w.harness.pointer_move(a + (b - a) * (static_cast<float>(step) / 4.0f));
        w.run();
    }
    EXPECT_TRUE(w.state.drag_selecting);
    w.harness.pointer_release(w.on_char(to, 0.8f));
    w.run();
    EXPECT_FALSE(w.state.drag_selecting);
    ASSERT_TRUE(w.state.selection.has_value());
    EXPECT_EQ(collect_selected_text(w.state, 100), std::optional<std::string>("across w"));
    ASSERT_TRUE(w.state.selection_bounds.has_value()) << "the selection was painted";
}

TEST(PageSelectionView, DoubleClickSelectsAWord) {
    PageWindow w;
    const ui::Vec2 p = w.on_char(index_in(*w.text, U"words") + 1);
    w.harness.click(p);
    w.run();
    w.harness.click(p);
    w.run();
    EXPECT_EQ(collect_selected_text(w.state, 100), std::optional<std::string>("words"));
    EXPECT_FALSE(w.state.drag_selecting);
}

} // namespace
} // namespace quorvane::app::text_selection
