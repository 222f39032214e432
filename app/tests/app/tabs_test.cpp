#include "app/src/app/app_state.hpp"
#include "app/src/app/open_results.hpp"
#include "app/src/app/tabs/reopen.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <set>

#include <chrono>
#include <fstream>
#include <thread>

namespace quorvane::app::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Tabs : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = core::engine::initialize_pdf_engine();
        ASSERT_TRUE(engine.has_value()) << core::error::to_string(engine.error());
        engine_ = *engine;
    }

    App make_app(std::map<std::string, std::string, std::less<>> stored = {}) {
        storage_ = quorvane::testing::MemoryStorage(std::move(stored));
        return build_app_state(AppStart{.engine_status = engine_}, &storage_);
    }

    std::string write_pdf(const std::string& name, int pages) {
        const fs::path path = temp_.path() / name;
        std::ofstream(path, std::ios::binary) << quorvane::testing::many_pages_pdf(pages);
        return path.string();
    }

    static void settle(App& app) {
        ASSERT_TRUE(quorvane::testing::settle_open_jobs(app)) << "open jobs did not finish";
    }

    static std::vector<std::uint64_t> ids(const App& app) {
        std::vector<std::uint64_t> out;
        for (std::uint64_t i = 0; i < tabs::tab_count(app); ++i) {
            out.push_back(tabs::tab_at(app, i).id);
        }
        return out;
    }

    core::engine::PdfEngine engine_;
    quorvane::testing::MemoryStorage storage_;
    quorvane::testing::TempFolder temp_{"tabs"};
};

TEST_F(Tabs, InsertingKeepsTheActiveSlotEmpty) {
    App app = make_app();
    EXPECT_EQ(tabs::insert_new_tab(app, 7), 1u); // appended: the count before
    EXPECT_EQ(app.active_tab_index, 0u);
    EXPECT_EQ(tabs::insert_new_tab(app, 0), 0u);
    EXPECT_EQ(app.active_tab_index, 1u);
    EXPECT_EQ(app.tabs[1], nullptr);
    EXPECT_NE(app.tabs[0], nullptr);
    EXPECT_NE(app.tabs[2], nullptr);
    const auto all = ids(app);
    EXPECT_EQ(std::set<std::uint64_t>(all.begin(), all.end()).size(), 3u); // ids never repeat
}

TEST_F(Tabs, SwitchingMovesBoxesAndKeepsTheWindowsThumbnailSize) {
    App app = make_app();
    tabs::insert_new_tab(app, 1);
    app.active_tab->organize.thumbnail_size = 250.4f;
    const std::uint64_t first = app.active_tab->id;
    const tabs::Tab* second = app.tabs[1].get();
    tabs::switch_to_tab(app, 1);
    EXPECT_EQ(app.active_tab.get(), second); // the same box, not a copy
    EXPECT_EQ(app.active_tab_index, 1u);
    EXPECT_EQ(app.tabs[1], nullptr);
    ASSERT_NE(app.tabs[0], nullptr);
    EXPECT_EQ(app.tabs[0]->id, first);
    EXPECT_EQ(app.active_tab->organize.thumbnail_size, 250.0f);

    // Refused: the same tab, out of range, held.
    tabs::switch_to_tab(app, 1);
    tabs::switch_to_tab(app, 2);
    app.tab_switch_held = 1;
    tabs::switch_to_tab(app, 0);
    EXPECT_EQ(app.active_tab_index, 1u);
    EXPECT_EQ(app.active_tab.get(), second);
}

