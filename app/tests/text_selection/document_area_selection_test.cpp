// The selection as the window's document area runs it: page text arrives
// from the tab's page-data thread, a drag selects, and a press beside the
// pages clears the selection. (The selection's keys belong to the window.)
#include "app/src/app/tabs/tab.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/document_area/document_area.hpp"

#include "app/src/ui/testing/harness.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/text_pages_pdf.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quorvane::app::text_selection {
namespace {

using quorvane::testing::TextPage;

struct DocumentWindow {
    ui::testing::Harness harness{{900.0f, 700.0f}};
    std::unique_ptr<app::tabs::Tab> tab = app::tabs::assemble_tab({}, {});
    jobs::JobRepaintHandle repaint{};

    DocumentWindow() {
        app::tabs::install_document_in_tab(
            *tab, quorvane::testing::handle_over(quorvane::testing::text_pages_pdf(
                      {TextPage{{"first page words"}}, TextPage{{"second page words"}}})));
        tab->zoom_mode = app::tabs::ZoomMode::Scale;
        tab->zoom = 1.0f;
        (void)harness.run_ui_until_settled([&](ui::Ui& ui) { frame(ui); });
    }
    void frame(ui::Ui& ui) { document_area::show_document_area(*tab, ui, repaint); }
    void run() { (void)harness.run_ui([&](ui::Ui& ui) { frame(ui); }); }
    // Frames until `done` holds (the page-data thread and the copy job run
    // on their own); false after about ten seconds.
    template <class F>
    bool run_until(F done) {
        for (int i = 0; i < 2000; ++i) {
            run();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::optional<ui::Rect> page_rect(std::uint64_t page) const {
        for (const DrawnPage& drawn : tab->text_selection.drawn_pages) {
            if (drawn.page == page) {
                return drawn.geometry.screen;
            }
        }
        return std::nullopt;
    }
    // The screen point of a page-space point of a page drawn upright.
    ui::Vec2 on_page(std::uint64_t page, float x, float y) const {
        const ui::Rect r = *page_rect(page);
        return {r.min.x + x * r.width() / 612.0f, r.min.y + y * r.height() / 792.0f};
    }
};

TEST(DocumentAreaSelection, HoverLoadsTheTextThenADragSelects) {
    DocumentWindow w;
    ASSERT_TRUE(w.page_rect(0).has_value());
    w.harness.pointer_move(w.on_page(0, 100, 72));
    ASSERT_TRUE(w.run_until([&] { return w.tab->text_selection.page_data.text.contains(0); }))
        << "the hovered page's text came from the page-data thread";
    const core::text::PageText& text = *w.tab->text_selection.page_data.text.at(0);
    const std::size_t first = quorvane::testing::first_char_index(text, U"page");
    const std::size_t last = quorvane::testing::first_char_index(text, U"words");
    const auto point_of = [&](std::size_t index, float fraction) {
        const core::text::TextBox& b = text.chars[index].box;
        return w.on_page(0, b.left + (b.right - b.left) * fraction, (b.top + b.bottom) / 2);
    };
    w.harness.pointer_press(point_of(first, 0.1f));
    w.run();
    for (int step = 1; step <= 4; ++step) {
        const ui::Vec2 a = point_of(first, 0.1f);
        const ui::Vec2 b = point_of(last + 4, 0.9f);
        w.harness.pointer_move(a + (b - a) * (static_cast<float>(step) / 4.0f));
        w.run();
    }
    w.harness.pointer_release(point_of(last + 4, 0.9f));
    w.run();
    EXPECT_EQ(collect_selected_text(w.tab->text_selection, 100), std::optional<std::string>("page words"));
}

TEST(DocumentAreaSelection, APressBesideThePagesClearsTheSelection) {
    DocumentWindow w;
    select_all_text(w.tab->text_selection, 2);
    const ui::Rect page = *w.page_rect(0);
    // In the margin left of the page (the layout keeps 16 points around the pages).
    w.harness.click({page.min.x - 8.0f, page.min.y + 10.0f});
    w.run();
    EXPECT_FALSE(w.tab->text_selection.selection.has_value());
}

} // namespace
} // namespace quorvane::app::text_selection
