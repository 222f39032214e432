// The window's keys driven through its real pass with synthetic key input:
// tabs, undo and redo, moving through the pages, zoom, the find bar, the
// presentation, copying, and which keys stay with a focused text field.
#include "app/src/app/app_state.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/presentation.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/tests/app/window_driver.hpp"
#include "core/tests/support/text_pages_pdf.hpp"

#include <algorithm>
#include <fstream>

namespace quorvane::app::app {
namespace window_key_tests {

using quorvane::testing::TextPage;
using ui::Key;
using ui::Modifiers;

constexpr Modifiers ctrl = Modifiers::with_ctrl();
constexpr Modifiers ctrl_shift{.ctrl = true, .shift = true, .command = true};
constexpr Modifiers alt = Modifiers::with_alt();

class WindowKeys : public ::testing::Test {
protected:
    quorvane::testing::WindowDriver driver_{"window-keys"};
    App& app() { return driver_.app(); }
    tabs::Tab& tab() { return *app().active_tab; }
    ui::testing::Harness& harness() { return driver_.harness(); }

    void SetUp() override {
        driver_.frame();
        driver_.frame();
    }

    // One pass with this key pressed (and released).
    void press(Key key, Modifiers modifiers = {}) {
        harness().key_press(key, modifiers);
        driver_.frame();
    }

    // An Alt + digit-row press as a keyboard reports it: the logical key and
    // the key at that place.
    void press_digit(Key logical, Key place, Modifiers modifiers) {
        harness().push_event(ui::Event::key_event(logical, true, modifiers, false, place));
        harness().push_event(ui::Event::key_event(logical, false, modifiers, false, place));
        driver_.frame();
    }

    std::string write_text_pdf(const std::string& name, const std::vector<TextPage>& pages) {
        const std::filesystem::path path = driver_.folder() / name;
        std::ofstream(path, std::ios::binary) << quorvane::testing::text_pages_pdf(pages);
        return path.string();
    }

    bool toast_with(const std::string& text) {
        return std::ranges::any_of(app().toasts.shown, [&](const Toast& t) { return t.text == text; });
    }

    std::size_t fullscreen_commands(bool on) {
        return static_cast<std::size_t>(std::ranges::count_if(harness().commands(), [&](const ui::ViewportCommand& c) {
            return c.kind == ui::ViewportCommand::Kind::Fullscreen && c.flag == on;
        }));
    }

