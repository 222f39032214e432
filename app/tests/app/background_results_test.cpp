// What a tab's background work leaves for it: the scanned-page check with
// its banner, and the missing-font notice.
#include "app/src/app/app_state.hpp"
#include "app/src/app/file_panels.hpp"
#include "app/src/app/font_packs.hpp"
#include "app/src/app/tabs/scan_check.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/tabs/upkeep.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/tests/support/scan_pages_pdf.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <expected>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace quorvane::app::app {
namespace {

using quorvane::testing::scan_pages_pdf;
using quorvane::testing::scanned_page;
using quorvane::testing::ScanPage;
using quorvane::testing::text_only_page;

class BackgroundResults : public ::testing::Test {
protected:
    void SetUp() override {
        i18n::set_thread_language(i18n::UiLanguage::English);
        auto engine = core::engine::initialize_pdf_engine();
        ASSERT_TRUE(engine.has_value()) << core::error::to_string(engine.error());
        app_.emplace(build_app_state(AppStart{.engine_status = *engine}, &storage_));
    }
    void TearDown() override { i18n::set_thread_language(i18n::UiLanguage::French); }

    // Opens a generated document in a new tab and waits for the open and
    // for the scanned-page check it starts.
    std::string open(const std::vector<ScanPage>& pages, const std::string& name = "doc.pdf") {
        const auto path = temp_.path() / name;
        std::ofstream(path, std::ios::binary) << scan_pages_pdf(pages);
        tabs::open_path_in_tab(app(), path.string(), std::nullopt);
        EXPECT_TRUE(quorvane::testing::settle_open_jobs(app()));
        EXPECT_TRUE(tab().document);
        return path.string();
    }

    // Runs the check again and waits for its answer.
    void check_again(bool request_banner) {
        tabs::spawn_scan_check_job(app().repaint_handle, tab(), request_banner);
        EXPECT_TRUE(quorvane::testing::settle_open_jobs(app()));
    }

    std::vector<const Toast*> font_toasts() {
        std::vector<const Toast*> found;
        for (const Toast& toast : app().toasts.shown) {
            if (toast.buttons[0] && toast.buttons[0]->action.kind == ToastAction::Kind::DownloadFontPacks) {
                found.push_back(&toast);
            }
        }
        return found;
    }

    App& app() { return *app_; }
    tabs::Tab& tab() { return *app().active_tab; }

