// Tab-level requests through the real frames of the window: closing a list
// of tabs that holds several modified documents asks first, an idle
// inactive tab closes without becoming active, the tool in use is left by
// mode, and the busy bar waits for 300 ms of work.
#include "app/src/app/tabs/tab_requests.hpp"

#include "app/src/app/modes/work_modes.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/tabs/upkeep.hpp"
#include "app/src/dialogs/blocking_dialogs.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/tests/app/window_driver.hpp"

namespace quorvane::app::app {
namespace {

namespace da = document_actions;
using Kind = dialogs::BlockingDialog::Kind;
using namespace std::chrono_literals;

class TabRequests : public ::testing::Test {
protected:
    quorvane::testing::WindowDriver driver_{"tab-requests"};

    App& app() { return driver_.app(); }

    std::uint64_t open_tab(const std::string& name, bool modified) {
        driver_.open(driver_.write_pdf(name, 2));
        if (modified) {
            edit_job_rotation(app(), {0}, 1);
            EXPECT_TRUE(app().active_tab->document->modified);
        }
        return app().active_tab->id;
    }
};

TEST_F(TabRequests, SeveralModifiedDocumentsAskBeforeAnythingCloses) {
    driver_.frame();
    const std::uint64_t a = open_tab("a.pdf", true);
    const std::uint64_t b = open_tab("b.pdf", false);
    const std::uint64_t c = open_tab("c.pdf", true);
    da::handle_tab_list_request(app(), {a, b, c});
    ASSERT_TRUE(app().blocking_dialog);
    EXPECT_EQ(app().blocking_dialog->kind, Kind::CloseSeveralModified);
    EXPECT_EQ(app().blocking_dialog->tab_ids, (std::vector<std::uint64_t>{a, b, c}));
    EXPECT_TRUE(app().tabs_to_close.empty());
    driver_.frame();
    EXPECT_EQ(tabs::tab_count(app()), 3u);

    // Cancelling closes nothing and comes back to the tab it started from.
    dialogs::answer_close_several(app(), false);
    EXPECT_FALSE(app().blocking_dialog);
    driver_.frame();
    EXPECT_EQ(tabs::tab_count(app()), 3u);
    EXPECT_EQ(app().active_tab->id, c);

    // Going on asks about each modified one on its own.
    da::handle_tab_list_request(app(), {a, b, c});
    dialogs::answer_close_several(app(), true);
    EXPECT_EQ(app().tabs_to_close.size(), 3u);
    driver_.frame();
    ASSERT_TRUE(app().blocking_dialog);
    EXPECT_EQ(app().blocking_dialog->kind, Kind::UnsavedChanges);
}

TEST_F(TabRequests, OneModifiedDocumentQueuesTheTabsAtOnce) {
    driver_.frame();
    const std::uint64_t a = open_tab("a.pdf", true);
    const std::uint64_t b = open_tab("b.pdf", false);
    da::handle_tab_list_request(app(), {a, b});
    EXPECT_FALSE(app().blocking_dialog);
    EXPECT_EQ(app().tabs_to_close, (std::deque<std::uint64_t>{a, b}));
}

TEST_F(TabRequests, AnIdleInactiveTabClosesWithoutBecomingActive) {
    driver_.frame();
    open_tab("first.pdf", false);
    const std::uint64_t active = open_tab("second.pdf", false);
    ASSERT_EQ(app().active_tab_index, 1u);
    da::close_tab_request(app(), 0, driver_.harness().ctx());
    EXPECT_EQ(tabs::tab_count(app()), 1u);
    EXPECT_EQ(app().active_tab->id, active);
    EXPECT_FALSE(app().blocking_dialog);
    // An index past the list does nothing.
    da::close_tab_request(app(), 5, driver_.harness().ctx());
    EXPECT_EQ(tabs::tab_count(app()), 1u);
}

TEST_F(TabRequests, LeavingTheToolInUseByMode) {
    driver_.frame();
    open_tab("tools.pdf", false);
    tabs::Tab& tab = *app().active_tab;

    switch_app_mode(app(), AppMode::Annotate);
    tab.annotation_tool = 11;
    tab.annotation_tools.selected = annotate::SelectedAnnotation{.page = 0, .id = "4 0 R", .tool = 11};
    tabs::leave_current_tool(app());
    EXPECT_EQ(tab.annotation_tool, 0);
    EXPECT_FALSE(tab.annotation_tools.selected);
    EXPECT_EQ(app().mode, AppMode::Annotate);

    switch_app_mode(app(), AppMode::Organize);
    tab.page_tool = 1;
    tab.organize.crop_tool = tabs::CropToolState{.page = 1};
    tab.organize.crop_scope = 1;
    tabs::leave_current_tool(app());
    EXPECT_EQ(tab.page_tool, 255);
    EXPECT_FALSE(tab.organize.crop_tool);
    EXPECT_EQ(tab.organize.crop_scope, 0);

    switch_app_mode(app(), AppMode::Edit);
    tab.replace_search.active = true;
    tabs::leave_current_tool(app());
    EXPECT_FALSE(tab.replace_search.active);

    switch_app_mode(app(), AppMode::Form);
    tabs::leave_current_tool(app());
    EXPECT_EQ(app().mode, AppMode::Read);

    // With the links page open, only the interaction ends: the mode stays.
    switch_app_mode(app(), AppMode::Edit);
    app().active_task_panel = 7;
    tab.replace_search.active = true;
    tabs::leave_current_tool(app());
    EXPECT_EQ(app().active_task_panel, 255);
    EXPECT_TRUE(tab.replace_search.active);
}

TEST_F(TabRequests, TheBusyBarWaitsFor300Milliseconds) {
    driver_.frame();
    open_tab("busy.pdf", false);
    tabs::Tab& tab = *app().active_tab;
    const auto now = std::chrono::steady_clock::now();
    EXPECT_FALSE(tabs::tab_has_long_running_work(tab, now));
    auto [sender, receiver] = core::support::channel<jobs::SaveOutcome>();
    tab.save_job = jobs::SaveJob{.reply = std::move(receiver), .started = now - 299ms};
    EXPECT_FALSE(tabs::tab_has_long_running_work(tab, now));
    EXPECT_TRUE(tabs::tab_has_long_running_work(tab, now + 1ms));
    EXPECT_TRUE(tabs::tab_has_long_running_work(tab, now + 2s));
    tab.save_job.reset();
}

} // namespace
} // namespace quorvane::app::app