    int rotation_of_first_page() {
        return static_cast<int>(core::document::page_caches::page_rotation(*tab().document, 0).value_or(9));
    }
};

TEST_F(WindowKeys, TabKeysMoveBetweenTabsAndWrapAround) {
    driver_.open(driver_.write_pdf("a.pdf", 2));
    driver_.open(driver_.write_pdf("b.pdf", 3));
    driver_.open(driver_.write_pdf("c.pdf", 4));
    ASSERT_EQ(tabs::tab_count(app()), 3u);
    ASSERT_EQ(app().active_tab_index, 2u);
    struct Step {
        const char* name;
        Key key;
        Modifiers modifiers;
        std::uint64_t active_after;
    };
    const Step steps[] = {
        {"Ctrl+Shift+Tab goes back once", Key::Tab, ctrl_shift, 1},
        {"Ctrl+Tab", Key::Tab, ctrl, 2},
        {"Ctrl+Tab wraps to the first", Key::Tab, ctrl, 0},
        {"Ctrl+Shift+Tab wraps to the last", Key::Tab, ctrl_shift, 2},
        {"Ctrl+PageUp", Key::PageUp, ctrl, 1},
        {"Ctrl+PageDown", Key::PageDown, ctrl, 2},
    };
    for (const Step& step : steps) {
        press(step.key, step.modifiers);
        EXPECT_EQ(app().active_tab_index, step.active_after) << step.name;
    }
    press_digit(Key::Num1, Key::Num1, alt);
    EXPECT_EQ(app().active_tab_index, 0u) << "Alt+1";
    press_digit(Key::Num9, Key::Num9, alt);
    EXPECT_EQ(app().active_tab_index, 2u) << "Alt+9 is the last tab";
    // The French digit row types "(" where 5 is and "'" where 4 is: the place counts.
    press_digit(Key::Quote, Key::Num2, alt);
    EXPECT_EQ(app().active_tab_index, 1u) << "Alt with the key where 2 is";
    press_digit(Key::Num1, Key::Num1, Modifiers{.alt = true, .shift = true});
    EXPECT_EQ(app().active_tab_index, 1u) << "Alt+Shift+1 is not Alt+1";
    press_digit(Key::Num5, Key::Num5, alt);
    EXPECT_EQ(app().active_tab_index, 1u) << "there is no fifth tab";

    const ui::Id list = ui::Id::of("tabs-list-popup");
    press_digit(Key::Num0, Key::Num0, alt);
    EXPECT_TRUE(harness().ctx().memory().is_popup_open(list)) << "Alt+0 opens the list of tabs";
    press_digit(Key::Num0, Key::Num0, alt);
    EXPECT_FALSE(harness().ctx().memory().is_popup_open(list)) << "and closes it";
}

TEST_F(WindowKeys, WithOneTabTheTabKeysStayWhereTheyAre) {
    driver_.open(driver_.write_pdf("only.pdf", 2));
    press(Key::Tab, ctrl);
    press(Key::PageDown, ctrl);
    press_digit(Key::Num0, Key::Num0, alt);
    EXPECT_EQ(app().active_tab_index, 0u);
    EXPECT_FALSE(harness().ctx().memory().is_popup_open(ui::Id::of("tabs-list-popup")));
    press_digit(Key::Num9, Key::Num9, alt);
    EXPECT_EQ(app().active_tab_index, 0u);
    press(Key::T, ctrl);
    EXPECT_EQ(tabs::tab_count(app()), 2u) << "Ctrl+T adds a blank tab after a tab with a document";
    EXPECT_EQ(app().active_tab_index, 1u);
    EXPECT_EQ(tab().document, nullptr);
    press(Key::T, ctrl);
    EXPECT_EQ(tabs::tab_count(app()), 2u) << "not after a blank tab";
}

TEST_F(WindowKeys, CtrlZUndoesAndCtrlShiftZRedoesOnceEach) {
    driver_.open(driver_.write_pdf("turn.pdf", 2));
    press(Key::R, ctrl);
    ASSERT_TRUE(driver_.frames_until([&] { return rotation_of_first_page() == 1; })) << "Ctrl+R turns the page";
    press(Key::Z, ctrl);
    ASSERT_TRUE(driver_.frames_until([&] { return rotation_of_first_page() == 0; })) << "Ctrl+Z";
    press(Key::Z, ctrl_shift);
    ASSERT_TRUE(driver_.frames_until([&] { return rotation_of_first_page() == 1; })) << "Ctrl+Shift+Z";
    for (int i = 0; i < 5; ++i) {
        driver_.frame();
    }
    EXPECT_EQ(rotation_of_first_page(), 1) << "the redo was not also taken as an undo";
    press(Key::Z, ctrl);
    ASSERT_TRUE(driver_.frames_until([&] { return rotation_of_first_page() == 0; }));
    press(Key::Y, ctrl);
    EXPECT_TRUE(driver_.frames_until([&] { return rotation_of_first_page() == 1; })) << "Ctrl+Y";
}

TEST_F(WindowKeys, PageKeysMoveThroughTheDocument) {
    driver_.open(driver_.write_pdf("pages.pdf", 6));
    driver_.frame();
    const auto settle = [&] {
        for (int i = 0; i < 4; ++i) {
            driver_.frame();
        }
    };
    press(Key::End);
    settle();
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(5)) << "End";
    const float bottom = tab().view.page_view.scroll_offset.y;
    EXPECT_GT(bottom, 1000.0f);
    press(Key::Home);
    settle();
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(0)) << "Home";
    const float top = tab().view.page_view.scroll_offset.y;
    EXPECT_LT(top, 20.0f) << "the first page's top, below the gap above it";
    press(Key::PageDown);
    settle();
    const float one_screen = tab().view.page_view.scroll_offset.y - top;
    EXPECT_GT(one_screen, 100.0f) << "PageDown scrolls";
    press(Key::PageDown);
    settle();
    EXPECT_NEAR(tab().view.page_view.scroll_offset.y, top + 2 * one_screen, 1.0f) << "by the same amount again";
    press(Key::PageUp);
    settle();
    EXPECT_NEAR(tab().view.page_view.scroll_offset.y, top + one_screen, 1.0f) << "PageUp";
    harness().key_press(Key::PageDown);
    harness().key_press(Key::PageDown);
    driver_.frame();
    settle();
    EXPECT_NEAR(tab().view.page_view.scroll_offset.y, top + 3 * one_screen, 1.0f) << "two presses in one pass";
    press(Key::Home);
    settle();
    press(Key::ArrowRight);
    settle();
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(1)) << "Right: the next page";
    press(Key::End, ctrl);
    settle();
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(5)) << "Ctrl+End";
}