    quorvane::testing::MemoryStorage storage_;
    quorvane::testing::TempFolder temp_{"background-results"};
    std::optional<App> app_;
};

TEST_F(BackgroundResults, AnOpenedDocumentWithScansShowsTheBanner) {
    open({text_only_page(), scanned_page()});
    ASSERT_TRUE(tab().scanned_pages.has_value());
    EXPECT_EQ(*tab().scanned_pages, (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(tab().scanned_pages_copy, (std::vector<std::uint64_t>{1}));
    EXPECT_TRUE(tab().scan_banner_visible);
    EXPECT_FALSE(tab().scan_banner_requested);
    EXPECT_FALSE(tab().scan_check_job.has_value());
    // The check let the document go: a change may run at once.
    EXPECT_EQ(tab().document.use_count(), 1);
}

TEST_F(BackgroundResults, ADocumentWithoutScansKeepsTheBannerHidden) {
    open({text_only_page(), text_only_page()});
    ASSERT_TRUE(tab().scanned_pages.has_value());
    EXPECT_TRUE(tab().scanned_pages->empty());
    EXPECT_FALSE(tab().scan_banner_visible);
}

TEST_F(BackgroundResults, TheBannerStaysHiddenForAPathTheUserHidItFor) {
    const std::string path = open({scanned_page()}, "hidden.pdf");
    // The user hid the banner for this file: a check asked with the banner
    // stores the pages but does not show it.
    app().recent.scan_banner_hidden.push_back(path);
    tab().scan_banner_visible = false;
    check_again(true);
    EXPECT_EQ(tab().scanned_pages, std::optional<std::vector<std::uint64_t>>(std::vector<std::uint64_t>{0}));
    EXPECT_FALSE(tab().scan_banner_visible);
}

TEST_F(BackgroundResults, OnlyACheckAskedWithTheBannerMayShowIt) {
    open({scanned_page()});
    tab().scan_banner_visible = false;
    check_again(false);
    EXPECT_FALSE(tab().scan_banner_visible);
    // Closed by the user in this tab: a requested check does not bring it back.
    tab().scan_banner_closed = true;
    check_again(true);
    EXPECT_FALSE(tab().scan_banner_visible);
}

TEST_F(BackgroundResults, AnEmptyAnswerHidesTheBannerAndOnlyTheLastStartCounts) {
    open({scanned_page()});
    ASSERT_TRUE(tab().scan_banner_visible);
    tabs::apply_scan_check_answer(tab(), app(), {});
    EXPECT_FALSE(tab().scan_banner_visible);
    EXPECT_TRUE(tab().scanned_pages_copy.empty());
    ASSERT_TRUE(tab().scanned_pages.has_value());

    // Two starts in a row: the first would find page 0, the second (its
    // thread refused) answers the empty list at once. Only the second
    // answer is applied, even once the first check has finished.
    tabs::spawn_scan_check_job(app().repaint_handle, tab(), false);
    const jobs::ThreadStarter refuse = [](std::string, std::function<void()>)
        -> std::expected<std::jthread, std::string> { return std::unexpected(std::string("refused")); };
    tabs::spawn_scan_check_job(app().repaint_handle, tab(), false, refuse);
    ASSERT_EQ(tab().replaced_scan_checks.size(), 1u);
    const jobs::DoneFlag first_done = tab().replaced_scan_checks[0].done;
    EXPECT_TRUE(tabs::take_scan_check_answer(tab(), app()));
    EXPECT_EQ(tab().scanned_pages, std::optional<std::vector<std::uint64_t>>(std::vector<std::uint64_t>{}));
    tab().replaced_scan_checks[0].thread.join();
    EXPECT_TRUE(first_done->load());
    EXPECT_FALSE(tabs::take_scan_check_answer(tab(), app()));
    EXPECT_EQ(tab().scanned_pages, std::optional<std::vector<std::uint64_t>>(std::vector<std::uint64_t>{}));
}

TEST_F(BackgroundResults, AfterAChangeTheCheckRestartsOnlyWhereItIsWorthIt) {
    struct Case {
        const char* name;
        std::optional<std::vector<std::uint64_t>> last_answer;
        std::uint64_t pages;
        bool restarts;
    };
    const Case cases[] = {
        {"scans known, many pages", std::vector<std::uint64_t>{0}, 101, true},
        {"no scan found, 100 pages", std::vector<std::uint64_t>{}, 100, true},
        {"no scan found, 101 pages", std::vector<std::uint64_t>{}, 101, false},
        {"never answered, no check running", std::nullopt, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(std::vector<ScanPage>(c.pages, text_only_page("x")), std::string(c.name) + ".pdf");
        tab().scanned_pages = c.last_answer;
        tabs::restart_scan_check_after_change(app());
        EXPECT_EQ(tab().scan_check_job.has_value(), c.restarts);
        EXPECT_TRUE(quorvane::testing::settle_open_jobs(app()));
    }
}

TEST_F(BackgroundResults, FontScriptsAreNamedInTheirOrder) {
    const auto text = [](std::vector<std::uint8_t> codes) { return font_scripts_text(codes); };
    EXPECT_EQ(text({}), "");
    EXPECT_EQ(text({3}), "Korean");
    EXPECT_EQ(text({0, 3}), "Japanese and Korean");
    EXPECT_EQ(text({0, 1, 3}), "Japanese, Simplified Chinese and Korean");
    i18n::set_thread_language(i18n::UiLanguage::French);
    EXPECT_EQ(text({2, 0}), "chinois traditionnel et japonais");
}

TEST_F(BackgroundResults, TheMissingFontNoticeIsShownOnceWhenTheCheckHasListedTheScripts) {
    open({text_only_page()});
    ASSERT_TRUE(tab().font_check_pending);
    // The document's check has not run yet: no decision.
    missing_fonts_notice(app());
    EXPECT_TRUE(font_toasts().empty());
    EXPECT_TRUE(tab().font_check_pending);

    ASSERT_TRUE(tab().document->missing_font_scripts->set({0, 3}));
    missing_fonts_notice(app());
    ASSERT_EQ(font_toasts().size(), 1u);
    const Toast& toast = *font_toasts()[0];
    EXPECT_EQ(toast.kind, ToastKind::Info);
    EXPECT_EQ(toast.duration, std::optional<double>(15.0));
    EXPECT_EQ(toast.text, i18n::tr_args("fonts-missing-notice", {{"scripts", std::string("Japanese and Korean")}}));
    EXPECT_EQ(toast.buttons[0]->label, "Download fonts");
    EXPECT_EQ(toast.buttons[0]->action.scripts, (std::vector<std::uint8_t>{0, 3}));
    EXPECT_FALSE(tab().font_check_pending);

    // Not again for this installation of the document.
    app().toasts.shown.clear();
    missing_fonts_notice(app());
    EXPECT_TRUE(font_toasts().empty());
}

TEST_F(BackgroundResults, PacksInstalledOrComingAreNotOffered) {
    struct Case {
        const char* name;
        std::vector<FontScript> installed;
        std::vector<FontScript> downloading;
        std::optional<std::vector<std::uint8_t>> offered;
    };
    const Case cases[] = {
        {"Japanese being downloaded", {}, {FontScript::Japanese}, std::vector<std::uint8_t>{3}},
        {"Korean installed", {FontScript::Korean}, {}, std::vector<std::uint8_t>{0}},
        {"all installed or coming", {FontScript::Korean}, {FontScript::Japanese}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open({text_only_page()}, std::string(c.name) + ".pdf");
        app().toasts.shown.clear();
        app().installed_font_packs = c.installed;
        app().font_pack_downloads.clear();
        for (const FontScript script : c.downloading) {
            app().font_pack_downloads.push_back(FontPackDownload{script});
        }
        ASSERT_TRUE(tab().document->missing_font_scripts->set({0, 3}));
        missing_fonts_notice(app());
        EXPECT_FALSE(tab().font_check_pending);
        if (c.offered) {
            ASSERT_EQ(font_toasts().size(), 1u);
            EXPECT_EQ(font_toasts()[0]->buttons[0]->action.scripts, *c.offered);
        } else {
            EXPECT_TRUE(font_toasts().empty());
        }
    }
}

TEST_F(BackgroundResults, AnInactiveTabDecidesItsNoticeOnlyOnceItIsShown) {
    open({text_only_page()});
    ASSERT_TRUE(tab().document->missing_font_scripts->set({1}));
    app().polling_background_tab = true;
    missing_fonts_notice(app());
    app().polling_background_tab = false;
    EXPECT_TRUE(font_toasts().empty());
    EXPECT_TRUE(tab().font_check_pending);
    missing_fonts_notice(app());
    EXPECT_EQ(font_toasts().size(), 1u);
}

TEST_F(BackgroundResults, NewFontPacksReloadTheDocumentOnlyWhenTheTabHoldsItAlone) {
    open({text_only_page(), scanned_page()});
    core::document::OpenDocument& document = *tab().document;
    const auto* before = &document.engine_document->document();
    const std::uint64_t reloads = document.engine_document->structural_changes.load();
    const std::uint64_t counter = document.edit_counter;
    tab().font_reload_pending = true;

    // A job still reads the document: nothing yet, the reload stays due.
    auto reader = tab().document;
    apply_installed_font_packs(app());
    EXPECT_TRUE(tab().font_reload_pending);
    EXPECT_EQ(document.engine_document->structural_changes.load(), reloads);

    // Once free, the engine reads it again; its content and state stay.
    reader.reset();
    apply_installed_font_packs(app());
    EXPECT_FALSE(tab().font_reload_pending);
    EXPECT_EQ(document.engine_document->structural_changes.load(), reloads + 1);
    EXPECT_NE(&document.engine_document->document(), before);
    EXPECT_EQ(document.edit_counter, counter);
    EXPECT_FALSE(document.modified);
    EXPECT_EQ(core::engine::document_page_count(document), 2u);
}

TEST_F(BackgroundResults, ReadersAreHandedToTheActiveTabAndFinishedOnesReleased) {
    open({text_only_page()});
    std::atomic<bool> release{false};
    const auto job = [](std::function<void()> body) {
        return tabs::DocumentJob{.thread = jobs::spawn_job_thread("lecture", std::move(body))};
    };
    tabs::DocumentJob finished = job([] {});
    finished.thread.thread.join();
    tabs::DocumentJob running = job([&] {
        while (!release.load()) {
            std::this_thread::yield();
        }
    });
    const jobs::DoneFlag running_done = running.thread.done;
    tabs::DocumentJob handed = job([] {});
    const jobs::DoneFlag handed_done = handed.thread.done;
    tab().document_jobs.push_back(std::move(finished));
    tab().document_jobs.push_back(std::move(running));
    app().reader_jobs.push_back(std::move(handed));

    const auto before = std::chrono::steady_clock::now();
    reset_file_panels_for_document(app());
    EXPECT_TRUE(app().reader_jobs.empty());
    ASSERT_EQ(tab().document_jobs.size(), 2u);
    // The running reader stays first; the handed one follows, whatever its state.
    EXPECT_EQ(tab().document_jobs[0].thread.done, running_done);
    EXPECT_EQ(tab().document_jobs[1].thread.done, handed_done);
    // Queued panel reads wait the quiet time from now.
    ASSERT_TRUE(app().document_queries_not_before.has_value());
    EXPECT_GE(*app().document_queries_not_before, before + document_query_quiet_time);
    release = true;
    for (tabs::DocumentJob& reader : tab().document_jobs) {
        reader.thread.thread.join();
    }
}

} // namespace
} // namespace quorvane::app::app
