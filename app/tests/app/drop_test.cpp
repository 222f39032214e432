// Files dropped on the window and documents handed over by later launches:
// the decision for a batch, the organiser's gap under the pointer, and whole
// frames of the window with synthetic drops and hand-overs.
#include "app/src/app/drop.hpp"
#include "app/src/app/drop_insertion.hpp"
#include "app/src/app/tabs/organize_state.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/tests/app/window_driver.hpp"
#include "core/src/engine/page_queries.hpp"

namespace quorvane::app::app {
namespace {

namespace fs = std::filesystem;
using DropKind = DropDecision::Kind;
using Paths = std::vector<fs::path>;

// ---- the decision -------------------------------------------------------------------------

TEST(GeneralDropDecision, FollowsTheBatchAndItsOrigin) {
    struct Case {
        const char* name;
        Paths batch;
        BatchOrigin origin;
        std::optional<std::uint64_t> gap;
        DropDecision expected;
    };
    const auto dropped = BatchOrigin::Dropped;
    const auto handed = BatchOrigin::HandedOver;
    const Case cases[] = {
        {"one PDF opens", {"/d/a.pdf"}, dropped, {}, {DropKind::OpenInTabs, {"/d/a.pdf"}}},
        {"a PDF and a zip open the PDF", {"/d/a.pdf", "/d/b.zip"}, dropped, {}, {DropKind::OpenInTabs, {"/d/a.pdf"}}},
        {"two PDFs ask", {"/d/a.pdf", "/d/B.PDF"}, dropped, {}, {DropKind::AskUser, {"/d/a.pdf", "/d/B.PDF"}}},
        {"one image asks", {"/d/s.png"}, dropped, {}, {DropKind::AskUser, {"/d/s.png"}}},
        {"Markdown alone asks (convert)", {"/d/n.md"}, dropped, {}, {DropKind::AskUser, {"/d/n.md"}}},
        {"Markdown beside a PDF is set aside", {"/d/n.md", "/d/a.pdf"}, dropped, {}, {DropKind::OpenInTabs, {"/d/a.pdf"}}},
        {"an office document opens", {"/d/l.docx"}, dropped, {}, {DropKind::OpenInTabs, {"/d/l.docx"}}},
        {"a folder does nothing", {"/d/folder"}, dropped, {}, {}},
        {"an unknown kind does nothing", {"/d/x.zip"}, dropped, {}, {}},
        {"handed over: PDFs and office open, images do not", {"/d/a.pdf", "/d/s.png", "/d/l.odt"}, handed, {},
         {DropKind::OpenInTabs, {"/d/a.pdf", "/d/l.odt"}}},
        {"handed over: an image alone does nothing", {"/d/s.png"}, handed, {}, {}},
        {"on the grid: the PDFs are inserted", {"/d/s.png", "/d/a.pdf", "/d/b.pdf"}, dropped, 3,
         {DropKind::InsertIntoDocument, {"/d/a.pdf", "/d/b.pdf"}, 3}},
        {"on the grid without a PDF: the usual rule", {"/d/s.png"}, dropped, 3, {DropKind::AskUser, {"/d/s.png"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(general_drop_decision(c.batch, c.origin, c.gap), c.expected);
    }
}

TEST(DroppedFilesSkippedNotice, NamesEveryPathTheDecisionLeavesOut) {
    const Paths batch{"/d/a.pdf", "/d/b.zip", "/d//a.pdf", "/d/folder/"};
    const DropDecision decision{DropKind::OpenInTabs, {"/d/a.pdf"}};
    const std::vector<std::string> expected{
        i18n::tr_args("drop-skipped-name", {{"name", "b.zip"}}),
        i18n::tr_args("drop-skipped-name", {{"name", "folder"}}),
    };
    EXPECT_EQ(dropped_files_skipped_notice(batch, decision), expected);
    EXPECT_TRUE(dropped_files_skipped_notice({}, decision).empty());
}

TEST(OrganizerGapIndex, FindsTheGapBetweenThumbnails) {
    // Four columns of 100-point thumbnails, ten pages: rows of 4, 4 and 2.
    tabs::OrganizerGrid grid{
        .rect_known = true, .max_x = 1000, .max_y = 1000, .layout_known = true, .page_count = 10,
        .columns = 4, .thumbnail_size = 100, .offset_x = 8, .origin_x = 50, .origin_y = 40};
    const float column = 132.0f; // thumbnail + 32
    const float row = 150.0f;    // thumbnail + 30 + 20
    struct Case {
        const char* name;
        float x, y;
        std::uint64_t gap;
    };
    const Case cases[] = {
        {"left half of the first page", 50 + 8 + 10, 40 + 30, 0},
        {"right half of the first page", 50 + 8 + 90, 40 + 30, 1},
        {"left half of the first page of the second row", 50 + 8 + 10, 40 + 24 + row + 20, 4},
        {"far right of the first row", 50 + 8 + 10 * column, 40 + 30, 4},
        {"right of the last page of the last row", 50 + 8 + 2 * column + 90, 40 + 24 + 2 * row + 20, 10},
        {"below every row", 50 + 8 + 10, 40 + 24 + 9 * row, 8},
        {"above and left of the grid", -500, -500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(organizer_gap_index(grid, c.x, c.y), c.gap);
    }
    grid.layout_known = false;
    EXPECT_EQ(organizer_gap_index(grid, 400, 400), 0u);
    grid.layout_known = true;
    grid.page_count = 0;
    EXPECT_EQ(organizer_gap_index(grid, 400, 400), 0u);
}

TEST(ScriptsUnfollowedNotice, NamesThreeFieldsAtMost) {
    EXPECT_EQ(scripts_unfollowed_notice({}), "");
    const auto name = [](const char* n) { return i18n::tr_args("drop-skipped-name", {{"name", n}}); };
    EXPECT_EQ(
        scripts_unfollowed_notice({"a", "b"}),
        i18n::tr_args("merge-scripts-unfollowed", {{"names", name("a") + ", " + name("b")}}));
    EXPECT_EQ(
        scripts_unfollowed_notice({"a", "b", "c", "d"}),
        i18n::tr_args(
            "merge-scripts-unfollowed", {{"names", name("a") + ", " + name("b") + ", " + name("c") + ", …"}}));
}

// ---- whole frames -------------------------------------------------------------------------

class Drops : public ::testing::Test {
protected:
    void SetUp() override {
        driver_.frame();
        driver_.frame();
    }
    App& app() { return driver_.app(); }
    ui::testing::Harness& harness() { return driver_.harness(); }

    std::size_t documents_open() {
        std::size_t n = 0;
        for (std::uint64_t i = 0; i < tabs::tab_count(app()); ++i) {
            n += tabs::tab_at(app(), i).document ? 1 : 0;
        }
        return n;
    }
    bool opening() {
        for (std::uint64_t i = 0; i < tabs::tab_count(app()); ++i) {
            if (tabs::tab_at(app(), i).open_job) {
                return true;
            }
        }
        return false;
    }
    void settle() {
        ASSERT_TRUE(driver_.frames_until([&] { return !opening(); })) << "open jobs did not finish";
    }
    std::vector<std::string> toast_texts() {
        std::vector<std::string> out;
        for (const Toast& toast : app().toasts.shown) {
            out.push_back(toast.text);
        }
        return out;
    }
    std::string skipped_toast(std::initializer_list<const char*> names) {
        std::string joined;
        for (const char* n : names) {
            joined += (joined.empty() ? "" : ", ") + i18n::tr_args("drop-skipped-name", {{"name", n}});
        }
        return i18n::tr_args("drop-skipped-unsupported", {{"names", joined}});
    }

    quorvane::testing::WindowDriver driver_{"drops"};
};

TEST_F(Drops, EachKindOfDropEndsAsItShould) {
    const std::string a = driver_.write_pdf("a.pdf", 2);
    const std::string b = driver_.write_pdf("b.pdf", 3);
    fs::create_directories(driver_.folder() / "folder");
    std::ofstream(driver_.folder() / "x.zip") << "PK";
    struct Case {
        const char* name;
        Paths dropped;
        std::size_t documents;                       // open afterwards
        std::optional<Paths> dialog;                 // the dropped-files dialog's paths
        std::vector<std::string> toasts;             // information toasts shown
        bool open_failed = false;
    };
    const fs::path folder = driver_.folder();
    const Case cases[] = {
        {"one PDF opens in a tab", {a}, 1, {}, {}},
        {"several PDFs ask", {a, b}, 0, Paths{a, b}, {}},
        {"a file of no known kind is named", {folder / "x.zip"}, 0, {}, {skipped_toast({"x.zip"})}},
        {"a folder is named", {folder / "folder"}, 0, {}, {skipped_toast({"folder"})}},
        {"a PDF with a zip opens the PDF and names the zip", {folder / "x.zip", a}, 1, {}, {skipped_toast({"x.zip"})}},
        {"a missing file fails to open", {folder / "gone.pdf"}, 0, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quorvane::testing::WindowDriver driver("drop-case");
        driver.frame();
        driver.frame();
        driver.harness().drop_files(c.dropped);
        driver.frame();
        App& state = driver.app();
        ASSERT_TRUE(driver.frames_until([&] {
            for (std::uint64_t i = 0; i < tabs::tab_count(state); ++i) {
                if (tabs::tab_at(state, i).open_job) {
                    return false;
                }
            }
            return true;
        }));
        std::size_t documents = 0;
        for (std::uint64_t i = 0; i < tabs::tab_count(state); ++i) {
            documents += tabs::tab_at(state, i).document ? 1 : 0;
        }
        EXPECT_EQ(documents, c.documents);
        if (c.dialog) {
            ASSERT_TRUE(state.blocking_dialog.has_value());
            EXPECT_EQ(state.blocking_dialog->kind, dialogs::BlockingDialog::Kind::DroppedFiles);
            EXPECT_EQ(state.blocking_dialog->paths, *c.dialog);
        } else {
            EXPECT_FALSE(state.blocking_dialog.has_value());
        }
        std::vector<std::string> texts;
        for (const Toast& toast : state.toasts.shown) {
            if (toast.kind == ToastKind::Info) {
                texts.push_back(toast.text);
            }
        }
        EXPECT_EQ(texts, c.toasts);
        const bool failed = !state.failed_opens.empty() || state.active_tab->open_failure.has_value();
        EXPECT_EQ(failed, c.open_failed);
    }
}

TEST_F(Drops, ADropOntoAnOpenDialogChangesNothing) {
    const std::string a = driver_.write_pdf("a.pdf", 1);
    app().blocking_dialog = dialogs::BlockingDialog{.kind = dialogs::BlockingDialog::Kind::Message, .text = "?"};
    harness().drop_files({a, driver_.folder() / "x.zip"});
    driver_.frame();
    driver_.frame();
    EXPECT_FALSE(opening());
    EXPECT_EQ(documents_open(), 0u);
    ASSERT_TRUE(app().blocking_dialog.has_value());
    EXPECT_EQ(app().blocking_dialog->kind, dialogs::BlockingDialog::Kind::Message);
    EXPECT_TRUE(toast_texts().empty());
}

TEST_F(Drops, WithoutTheEngineNothingIsTakenIn) {
    const std::string a = driver_.write_pdf("a.pdf", 1);
    app().engine.loaded.reset();
    app().engine.unavailable_text = "no engine";
    harness().drop_files({a, driver_.folder() / "x.zip"});
    app().open_requests->push_documents({a});
    driver_.frame();
    EXPECT_FALSE(opening());
    EXPECT_EQ(documents_open(), 0u);
    EXPECT_TRUE(toast_texts().empty());
    EXPECT_TRUE(app().waiting_paths.empty());
}

TEST_F(Drops, HandedOverDocumentsOpenInTabsAndTheWindowComesForward) {
    const std::string a = driver_.write_pdf("a.pdf", 1);
    const std::string b = driver_.write_pdf("b.pdf", 2);
    const std::string image = (driver_.folder() / "scan.png").string();
    app().open_requests->push_documents({a, image, b, "quorvane://sign/abc"});
    app().open_requests->request_raise();
    driver_.frame();
    settle();
    EXPECT_EQ(documents_open(), 2u);
    EXPECT_EQ(tabs::tab_count(app()), 2u);
    EXPECT_TRUE(app().waiting_paths.empty());
    EXPECT_TRUE(app().open_requests->take_paths().empty());
    EXPECT_TRUE(app().open_requests->take_links().empty());
    EXPECT_EQ(toast_texts(), std::vector<std::string>{skipped_toast({"scan.png"})});
    const auto& commands = harness().commands();
    const auto has = [&](ui::ViewportCommand::Kind kind) {
        return std::any_of(commands.begin(), commands.end(), [&](const auto& c) { return c.kind == kind; });
    };
    EXPECT_TRUE(has(ui::ViewportCommand::Kind::Minimized));
    EXPECT_TRUE(has(ui::ViewportCommand::Kind::Focus));
}

TEST_F(Drops, HandedOverDocumentsWaitWhileADialogIsOpen) {
    const std::string a = driver_.write_pdf("a.pdf", 1);
    app().blocking_dialog = dialogs::BlockingDialog{.kind = dialogs::BlockingDialog::Kind::Message, .text = "?"};
    app().open_requests->push_documents({a});
    driver_.frame();
    driver_.frame();
    EXPECT_EQ(app().waiting_paths, std::vector<std::string>{a});
    EXPECT_EQ(documents_open(), 0u);
    app().blocking_dialog.reset();
    driver_.frame();
    settle();
    EXPECT_TRUE(app().waiting_paths.empty());
    EXPECT_EQ(documents_open(), 1u);
}

TEST_F(Drops, TheTabsChoiceOfTheDialogOpensWhatItCan) {
    const std::string a = driver_.write_pdf("a.pdf", 1);
    const std::string b = driver_.write_pdf("b.pdf", 1);
    open_dropped_in_tabs(app(), {a, driver_.folder() / "s.png", b}, harness().ctx());
    settle();
    EXPECT_EQ(documents_open(), 2u);
    EXPECT_EQ(toast_texts(), std::vector<std::string>{skipped_toast({"s.png"})});
}

class Insertion : public Drops {
protected:
    // The active document in the organize mode with a grid of two columns.
    void open_on_grid(int pages) {
        driver_.open(driver_.write_pdf("target.pdf", pages));
        app().mode = AppMode::Organize;
        app().active_tab->organize.grid = tabs::OrganizerGrid{
            .rect_known = true, .min_x = 100, .min_y = 100, .max_x = 600, .max_y = 800,
            .layout_known = true, .page_count = static_cast<std::uint64_t>(pages), .columns = 2,
            .thumbnail_size = 100, .offset_x = 0, .origin_x = 100, .origin_y = 100};
        driver_.frame();
    }
    std::uint64_t pages() { return core::engine::document_page_count(*app().active_tab->document); }
    void drop_at(ui::Vec2 pos, Paths files) {
        harness().pointer_move(pos);
        harness().drop_files(std::move(files));
        driver_.frame();
        ASSERT_TRUE(driver_.frames_until([&] { return !app().insert_pdf_job.has_value(); }));
        driver_.frame();
    }
};

TEST_F(Insertion, PdfsDroppedOnTheGridGoIntoTheDocumentAsOneUndoStep) {
    open_on_grid(3);
    const std::string two = driver_.write_pdf("two.pdf", 2);
    const std::string one = driver_.write_pdf("one.pdf", 1);
    // The left half of the first page of the second row: before page 2.
    drop_at({100 + 10, 100 + 24 + 150 + 20}, {two, driver_.folder() / "s.png", one});
    EXPECT_EQ(pages(), 6u);
    EXPECT_EQ(app().active_tab->page_selection, (std::vector<std::uint64_t>{2, 3, 4}));
    ASSERT_FALSE(app().active_tab->history.undo.empty());
    EXPECT_EQ(app().active_tab->history.undo.back().label, "action-insert-pdf");
    EXPECT_EQ(toast_texts(), std::vector<std::string>{skipped_toast({"s.png"})});
    EXPECT_EQ(tabs::tab_count(app()), 1u);
}

TEST_F(Insertion, UnreadableFilesAreNamedAndTheOthersStillGoIn) {
    open_on_grid(2);
    const std::string one = driver_.write_pdf("one.pdf", 1);
    std::ofstream(driver_.folder() / "broken.pdf") << "not a pdf at all";
    drop_at({150, 150}, {driver_.folder() / "broken.pdf", one});
    EXPECT_EQ(pages(), 3u);
    bool warned = false;
    for (const Toast& toast : app().toasts.shown) {
        warned = warned || (toast.kind == ToastKind::Warning &&
                            toast.text.starts_with(i18n::tr_args(
                                "drop-skipped",
                                {{"names", i18n::tr_args("drop-skipped-name", {{"name", "broken.pdf"}})}})));
    }
    EXPECT_TRUE(warned);
}

TEST_F(Insertion, NothingInsertedIsAnErrorAndTheDocumentStays) {
    open_on_grid(2);
    drop_at({150, 150}, {driver_.folder() / "missing.pdf"});
    EXPECT_EQ(pages(), 2u);
    ASSERT_FALSE(app().toasts.shown.empty());
    EXPECT_EQ(app().toasts.shown.back().kind, ToastKind::Error);
    EXPECT_TRUE(app().toasts.shown.back().text.starts_with(
        i18n::tr_args("error-open", {{"name", "missing.pdf"}})));
}

TEST_F(Insertion, ADocumentThatForbidsAssemblingSaysWhy) {
    open_on_grid(2);
    app().active_tab->document->permissions.assemble = false;
    drop_at({150, 150}, {driver_.write_pdf("one.pdf", 1)});
    EXPECT_EQ(pages(), 2u);
    EXPECT_EQ(toast_texts(), std::vector<std::string>{std::string(i18n::tr("reason-restricted-assemble"))});
}

} // namespace
} // namespace quorvane::app::app