TEST_F(WindowKeys, ZoomKeysActOnceAndStayWithinTheLimits) {
    driver_.open(driver_.write_pdf("zoom.pdf", 2));
    driver_.frame();
    const float fitted = tab().zoom;
    ASSERT_EQ(tab().zoom_mode, tabs::ZoomMode::FitWidth);
    press(Key::Minus, ctrl);
    EXPECT_EQ(tab().zoom_mode, tabs::ZoomMode::Scale);
    EXPECT_FLOAT_EQ(tab().zoom, fitted * 0.8f) << "one step, not two";
    press(Key::Equals, ctrl);
    EXPECT_NEAR(tab().zoom, fitted, 1e-5f) << "Ctrl+= zooms in by the inverse step";
    for (int i = 0; i < 30; ++i) {
        press(Key::Minus, ctrl);
    }
    EXPECT_FLOAT_EQ(tab().zoom, 0.1f) << "the smallest zoom holds";
    press(Key::Num1, ctrl);
    EXPECT_FLOAT_EQ(tab().zoom, 1.0f) << "Ctrl+1: actual size";
    press(Key::Num0, ctrl);
    EXPECT_EQ(tab().zoom_mode, tabs::ZoomMode::FitPage) << "Ctrl+0";
    press(Key::Num2, ctrl);
    EXPECT_EQ(tab().zoom_mode, tabs::ZoomMode::FitWidth) << "Ctrl+2";
    driver_.frame();
    EXPECT_FLOAT_EQ(tab().zoom, fitted);
}

TEST_F(WindowKeys, TheFindBarOpensStepsClosesAndGivesItsQueryBack) {
    driver_.open(write_text_pdf(
        "find.pdf", {TextPage{{"alpha beta", "alpha"}}, TextPage{{"gamma"}}, TextPage{{"alpha delta"}}}));
    press(Key::F, ctrl);
    ASSERT_TRUE(tab().search.active) << "Ctrl+F opens the bar";
    driver_.frame();
    EXPECT_TRUE(harness().ctx().focus().text_edit_has_focus()) << "its field has the focus";
    harness().type_text("alpha");
    driver_.frame();
    EXPECT_EQ(tab().search.query, "alpha");
    ASSERT_TRUE(driver_.frames_until([&] { return tab().search.finished && tab().search.results.size() == 3; }));
    // F3 and Shift+F3 step through the matches from the field.
    tab().search.current.reset();
    press(Key::F3, Modifiers::with_shift());
    EXPECT_EQ(tab().search.current, std::optional<std::size_t>(2)) << "Shift+F3 with no current match: the last";
    press(Key::F3);
    EXPECT_EQ(tab().search.current, std::optional<std::size_t>(0)) << "F3 after the last wraps to the first";
    press(Key::F3);
    EXPECT_EQ(tab().search.current, std::optional<std::size_t>(1));

    // Escape makes the field lose the focus and closes the search at once.
    press(Key::Escape);
    EXPECT_FALSE(harness().ctx().focus().text_edit_has_focus());
    EXPECT_FALSE(tab().search.active) << "Escape closes the search";
    EXPECT_TRUE(tab().search.query.empty());
    press(Key::F, ctrl);
    EXPECT_TRUE(tab().search.active);
    EXPECT_EQ(tab().search.query, "alpha") << "the previous query comes back";
    press(Key::Escape);
    press(Key::Escape);
    EXPECT_FALSE(tab().search.active);
    tab().search.query = "gamma";
    press(Key::F, ctrl);
    EXPECT_EQ(tab().search.query, "gamma") << "a query already there is kept";
}

