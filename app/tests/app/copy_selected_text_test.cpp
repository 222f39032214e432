// Copying the selected text of a generated three-page document with a page
// cache set up by the test: text at hand goes to the clipboard at once,
// a selection over a page not read yet goes to the "text-copy" job, which
// runs once however often the copy is asked for.
#include "app/src/app/copy_steps.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/tests/app/window_driver.hpp"
#include "core/tests/support/text_pages_pdf.hpp"

#include <algorithm>
#include <fstream>

namespace quorvane::app::app {
namespace {

using quorvane::testing::TextPage;
using text_selection::TextPosition;
using text_selection::TextSelection;

class CopySelectedText : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path path = driver_.folder() / "three.pdf";
        std::ofstream(path, std::ios::binary)
            << quorvane::testing::text_pages_pdf({TextPage{{"alpha"}}, TextPage{{"beta"}}, TextPage{{"gamma"}}});
        driver_.open(path.string());
        ASSERT_TRUE(tab().document);
        // The test decides which pages the tab has read.
        page_data::reset_page_data(tab().text_selection.page_data);
    }

    tabs::Tab& tab() { return *driver_.app().active_tab; }

    void cache_pages(std::initializer_list<std::uint64_t> pages) {
        for (const std::uint64_t page : pages) {
            (void)page_data::insert_page_text(
                tab().text_selection.page_data, page, page_data::load_text_entry(*tab().document, page));
        }
    }

    void copy() {
        driver_.harness().run([&](ui::Context& ctx) { copy_selected_text(driver_.app(), ctx); });
    }

    bool toast_with(std::string_view text) {
        return std::ranges::any_of(driver_.app().toasts.shown, [&](const Toast& t) { return t.text == text; });
    }

    quorvane::testing::WindowDriver driver_{"copy-selected-text"};
};

TEST_F(CopySelectedText, TextAtHandGoesToTheClipboardAtOnce) {
    cache_pages({0});
    tab().text_selection.selection = TextSelection{TextPosition{0, 1}, TextPosition{0, 2}};
    copy();
    EXPECT_FALSE(tab().text_selection.copy_job);
    EXPECT_EQ(driver_.harness().clipboard(), "l");
    EXPECT_TRUE(toast_with(i18n::tr_args("toast-text-copied", {{"count", 1.0}})));
}

TEST_F(CopySelectedText, APageNotReadYetStartsTheJobOnce) {
    cache_pages({0, 2});
    tab().text_selection.selection = TextSelection{TextPosition{0, 0}, TextPosition{2, text_selection::end_of_page}};
    tab().text_selection.copy_pause = std::chrono::milliseconds(100);
    copy();
    ASSERT_TRUE(tab().text_selection.copy_job) << "the middle page is not read";
    EXPECT_TRUE(driver_.harness().clipboard().empty());
    const jobs::StopFlag first = tab().text_selection.copy_job->stop;

    copy();
    ASSERT_TRUE(tab().text_selection.copy_job);
    EXPECT_EQ(tab().text_selection.copy_job->stop, first) << "a second copy starts nothing";
    EXPECT_FALSE(first->load());

    ASSERT_TRUE(driver_.frames_until([&] { return !tab().text_selection.copy_job; }));
    EXPECT_EQ(driver_.harness().clipboard(), "alpha\nbeta\ngamma");
    EXPECT_TRUE(toast_with(i18n::tr_args("toast-text-copied", {{"count", 16.0}})));
}

TEST_F(CopySelectedText, ADocumentThatForbidsCopyingStartsNoJob) {
    cache_pages({0});
    tab().document->permissions.copy = false;
    tab().text_selection.selection = TextSelection{TextPosition{0, 0}, TextPosition{2, text_selection::end_of_page}};
    copy();
    EXPECT_FALSE(tab().text_selection.copy_job);
    EXPECT_TRUE(driver_.harness().clipboard().empty());
    EXPECT_TRUE(toast_with(i18n::tr("reason-restricted-copy")));
}

} // namespace
} // namespace quorvane::app::app
