#include "app/src/app/tab_bar.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/src/app/tabs/upkeep.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/window_driver.hpp"
#include "core/src/engine/pdf_engine.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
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

TEST_F(TabBar, TabsWithoutADocumentHaveNoPathToCopyOrShow) {
    tabs::tab_at(*app_, 1).path = "/tmp/reports/annual.pdf";
    harness_.run([&](ui::Context& ctx) {
        const std::vector<widgets::TabStripAction> actions = {
            act::TabMenu{widgets::TabMenuCommand::CopyPath, 0},
            act::TabMenu{widgets::TabMenuCommand::CopyPath, 1},
            act::TabMenu{widgets::TabMenuCommand::ShowInFolder, 1}};
        apply_tab_strip_actions(ctx, *app_, actions);
    });
    EXPECT_EQ(harness_.clipboard(), "");
    EXPECT_TRUE(app_->toasts.shown.empty());
}

TEST_F(TabBar, CloseToTheRightKeepsTheTabOfTheMenuActive) {
    const auto& o = original_;
    apply({act::Activate{3}});
    ASSERT_EQ(active_id(), o[3]);
    apply({act::TabMenu{widgets::TabMenuCommand::CloseToTheRight, 1}});
    EXPECT_EQ(ids(), (std::vector<std::uint64_t>{o[0], o[1]}));
    EXPECT_EQ(active_id(), o[1]);
    apply({act::TabMenu{widgets::TabMenuCommand::CloseToTheRight, 1}});
    EXPECT_EQ(ids(), (std::vector<std::uint64_t>{o[0], o[1]})) << "the last tab closes nothing";
    EXPECT_EQ(active_id(), o[1]);
}

TEST_F(TabBar, LabelsFollowThePathTheyWereMadeFrom) {
    i18n::set_thread_language(i18n::UiLanguage::English);
    struct Case {
        std::string_view name;
        std::optional<std::string> path;
        std::string title;
    };
    const Case cases[] = {
        {"capital extension dropped", "/docs/Report.PDF", "Report"},
        {"a further extension kept", "/docs/a.pdf.bak", "a.pdf.bak"},
        {"nothing before the extension", "/docs/.pdf", ".pdf"},
        {"a blank tab", std::nullopt, "Welcome"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tabs::Tab& tab = tabs::tab_at(*app_, 1);
        tab.label.reset();
        tab.path = c.path;
        refresh_tab_label(tab);
        ASSERT_TRUE(tab.label);
        EXPECT_EQ(tab.label->title, c.title);
        EXPECT_EQ(tab.label->tooltip, c.path);
    }
    tabs::Tab& tab = tabs::tab_at(*app_, 1);
    tab.path = "/docs/kept.pdf";
    refresh_tab_label(tab);
    tab.label->title = "cached";
    refresh_tab_label(tab);
    EXPECT_EQ(tab.label->title, "cached") << "the same path keeps the label";
    tab.path = "/docs/other.pdf";
    refresh_tab_label(tab);
    EXPECT_EQ(tab.label->title, "other");
}

TEST_F(TabBar, NoStripWithASingleTab) {
    const ui::LayerId bar{ui::Order::Background, ui::Id::of("tab-bar")};
    harness_.run([&](ui::Context& ctx) { show_tab_bar(ctx, *app_); });
    EXPECT_TRUE(harness_.layer_shown(bar));
    while (tabs::tab_count(*app_) > 1) {
        app_->tabs.pop_back();
    }
    app_->active_tab_index = 0;
    app_->tabs.resize(1);
    harness_.run([&](ui::Context& ctx) { show_tab_bar(ctx, *app_); });
    EXPECT_FALSE(harness_.layer_shown(bar));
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

namespace quorvane::app::app {
namespace {

namespace act = widgets::tab_action;

class TabStripInWindow : public ::testing::Test {
protected:
    void SetUp() override {
        i18n::set_thread_language(i18n::UiLanguage::English);
        driver_.frame();
        driver_.open(driver_.write_pdf("first.pdf", 2));
        driver_.open(driver_.write_pdf("annual.pdf", 2));
        for (int i = 0; i < 6; ++i) {
            driver_.frame();
        }
    }
    App& app() { return driver_.app(); }
    ui::Vec2 tab_centre(std::uint64_t index) {
        const ui::WidgetRect* w =
            driver_.harness().widget(app().tab_strip.id.with("tab").with(tabs::tab_at(app(), index).id));
        EXPECT_NE(w, nullptr);
        return w != nullptr ? w->rect.center() : ui::Vec2{};
    }
    // Passes run by one frame after a click at `pos`.
    std::uint64_t passes_of_a_click(ui::Vec2 pos) {
        const std::uint64_t before = driver_.harness().ctx().cumulative_pass_nr();
        driver_.harness().click(pos);
        driver_.frame();
        return driver_.harness().ctx().cumulative_pass_nr() - before;
    }

    quorvane::testing::WindowDriver driver_{"tab-strip"};
};

TEST_F(TabStripInWindow, SwitchingTabsRunsThePassAgain) {
    ASSERT_EQ(tabs::tab_count(app()), 2u);
    ASSERT_EQ(app().active_tab_index, 1u);
    const std::uint64_t first = tabs::tab_at(app(), 0).id;
    EXPECT_EQ(passes_of_a_click(tab_centre(0)), 2u);
    EXPECT_EQ(app().active_tab->id, first);
    driver_.frame();
    EXPECT_EQ(passes_of_a_click(tab_centre(0)), 1u) << "the active tab clicked again";
}

TEST_F(TabStripInWindow, CopyPathCopiesTheDocumentsPathAndSaysSo) {
    const std::string path = *app().active_tab->document->file_path;
    driver_.harness().run([&](ui::Context& ctx) {
        const std::vector<widgets::TabStripAction> actions = {act::TabMenu{widgets::TabMenuCommand::CopyPath, 1}};
        apply_tab_strip_actions(ctx, app(), actions);
    });
    EXPECT_EQ(driver_.harness().clipboard(), path);
    ASSERT_FALSE(app().toasts.shown.empty());
    EXPECT_EQ(app().toasts.shown.back().kind, ToastKind::Success);
    EXPECT_NE(app().toasts.shown.back().text.find("annual.pdf"), std::string::npos);
    EXPECT_EQ(tabs::tab_at(app(), 1).label->title, "annual");
    EXPECT_EQ(tabs::tab_at(app(), 1).label->tooltip, std::optional<std::string>(path));
}

} // namespace
} // namespace quorvane::app::app
