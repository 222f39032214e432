// The status bar: where its page buttons lead, the page field's move with
// the back list, page labels, the view commands it issues, and the whole
// window driven from the keyboard (F6 to the bar, Tab, a typed page, Enter;
// a typed zoom).
#include "app/src/app/main_bar/save_state_pill.hpp"
#include "app/src/app/status_bar/page_controls.hpp"
#include "app/src/app/status_bar/save_state.hpp"
#include "app/src/app/status_bar/status_bar.hpp"
#include "app/src/app/status_bar/view_commands.hpp"

#include "app/src/app/regions.hpp"
#include "app/tests/app/window_driver.hpp"
#include "core/src/engine/page_queries.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::app::status_bar {
namespace {

using viewer::ViewLayoutMode;

TEST(PageButtons, LeadToTheNeighbouringPageOrSpread) {
    struct Case {
        std::string_view name;
        std::optional<std::uint64_t> current;
        std::uint64_t count;
        ViewLayoutMode view;
        PageStep previous;
        PageStep next;
    };
    const Case cases[] = {
        {"one page", 0, 1, ViewLayoutMode::Continuous, {}, {1, false}},
        {"middle", 3, 8, ViewLayoutMode::SinglePage, {2, true}, {4, true}},
        {"last", 7, 8, ViewLayoutMode::Continuous, {6, true}, {8, false}},
        {"no current page", std::nullopt, 8, ViewLayoutMode::Continuous, {}, {0, true}},
        {"no current page, no pages", std::nullopt, 0, ViewLayoutMode::Continuous, {}, {0, false}},
        {"two pages on page 5", 5, 10, ViewLayoutMode::TwoPages, {2, true}, {6, true}},
        {"two pages on page 4", 4, 10, ViewLayoutMode::TwoPages, {2, true}, {6, true}},
        {"two pages on page 1", 1, 10, ViewLayoutMode::TwoPages, {}, {2, true}},
        {"two pages, last spread", 8, 10, ViewLayoutMode::TwoPages, {6, true}, {10, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageStep previous = previous_page_step(c.current, c.view);
        EXPECT_EQ(previous.enabled, c.previous.enabled);
        if (c.previous.enabled) {
            EXPECT_EQ(previous.target, c.previous.target);
        }
        EXPECT_EQ(next_page_step(c.current, c.count, c.view), c.next);
    }
}

TEST(PageFieldMoves, KeepTheHundredLatestPagesToGoBackTo) {
    auto tab = tabs::assemble_tab({}, {});
    tab->current_page = 0;
    tab->forward_pages = {9};
    for (std::uint64_t i = 1; i <= 150; ++i) {
        go_to_page_from_field(*tab, i % 2 == 0 ? 500 + i : i);
    }
    ASSERT_EQ(tab->back_pages.size(), max_back_pages);
    EXPECT_EQ(tab->back_pages.back(), 149u) << "the page left last";
    EXPECT_EQ(tab->back_pages.front(), 550u) << "the 100 latest, the oldest dropped";
    EXPECT_TRUE(tab->forward_pages.empty());
    EXPECT_EQ(tab->current_page, std::optional<std::uint64_t>(650));
    EXPECT_EQ(tab->scroll_request, std::optional<std::uint64_t>(650));
}

TEST(PageFieldMoves, TheCurrentPageAgainOnlyScrollsToIt) {
    auto tab = tabs::assemble_tab({}, {});
    tab->current_page = 4;
    tab->back_pages = {1, 2};
    tab->forward_pages = {7};
    go_to_page_from_field(*tab, 4);
    EXPECT_EQ(tab->back_pages, (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(tab->forward_pages, (std::vector<std::uint64_t>{7}));
    EXPECT_EQ(tab->scroll_request, std::optional<std::uint64_t>(4));

    go_to_page_from_field(*tab, 2);
    go_to_page_from_field(*tab, 4);
    EXPECT_EQ(tab->back_pages, (std::vector<std::uint64_t>{1, 2, 4, 2})) << "4, then 2: no duplicate at the end";
    push_back_page(tab->back_pages, 2);
    EXPECT_EQ(tab->back_pages.size(), 4u);
}

TEST(PageLabelHints, OnlyLabelsThatTellMoreThanTheNumber) {
    const std::vector<std::string> numbers{"1", "2", "3"};
    EXPECT_FALSE(labels_differ_from_numbers(numbers));
    EXPECT_FALSE(page_label_hint(numbers, 1).has_value());
    const std::vector<std::string> partly{"", "2", "A-3"};
    EXPECT_TRUE(labels_differ_from_numbers(partly));
    EXPECT_FALSE(page_label_hint(partly, 0).has_value()) << "an empty label is none";
    const auto hint = page_label_hint(partly, 2);
    ASSERT_TRUE(hint.has_value());
    EXPECT_NE(hint->find("A-3"), std::string::npos) << *hint;
    EXPECT_FALSE(page_label_hint(partly, 3).has_value()) << "past the list";
    EXPECT_FALSE(labels_differ_from_numbers({}));
}

// A document of `pages` pages numbered i, ii, iii, then 1, 2 … from the fourth.
std::string labelled_pdf(int pages) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /PageLabels << /Nums [0 << /S /r >> 3 << /S /D >>] >> >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        const int page = 4 + 2 * i;
        kids += std::to_string(page) + " 0 R ";
        b.add(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(page + 1) + " 0 R >>");
        b.add_stream(page + 1, "<< >>", "0 0 1 rg 10 10 50 50 re f");
    }
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    b.add(3, "<< /Producer (Quorvane tests) >>");
    return b.build("<< /Root 1 0 R /Info 3 0 R >>");
}

class StatusBarWindow : public ::testing::Test {
protected:
    void open_labelled(int pages) {
        const auto path = driver_.folder() / "labelled.pdf";
        std::ofstream(path, std::ios::binary) << labelled_pdf(pages);
        driver_.open(path.string());
        driver_.frame();
        driver_.frame();
    }
    tabs::Tab& tab() { return *driver_.app().active_tab; }
    std::optional<ui::Id> focused() { return driver_.harness().ctx().focus().focused(); }

    // F6 until the status bar holds the focus, then Tab until `field` does.
    void focus_by_keys(std::uint64_t field) {
        // At least one press: the region last reached may be the bar already.
        for (int i = 0; i < 10; ++i) {
            driver_.harness().key_press(ui::Key::F6);
            driver_.frame();
            driver_.frame();
            if (driver_.app().last_focus_region == static_cast<std::uint8_t>(RegionKind::StatusBar)) {
                break;
            }
        }
        ASSERT_EQ(driver_.app().last_focus_region, static_cast<std::uint8_t>(RegionKind::StatusBar));
        for (int i = 0; i < 12 && focused() != ui::Id::from_value(field); ++i) {
            driver_.harness().key_press(ui::Key::Tab);
            driver_.frame();
            driver_.frame();
        }
        ASSERT_EQ(focused(), ui::Id::from_value(field));
    }
    // The view scrolls to a page over a few frames; the current page follows it.
    bool reaches_page(std::uint64_t page) {
        return driver_.frames_until([&] { return tab().current_page == page; }, std::chrono::seconds(10));
    }
    void type_and_enter(const std::string& text) {
        driver_.harness().type_text(text);
        driver_.frame();
        driver_.harness().key_press(ui::Key::Enter);
        driver_.frame();
        driver_.frame();
    }

    quorvane::testing::WindowDriver driver_{"status-bar-window"};
};

TEST_F(StatusBarWindow, ATypedPageNumberOrLabelMovesTheViewThere) {
    open_labelled(12);
    EXPECT_EQ(tab().page_labels.size(), 12u);
    ASSERT_GE(tab().page_labels.size(), 4u);
    EXPECT_EQ(tab().page_labels[1], "ii");
    EXPECT_EQ(tab().page_labels[3], "1");

    focus_by_keys(page_field_id());
    type_and_enter("7"); // the label 7 is the tenth page
    EXPECT_TRUE(reaches_page(9)) << "current page " << tab().current_page.value_or(999);
    EXPECT_FALSE(focused() == ui::Id::from_value(page_field_id())) << "Enter gives the focus up";

    focus_by_keys(page_field_id());
    type_and_enter("iii");
    EXPECT_TRUE(reaches_page(2)) << "current page " << tab().current_page.value_or(999);
    EXPECT_EQ(tab().back_pages.back(), 9u);

    const std::uint64_t toasts = driver_.app().toasts.shown.size();
    focus_by_keys(page_field_id());
    type_and_enter("40");
    for (int i = 0; i < 5; ++i) {
        driver_.frame();
    }
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(2)) << "out of range: no move";
    ASSERT_EQ(driver_.app().toasts.shown.size(), toasts + 1);
    EXPECT_EQ(driver_.app().toasts.shown.back().kind, widgets::ToastKind::Warning);
}

TEST_F(StatusBarWindow, ATypedZoomIsApplied) {
    open_labelled(3);
    focus_by_keys(zoom_field_id());
    type_and_enter("250 %");
    EXPECT_FLOAT_EQ(tab().zoom, 2.5f);
    EXPECT_EQ(tab().zoom_mode, tabs::ZoomMode::Scale);
    focus_by_keys(zoom_field_id());
    type_and_enter("zoom");
    EXPECT_FLOAT_EQ(tab().zoom, 2.5f) << "text that is no number changes nothing";
}

TEST_F(StatusBarWindow, ViewCommandsOfTheBar) {
    open_labelled(3);
    tab().zoom_mode = tabs::ZoomMode::Scale;
    run_bar_command(driver_.app(), catalogue::command(catalogue::CatalogKind::ZoomIn));
    const float zoomed = tab().zoom;
    run_bar_command(driver_.app(), catalogue::command(catalogue::CatalogKind::ZoomOut));
    EXPECT_NEAR(tab().zoom * 1.25f, zoomed, 1e-4f);
    run_bar_command(driver_.app(), catalogue::command(catalogue::CatalogKind::FitPage));
    EXPECT_EQ(tab().zoom_mode, tabs::ZoomMode::FitPage);
    tab().current_page = 2;
    run_bar_command(driver_.app(), catalogue::command(catalogue::CatalogKind::View, 2));
    EXPECT_EQ(tab().view_mode, ViewLayoutMode::TwoPages);
    EXPECT_EQ(driver_.app().view_defaults.view_mode, ViewLayoutMode::TwoPages);
    EXPECT_EQ(tab().scroll_request, std::optional<std::uint64_t>(2));
    tab().view_rotation = 2;
    run_bar_command(driver_.app(), catalogue::command(catalogue::CatalogKind::ResetViewRotation));
    EXPECT_EQ(tab().view_rotation, 0);
}

TEST_F(StatusBarWindow, AFocusRequestIsServedSoonOrDropped) {
    open_labelled(5);
    show_page(tab(), 3);
    ASSERT_TRUE(reaches_page(3));
    request_page_field_focus(driver_.harness().ctx());
    driver_.frame();
    driver_.frame();
    driver_.frame();
    EXPECT_EQ(focused(), ui::Id::from_value(page_field_id()));
    driver_.harness().type_text("ii"); // the second page's label
    driver_.frame();
    driver_.harness().key_press(ui::Key::Enter);
    driver_.frame();
    EXPECT_TRUE(reaches_page(1)) << "typing replaced the selected number; current page "
                                 << tab().current_page.value_or(999);

    driver_.harness().ctx().focus().clear();
    request_page_field_focus(driver_.harness().ctx());
    // The request stays with the frame number it was made in; once five
    // frames have passed it is dropped.
    driver_.harness().ctx().memory().insert_temp(
        ui::Id::of("status-bar.page-field-focus-request"), driver_.harness().ctx().frame_nr() - 6);
    driver_.frame();
    EXPECT_NE(focused(), ui::Id::from_value(page_field_id()));
}

TEST_F(StatusBarWindow, TheRecoveryWarningShowsOnlyWhileTheChangesAreUnsaved) {
    open_labelled(3);
    tab().recovery.last_failure = "disque plein";
    EXPECT_EQ(main_bar::tab_save_state(tab()), main_bar::SaveState::Saved);
    EXPECT_FALSE(recovery_warning_reason(tab()).has_value()) << "nothing unsaved to lose";

    tab().document->modified = true;
    EXPECT_EQ(main_bar::tab_save_state(tab()), main_bar::SaveState::Modified);
    EXPECT_EQ(recovery_warning_reason(tab()), std::optional<std::string>("disque plein"));
    driver_.frame();

    tab().recovery.last_failure.reset();
    EXPECT_FALSE(recovery_warning_reason(tab()).has_value()) << "the next copy was written";

    tab().document->modified = false;
    tab().path.reset();
    EXPECT_EQ(main_bar::tab_save_state(tab()), main_bar::SaveState::Unsaved) << "a document without a file";
    driver_.frame();
}

} // namespace
} // namespace quorvane::app::app::status_bar