TEST_F(WindowKeys, FullScreenAndReadingMode) {
    driver_.open(driver_.write_pdf("show.pdf", 2));
    press(Key::F11);
    EXPECT_TRUE(app().presentation_active);
    EXPECT_FALSE(app().reading_mode);
    EXPECT_EQ(fullscreen_commands(true), 1u);
    EXPECT_TRUE(presentation_started_at(harness().ctx()).has_value());
    press(Key::F11);
    EXPECT_FALSE(app().presentation_active);
    EXPECT_EQ(fullscreen_commands(false), 1u);
    EXPECT_FALSE(presentation_started_at(harness().ctx()).has_value());

    press(Key::F11);
    press(Key::H, ctrl_shift);
    EXPECT_TRUE(app().reading_mode) << "Ctrl+Shift+H during the full screen";
    EXPECT_TRUE(app().presentation_active);
    EXPECT_EQ(fullscreen_commands(false), 2u) << "leaves the system's full screen in the same pass";
    press(Key::Escape);
    EXPECT_FALSE(app().presentation_active);
    EXPECT_FALSE(app().reading_mode);
    EXPECT_EQ(fullscreen_commands(false), 2u) << "leaving the reading mode asks nothing of the window";

    press(Key::H, ctrl_shift);
    ASSERT_TRUE(app().reading_mode);
    press(Key::W, ctrl);
    ASSERT_TRUE(driver_.frames_until([&] { return tab().document == nullptr; }));
    driver_.frame();
    EXPECT_FALSE(app().reading_mode) << "no document, no reading mode";
    press(Key::H, ctrl_shift);
    EXPECT_FALSE(app().reading_mode) << "nor a new one";
}

TEST_F(WindowKeys, CopyPutsTheSelectionOnTheClipboardWithItsCount) {
    driver_.open(write_text_pdf("copy.pdf", {TextPage{{"first page words"}}, TextPage{{"second page words"}}}));
    press(Key::C, ctrl);
    EXPECT_TRUE(toast_with(std::string(i18n::tr("copy-nothing-selected")))) << "nothing selected";
    EXPECT_FALSE(tab().text_selection.copy_job.has_value());
    EXPECT_TRUE(harness().clipboard().empty());

    press(Key::A, ctrl);
    ASSERT_TRUE(tab().text_selection.selection.has_value()) << "Ctrl+A selects the whole document";
    // The platform reports Ctrl+C both as a key and as the copy request.
    harness().key_press(Key::C, ctrl);
    harness().push_event(ui::Event::copy());
    driver_.frame();
    ASSERT_TRUE(driver_.frames_until([&] { return !harness().clipboard().empty(); }));
    EXPECT_EQ(harness().clipboard(), "first page words\nsecond page words");
    EXPECT_TRUE(toast_with(i18n::tr_args("toast-text-copied", {{"count", 34.0}})));

    press(Key::Escape);
    EXPECT_FALSE(tab().text_selection.selection.has_value()) << "Escape clears the selection";
}

TEST_F(WindowKeys, CopiedCharactersAreCountedNotBytes) {
    driver_.open(write_text_pdf("accent.pdf", {TextPage{{"\xE9"}}}));
    press(Key::A, ctrl);
    press(Key::C, ctrl);
    ASSERT_TRUE(driver_.frames_until([&] { return !harness().clipboard().empty(); }));
    EXPECT_EQ(harness().clipboard(), "\u00E9");
    EXPECT_TRUE(toast_with(i18n::tr_args("toast-text-copied", {{"count", 1.0}})));
}

TEST_F(WindowKeys, ADocumentThatForbidsCopyingKeepsItsText) {
    driver_.open(write_text_pdf("locked.pdf", {TextPage{{"secret words"}}}));
    press(Key::A, ctrl);
    harness().pointer_move({700.0f, 450.0f});
    ASSERT_TRUE(driver_.frames_until([&] { return tab().text_selection.page_data.text.contains(0); }))
        << "the page under the pointer has its text loaded: the text is at hand";
    tab().document->permissions.copy = false;
    press(Key::C, ctrl);
    for (int i = 0; i < 5; ++i) {
        driver_.frame();
    }
    EXPECT_TRUE(harness().clipboard().empty());
    EXPECT_FALSE(tab().text_selection.copy_job.has_value());
    EXPECT_TRUE(toast_with(std::string(i18n::tr("reason-restricted-copy"))));
}