TEST_F(Tabs, OpeningUsesTheBlankTabThenANewTabAfterIt) {
    App app = make_app();
    const std::string a = write_pdf("a.pdf", 2);
    const std::string b = write_pdf("b.pdf", 3);
    tabs::open_path_in_tab(app, a, std::nullopt);
    EXPECT_EQ(tabs::tab_count(app), 1u);
    EXPECT_TRUE(app.active_tab->open_job);
    EXPECT_FALSE(app.active_tab->close_if_open_fails);
    settle(app);
    ASSERT_TRUE(app.active_tab->document);
    EXPECT_EQ(app.active_tab->document->file_path, std::optional(a));
    EXPECT_EQ(core::engine::document_page_count(*app.active_tab->document), 2u);

    tabs::open_path_in_tab(app, b, std::nullopt);
    EXPECT_EQ(tabs::tab_count(app), 2u);
    EXPECT_EQ(app.active_tab_index, 1u);
    EXPECT_TRUE(app.active_tab->close_if_open_fails);
    settle(app);
    ASSERT_TRUE(app.active_tab->document);
    EXPECT_EQ(core::engine::document_page_count(*app.active_tab->document), 3u);
    EXPECT_EQ(app.recent.paths, (std::vector<std::string>{b, a}));

    // Opening a path already shown switches to its tab, reads nothing again
    // and moves it to the front of the recent files.
    const auto serial = tabs::tab_at(app, 0).document_serial;
    tabs::open_path_in_tab(app, temp_.path().string() + "//a.pdf", std::nullopt);
    EXPECT_EQ(app.active_tab_index, 0u);
    EXPECT_FALSE(app.active_tab->open_job);
    EXPECT_EQ(app.active_tab->document_serial, serial);
    EXPECT_EQ(tabs::tab_count(app), 2u);
    EXPECT_EQ(app.recent.paths.front(), temp_.path().string() + "//a.pdf");
    EXPECT_EQ(app.recent.paths.size(), 2u);
}

TEST_F(Tabs, AFailedOpenInItsOwnTabClosesItAndIsReported) {
    App app = make_app();
    const std::string a = write_pdf("a.pdf", 1);
    tabs::open_path_in_tab(app, a, std::nullopt);
    settle(app);
    const std::string missing = (temp_.path() / "missing.pdf").string();
    tabs::open_path_in_tab(app, missing, std::nullopt);
    EXPECT_EQ(tabs::tab_count(app), 2u);
    settle(app);
    EXPECT_EQ(tabs::tab_count(app), 1u);
    EXPECT_EQ(app.active_tab->document->file_path, std::optional(a));
    ASSERT_EQ(app.failed_opens.size(), 1u);
    EXPECT_EQ(app.failed_opens[0].path, missing);
    const auto* access = app.failed_opens[0].error.get_if<core::error::FileAccess>();
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->error.code.value(), ENOENT);
}

TEST_F(Tabs, AFailedOpenInTheBlankTabStaysAndReadsAgain) {
    App app = make_app();
    const std::string path = (temp_.path() / "later.pdf").string();
    tabs::open_path_in_tab(app, path, std::nullopt);
    settle(app);
    EXPECT_EQ(tabs::tab_count(app), 1u);
    ASSERT_TRUE(app.active_tab->open_failure);
    EXPECT_FALSE(app.active_tab->document);
    EXPECT_EQ(tabs::find_tab_with_path(app, path).match, tabs::TabMatch::Idle);

    // The file appears; opening it again reads it in the same tab.
    std::ofstream(path, std::ios::binary) << quorvane::testing::many_pages_pdf(4);
    tabs::insert_new_tab(app, 1);
    tabs::switch_to_tab(app, 1);
    const std::uint64_t failed_tab = tabs::tab_at(app, 0).id;
    tabs::open_path_in_tab(app, path, std::nullopt);
    EXPECT_EQ(app.active_tab_index, 0u);
    EXPECT_EQ(app.active_tab->id, failed_tab);
    settle(app);
    ASSERT_TRUE(app.active_tab->document);
    EXPECT_FALSE(app.active_tab->open_failure);
    EXPECT_EQ(tabs::tab_count(app), 2u);
}

TEST_F(Tabs, ADamagedFileFailsThroughTheEngine) {
    App app = make_app();
    const fs::path path = temp_.path() / "broken.pdf";
    std::ofstream(path, std::ios::binary) << "not a pdf at all";
    tabs::open_path_in_tab(app, path.string(), std::nullopt);
    settle(app);
    ASSERT_TRUE(app.active_tab->open_failure);
    EXPECT_FALSE(app.active_tab->open_failure->error.is<core::error::FileAccess>());
}

TEST_F(Tabs, ClosingTabs) {
    App app = make_app();
    tabs::open_path_in_tab(app, write_pdf("a.pdf", 1), std::nullopt);
    tabs::open_path_in_tab(app, write_pdf("b.pdf", 1), std::nullopt);
    tabs::open_path_in_tab(app, write_pdf("c.pdf", 1), std::nullopt);
    settle(app);
    ASSERT_EQ(tabs::tab_count(app), 3u);
    const auto before = ids(app);
    tabs::switch_to_tab(app, 1);
    tabs::close_tab(app, 1); // the active one: the next tab takes its place
    EXPECT_EQ(ids(app), (std::vector<std::uint64_t>{before[0], before[2]}));
    EXPECT_EQ(app.active_tab->id, before[2]);
    EXPECT_EQ(app.active_tab_index, 1u);
    tabs::close_tab(app, 1); // the last of the list: the one before
    EXPECT_EQ(app.active_tab->id, before[0]);
    EXPECT_EQ(app.active_tab_index, 0u);
    tabs::close_tab(app, 0); // the last tab becomes blank
    EXPECT_EQ(tabs::tab_count(app), 1u);
    EXPECT_FALSE(app.active_tab->document);
    EXPECT_FALSE(app.active_tab->path);
    EXPECT_NE(app.active_tab->id, before[0]);
}

