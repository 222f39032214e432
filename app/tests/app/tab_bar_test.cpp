#include "app/src/app/tab_bar.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/src/app/tabs/upkeep.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "core/src/engine/pdf_engine.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace quorvane::app::app {
namespace {

namespace act = widgets::tab_action;

class TabBar : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = core::engine::initialize_pdf_engine();
        ASSERT_TRUE(engine.has_value()) << core::error::to_string(engine.error());
        app_ =
            std::make_unique<App>(build_app_state(AppStart{.engine_status = *engine}, &storage_));
        while (tabs::tab_count(*app_) < 4) {
            tabs::insert_new_tab(*app_, tabs::tab_count(*app_));
        }
        ASSERT_EQ(app_->active_tab_index, 0u);
        original_ = ids();
    }

    std::vector<std::uint64_t> ids() const {
        std::vector<std::uint64_t> out;
        for (std::uint64_t i = 0; i < tabs::tab_count(*app_); ++i) {
            out.push_back(tabs::tab_at(*app_, i).id);
        }
        return out;
    }
    std::uint64_t active_id() const { return app_->active_tab->id; }

    void apply(std::vector<widgets::TabStripAction> actions) {
        apply_tab_strip_actions(harness_.ctx(), *app_, actions);
        // A list of tabs closes through the close sequence of the tabs'
        // upkeep, one tab at a time.
        tabs::run_tab_upkeep(*app_, harness_.ctx());
    }

    quorvane::testing::MemoryStorage storage_;
    ui::testing::Harness harness_;
    std::unique_ptr<App> app_;
    std::vector<std::uint64_t> original_;
};

TEST_F(TabBar, MovingATabKeepsTheActiveTabActive) {
    const auto& o = original_;
    move_tab(*app_, 0, 2);
    EXPECT_EQ(ids(), (std::vector<std::uint64_t>{o[1], o[2], o[0], o[3]}));
    EXPECT_EQ(app_->active_tab_index, 2u);
    EXPECT_EQ(active_id(), o[0]);

    move_tab(*app_, 3, 1);
    EXPECT_EQ(ids(), (std::vector<std::uint64_t>{o[1], o[3], o[2], o[0]}));
    EXPECT_EQ(app_->active_tab_index, 3u);
    EXPECT_EQ(active_id(), o[0]);
}

TEST_F(TabBar, MovesOutOfRangeOrInPlaceChangeNothing) {
    move_tab(*app_, 1, 1);
    move_tab(*app_, 4, 0);
    move_tab(*app_, 0, 9);
    EXPECT_EQ(ids(), original_);
    EXPECT_EQ(app_->active_tab_index, 0u);
}

TEST_F(TabBar, ActionsAreCarriedOutInOrder) {
    apply({act::Activate{2}, act::Move{2, 0}});
    EXPECT_EQ(ids()[0], original_[2]);
    EXPECT_EQ(active_id(), original_[2]);
    EXPECT_EQ(app_->active_tab_index, 0u);

    apply({act::TabMenu{widgets::TabMenuCommand::CloseToTheRight, 1}});
    EXPECT_EQ(ids(), (std::vector<std::uint64_t>{original_[2], original_[0]}));

    apply({act::TabMenu{widgets::TabMenuCommand::CloseOthers, 0}});
    EXPECT_EQ(ids(), (std::vector<std::uint64_t>{original_[2]}));
}

TEST_F(TabBar, CopyPathPutsThePathOnTheClipboardAndSaysSo) {
    i18n::set_thread_language(i18n::UiLanguage::English);
    tabs::tab_at(*app_, 1).path = "/tmp/reports/annual.pdf";
    harness_.run([&](ui::Context& ctx) {
        const std::vector<widgets::TabStripAction> actions = {
            act::TabMenu{widgets::TabMenuCommand::CopyPath, 0},
            act::TabMenu{widgets::TabMenuCommand::CopyPath, 1}};
        apply_tab_strip_actions(ctx, *app_, actions);
    });
    EXPECT_EQ(harness_.clipboard(), "/tmp/reports/annual.pdf");
    ASSERT_EQ(app_->toasts.shown.size(), 1u) << "the tab without a file copies nothing";
    EXPECT_NE(app_->toasts.shown[0].text.find("annual"), std::string::npos);
}

TEST_F(TabBar, ANewTabIsNotAddedBesideABlankTab) {
    apply({act::NewTab{}});
    EXPECT_EQ(ids(), original_) << "the active tab holds no document";
}

TEST_F(TabBar, TheStripShowsOneTabPerDocumentTab) {
    harness_.run([&](ui::Context& ctx) { show_tab_bar(ctx, *app_); });
    harness_.run([&](ui::Context& ctx) { show_tab_bar(ctx, *app_); });
    for (const std::uint64_t id : original_) {
        EXPECT_NE(harness_.widget(app_->tab_strip.id.with("tab").with(id)), nullptr);
    }
}

} // namespace
} // namespace quorvane::app::app