TEST_F(WindowKeys, AStoppedCopyLeavesTheClipboardAlone) {
    std::vector<TextPage> pages(12, TextPage{{"words"}});
    driver_.open(write_text_pdf("long.pdf", pages));
    tab().text_selection.copy_pause = std::chrono::milliseconds(50);
    press(Key::A, ctrl);
    press(Key::C, ctrl);
    ASSERT_TRUE(tab().text_selection.copy_job.has_value()) << "pages not read yet go to the copy job";
    tab().text_selection.copy_job->stop->store(true);
    ASSERT_TRUE(driver_.frames_until([&] { return !tab().text_selection.copy_job.has_value(); }));
    EXPECT_TRUE(toast_with(std::string(i18n::tr("toast-text-copy-stopped"))));
    EXPECT_TRUE(harness().clipboard().empty());
}

TEST_F(WindowKeys, AFocusedFieldKeepsItsKeysButSaveAndCloseStillWork) {
    driver_.open(driver_.write_pdf("one.pdf", 3));
    driver_.open(driver_.write_pdf("two.pdf", 3));
    press(Key::F, ctrl);
    driver_.frame();
    ASSERT_TRUE(harness().ctx().focus().text_edit_has_focus());
    press(Key::End);
    EXPECT_EQ(tab().current_page.value_or(0), 0u) << "End belongs to the field";
    press(Key::Tab, ctrl);
    EXPECT_EQ(app().active_tab_index, 0u) << "the tab keys still work";
    press(Key::F, ctrl);
    driver_.frame();
    ASSERT_TRUE(harness().ctx().focus().text_edit_has_focus());
    press(Key::W, ctrl);
    EXPECT_TRUE(driver_.frames_until([&] { return tabs::tab_count(app()) == 1; })) << "Ctrl+W closes the tab";
}

TEST_F(WindowKeys, CtrlShiftDigitsChooseTheWorkMode) {
    driver_.open(driver_.write_pdf("modes.pdf", 2));
    struct Step {
        Key logical;
        Key place;
        AppMode mode;
    };
    // With Shift held a French keyboard types the digits themselves.
    const Step steps[] = {
        {Key::Num2, Key::Num2, AppMode::Annotate}, {Key::Num3, Key::Num3, AppMode::Form},
        {Key::Num4, Key::Num4, AppMode::Edit},     {Key::Num5, Key::Num5, AppMode::Organize},
        {Key::Num6, Key::Num6, AppMode::Protect},  {Key::Num1, Key::Num1, AppMode::Read},
    };
    for (const Step& step : steps) {
        press_digit(step.logical, step.place, ctrl_shift);
        EXPECT_EQ(app().mode, step.mode) << static_cast<int>(step.logical);
    }
    press_digit(Key::Num2, Key::Num2, ctrl);
    EXPECT_EQ(app().mode, AppMode::Read) << "Ctrl+2 is fit width, not a mode";
    press(Key::F, ctrl);
    driver_.frame();
    ASSERT_TRUE(harness().ctx().focus().text_edit_has_focus());
    press_digit(Key::Num4, Key::Num4, ctrl_shift);
    EXPECT_EQ(app().mode, AppMode::Edit) << "with a field focused too";
}

TEST_F(WindowKeys, ADialogTakesTheWindowsKeys) {
    driver_.open(driver_.write_pdf("one.pdf", 3));
    driver_.open(driver_.write_pdf("two.pdf", 3));
    press(Key::O, ctrl);
    ASSERT_EQ(driver_.dialog_requests().size(), 1u) << "Ctrl+O asks for a file";
    EXPECT_EQ(driver_.dialog_requests()[0].kind, file_dialogs::DialogKind::One);
    app().blocking_dialog = dialogs::BlockingDialog{.kind = dialogs::BlockingDialog::Kind::Message, .text = "?"};
    press(Key::Tab, ctrl);
    press(Key::F11);
    EXPECT_EQ(app().active_tab_index, 1u);
    EXPECT_FALSE(app().presentation_active);
}

} // namespace window_key_tests
} // namespace quorvane::app::app