TEST_F(Tabs, ClosingATabWhileItOpensAbandonsTheResult) {
    App app = make_app();
    tabs::open_path_in_tab(app, write_pdf("a.pdf", 1), std::nullopt);
    settle(app);
    tabs::open_path_in_tab(app, write_pdf("big.pdf", 200), std::nullopt);
    const std::uint64_t opening = app.active_tab->id;
    tabs::close_tab(app, app.active_tab_index);
    EXPECT_EQ(tabs::tab_count(app), 1u);
    EXPECT_NE(app.active_tab->id, opening);
    settle(app);
    EXPECT_TRUE(app.failed_opens.empty());
    // The abandoned job's thread is joined once it has ended.
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (app.abandoned_jobs.reap() != 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(app.abandoned_jobs.size(), 0u);
}

TEST_F(Tabs, TheLastSessionIsReopened) {
    const std::string a = write_pdf("a.pdf", 5);
    const std::string b = write_pdf("b.pdf", 2);
    App app = make_app(
        {{"preferences", "reopen=1\n"},
         {"data-schema", "2"},
         {"open-document", "7\n3\t" + a + "\n9\t" + b + "\n1\t" + a + "\n"}});
    EXPECT_TRUE(app.restored);
    ASSERT_EQ(tabs::tab_count(app), 2u);
    EXPECT_EQ(app.active_tab_index, 1u); // 7 bounded by the count
    settle(app);
    EXPECT_EQ(tabs::tab_at(app, 0).current_page, std::optional<std::uint64_t>(3));
    EXPECT_EQ(tabs::tab_at(app, 1).document->file_path, std::optional(b));
    // Page 9 is past the end of b: the tab stays at its start.
    EXPECT_EQ(tabs::tab_at(app, 1).current_page, std::optional<std::uint64_t>(0));
}

TEST_F(Tabs, ReopenOffReadsNoList) {
    App app = make_app({{"open-document", "0\n0\t/tmp/none.pdf"}});
    EXPECT_FALSE(app.restored);
    EXPECT_FALSE(app.active_tab->open_job);
    EXPECT_FALSE(app.active_tab->path);
}

TEST_F(Tabs, TheStartDocumentClosesItsTabWhenItFails) {
    storage_ = quorvane::testing::MemoryStorage();
    App app = build_app_state(
        AppStart{.engine_status = engine_, .start_document = (temp_.path() / "none.pdf").string()},
        &storage_);
    EXPECT_TRUE(app.active_tab->close_if_open_fails);
    settle(app);
    EXPECT_EQ(tabs::tab_count(app), 1u);
    EXPECT_FALSE(app.active_tab->path);
    EXPECT_EQ(app.failed_opens.size(), 1u);
}

TEST(ReopenList, Lines) {
    EXPECT_EQ(
        tabs::parse_open_document_line(" 4 \t /a b.pdf "),
        std::optional(tabs::ReopenEntry{4, "/a b.pdf"}));
    EXPECT_EQ(
        tabs::parse_open_document_line("x\t/a.pdf"), std::optional(tabs::ReopenEntry{0, "/a.pdf"}));
    EXPECT_EQ(tabs::parse_open_document_line("/c.pdf"), std::optional(tabs::ReopenEntry{0, "/c.pdf"}));
    EXPECT_EQ(tabs::parse_open_document_line("3\t  "), std::nullopt);
    const tabs::ReopenList list = tabs::parse_reopen_list("+2\r\n1\t/a.pdf\n\n/b.pdf");
    EXPECT_EQ(list.active, 2u);
    EXPECT_EQ(
        list.entries,
        (std::vector<tabs::ReopenEntry>{{1, "/a.pdf"}, {0, "/b.pdf"}}));
}

} // namespace
} // namespace quorvane::app::app
