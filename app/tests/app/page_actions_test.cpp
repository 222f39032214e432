#include "app/src/app/page_commands/page_actions.hpp"

#include "app/src/app/drop_insertion.hpp"
#include "app/src/app/hand/objects_command.hpp"
#include "app/src/app/page_commands/page_lists.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/tests/app/open_pages_app.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace quorvane::app::app {
namespace {

using Pages = std::vector<std::uint64_t>;

class PageActions : public quorvane::testing::OpenPagesApp {
protected:
    tabs::Tab& tab() { return *app().active_tab; }
    std::vector<int> rotations() {
        std::vector<int> out;
        for (std::uint64_t i = 0; i < order().size(); ++i) {
            out.push_back(rotation(i));
        }
        return out;
    }
};

struct ActionCase {
    const char* name;
    PageAction action;
    std::vector<int> widths;
    std::vector<int> rotations;
    const char* label;
};

TEST_F(PageActions, EachChangeGivesItsPagesAndIsUndoneAsOneStep) {
    const ActionCase cases[] = {
        {"rotate, a page listed twice turns twice",
         page_action::Rotate{90, {1, 1, 3}},
         {100, 110, 120, 200}, // a page turned a quarter shows its height as its width
         {0, 2, 0, 1},
         "action-rotation"},
        {"rotate anticlockwise", page_action::Rotate{-90, {0}}, {200, 110, 120, 130}, {3, 0, 0, 0}, "action-rotation"},
        {"rotation set by the edit", page_action::RotateByEdit{{0, 2}, 2}, {100, 110, 120, 130}, {2, 0, 2, 0}, "action-rotation"},
        {"delete", page_action::Delete{{2, 1}}, {100, 130}, {0, 0}, "action-deletion"},
        {"duplicate runs",
         page_action::Duplicate{{0, 1, 3}},
         {100, 110, 100, 110, 120, 130, 130},
         {0, 0, 0, 0, 0, 0, 0},
         "action-duplicate"},
        {"move to the end", page_action::Move{4, {0}}, {110, 120, 130, 100}, {0, 0, 0, 0}, "action-move"},
        {"insert blank", page_action::InsertBlank{2, 300, 400}, {100, 110, 300, 120, 130}, {0, 0, 0, 0, 0}, "action-insert-blank"},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        apply_page_action(app(), c.action);
        EXPECT_EQ(order(), c.widths);
        EXPECT_EQ(rotations(), c.rotations);
        ASSERT_EQ(tab().history.undo.size(), 1u);
        EXPECT_EQ(tab().history.undo.back().label, c.label);
        history::undo_redo_document(app(), true);
        EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130}));
        EXPECT_EQ(rotations(), (std::vector<int>{0, 0, 0, 0}));
        EXPECT_TRUE(tab().history.undo.empty());
        tab().history.redo.clear();
        app().toasts.shown.clear();
    }
}

TEST_F(PageActions, DeletingTellsWhatWentForTenSecondsWithAnUndoButton) {
    tab().page_selection = {0, 3};
    tab().current_page = 3;
    delete_pages_action(app(), {3});
    ASSERT_EQ(app().toasts.shown.size(), 1u);
    const Toast& one = app().toasts.shown.back();
    EXPECT_EQ(one.text, i18n::tr_args("toast-deleted-page", {{"page", 4.0}}));
    EXPECT_EQ(one.kind, ToastKind::Info);
    EXPECT_EQ(one.duration, std::optional<double>(10.0));
    ASSERT_TRUE(one.buttons[0].has_value());
    EXPECT_EQ(one.buttons[0]->action.kind, ToastAction::Kind::Undo);
    EXPECT_EQ(one.buttons[0]->action.tab_id, tab().id);
    EXPECT_EQ(one.buttons[0]->action.document_serial, tab().document_serial);
    EXPECT_TRUE(tab().page_selection.empty());
    // The current page was the last: it stays on the new last page.
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(2));

    delete_pages_action(app(), {0, 1});
    EXPECT_EQ(order(), (std::vector<int>{120}));
    EXPECT_EQ(
        app().toasts.shown.back().text,
        i18n::tr_args("toast-deleted-pages", {{"pages", format_page_number_list({0, 1})}}));
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(0));
}

TEST_F(PageActions, DeletingEveryPageIsRefusedOnce) {
    delete_pages_action(app(), {3, 1, 0, 2, 2});
    delete_pages_action(app(), {0, 1, 2, 3});
    EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130}));
    EXPECT_TRUE(tab().history.undo.empty());
    ASSERT_EQ(app().toasts.shown.size(), 1u) << "not repeated while on screen";
    EXPECT_EQ(app().toasts.shown[0].text, i18n::tr("tool-bar-delete-all"));
    EXPECT_EQ(app().toasts.shown[0].kind, ToastKind::Warning);

    delete_pages_action(app(), {}); // nothing asked, nothing said
    EXPECT_EQ(app().toasts.shown.size(), 1u);
}

TEST_F(PageActions, ARestrictedDocumentRefusesPageChanges) {
    document().permissions.modify = false;
    document().permissions.assemble = false;
    rotate_pages_action(app(), {0}, 90);
    delete_pages_action(app(), {0});
    duplicate_pages_action(app(), {0});
    EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130}));
    EXPECT_EQ(rotation(0), 0);
    EXPECT_TRUE(tab().history.undo.empty());
    ASSERT_FALSE(app().toasts.shown.empty());
    EXPECT_EQ(app().toasts.shown[0].text, i18n::tr("reason-restricted-assemble"));
}

TEST_F(PageActions, ADeletionWaitsForTheDocumentAndRunsAgainWithItsPages) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    tabs::DocumentJob job;
    job.thread.done = done;
    tab().document_jobs.push_back(std::move(job));
    tab().page_selection = {1};
    delete_pages_action(app(), {1});
    duplicate_pages_action(app(), {0});
    EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130}));
    EXPECT_EQ(tab().page_selection, Pages{1}) << "nothing happens before it runs";
    EXPECT_EQ(tab().deferred_actions.size(), 2u);

    done->store(true);
    history::replay_deferred_actions(app());
    EXPECT_EQ(order(), (std::vector<int>{100, 100, 120, 130}));
    EXPECT_EQ(tab().history.undo.size(), 2u);
    EXPECT_EQ(tab().page_selection, Pages{1}) << "the copy is selected";
}

TEST_F(PageActions, DuplicatesBecomeTheSelectionAndTheFirstIsShown) {
    duplicate_pages_action(app(), {2, 0, 2});
    EXPECT_EQ(order(), (std::vector<int>{100, 100, 110, 120, 120, 130}));
    EXPECT_EQ(tab().page_selection, (Pages{1, 4}));
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(1));
    EXPECT_EQ(tab().scroll_request, std::optional<std::uint64_t>(1));
    EXPECT_TRUE(app().toasts.shown.empty()) << "no toast without renamed fields";
}

TEST_F(PageActions, PagesOfAChosenFileGoInAtThePosition) {
    const auto second = temp_.path() / "second.pdf";
    std::ofstream(second, std::ios::binary) << quorvane::testing::pages_of_widths(2, 300);
    std::vector<std::string> titles;
    app().file_dialog_host.runner = [&](const file_dialogs::DialogRequest& request) {
        titles.push_back(request.title);
        return std::vector<std::filesystem::path>{second};
    };
    apply_page_action(app(), page_action::InsertFromFile{1});
    EXPECT_EQ(titles, std::vector<std::string>{std::string(i18n::tr("file-dialog-insert"))});
    EXPECT_EQ(app().last_dialog_folder, temp_.path());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (app().insert_pdf_job && std::chrono::steady_clock::now() < end) {
        take_pdf_insertion_reply(app());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(order(), (std::vector<int>{100, 300, 310, 110, 120, 130}));
    ASSERT_EQ(tab().history.undo.size(), 1u);
    history::undo_redo_document(app(), true);
    EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130}));

    // A cancelled dialog inserts nothing.
    app().file_dialog_host.runner = [](const file_dialogs::DialogRequest&) {
        return std::vector<std::filesystem::path>{};
    };
    open_insert_file_dialog(app(), 0);
    EXPECT_FALSE(app().insert_pdf_job.has_value());
}

TEST_F(PageActions, ScrollAndGoToStayWithinTheDocument) {
    tab().current_page = 1;
    tab().scroll_request.reset();
    apply_page_action(app(), page_action::ScrollToPage{4});
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(1));
    EXPECT_FALSE(tab().scroll_request.has_value());
    apply_page_action(app(), page_action::ScrollToPage{3});
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(3));
    EXPECT_EQ(tab().scroll_request, std::optional<std::uint64_t>(3));

    app().mode = AppMode::Organize;
    apply_page_action(app(), page_action::GoToPage{4});
    EXPECT_EQ(app().mode, AppMode::Read);
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(3));
    apply_page_action(app(), page_action::GoToPage{0});
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(0));
}

TEST_F(PageActions, TheCropEditorOpensOnAPageAndCropsAndResets) {
    tab().page_selection = {1, 2};
    apply_page_action(app(), page_action::OpenCrop{2});
    EXPECT_EQ(app().mode, AppMode::Organize);
    EXPECT_EQ(tab().page_selection, (Pages{1, 2})) << "a selected page keeps the selection";
    EXPECT_EQ(tab().page_tool, static_cast<std::uint8_t>(catalogue::PageToolKind::Crop));
    EXPECT_TRUE(app().inspector_shown);
    ASSERT_TRUE(tab().organize.crop_tool.has_value());
    const tabs::CropToolState& crop = *tab().organize.crop_tool;
    EXPECT_EQ(crop.page, 2u);
    // The page draws a square from (10, 10) to (60, 60) on a 120 × 200 page.
    ASSERT_TRUE(crop.content_bounds.has_value());
    const std::array<float, 4> expected{140, 60, 10, 10};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(crop.margins[i], expected[i], 0.5) << i;
    }
    ASSERT_EQ(crop.page_sizes.size(), 4u);
    EXPECT_EQ(crop.page_sizes[3], (std::array<float, 2>{130, 200}));

    apply_page_action(app(), page_action::OpenCrop{0});
    EXPECT_TRUE(tab().page_selection.empty()) << "an unselected page clears the selection";
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(0));

    apply_page_action(
        app(), page_action::ApplyCrop{{{0, core::document::page_caches::PageBox{0, 0, 50, 60}}}});
    EXPECT_EQ(order(), (std::vector<int>{50, 110, 120, 130}));
    apply_page_action(app(), page_action::ResetCrop{{0}});
    EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130}));
    EXPECT_EQ(tab().history.undo.size(), 2u);

    apply_page_action(app(), page_action::CloseCrop{});
    EXPECT_FALSE(tab().organize.crop_tool.has_value());
    EXPECT_EQ(tab().page_tool, 255);

    apply_page_action(app(), page_action::InsertBlank{4, 80, 90});
    apply_page_action(app(), page_action::OpenCrop{4});
    ASSERT_TRUE(tab().organize.crop_tool.has_value());
    EXPECT_EQ(tab().organize.crop_tool->margins, (std::array<float, 4>{0, 0, 0, 0})) << "a page that draws nothing";
    EXPECT_FALSE(tab().organize.crop_tool->content_bounds.has_value());
}

TEST_F(PageActions, TheCropEditorNeedsTheRightToModify) {
    document().permissions.modify = false;
    open_crop_tool_for_page(app(), 0);
    EXPECT_FALSE(tab().organize.crop_tool.has_value());
    ASSERT_EQ(app().toasts.shown.size(), 1u);
    EXPECT_EQ(app().toasts.shown[0].text, i18n::tr("reason-restricted-modify"));
}

TEST_F(PageActions, AnUnknownUnitIsAWarning) {
    apply_page_action(app(), page_action::UnknownUnit{"12 furlongs"});
    ASSERT_EQ(app().toasts.shown.size(), 1u);
    EXPECT_EQ(app().toasts.shown[0].kind, ToastKind::Warning);
    EXPECT_EQ(app().toasts.shown[0].text, i18n::tr_args("length-unknown-unit", {{"text", "12 furlongs"}}));
}

TEST_F(PageActions, ObjectCommandsAskThePermissionThenEnterTheEditMode) {
    const auto copy = static_cast<std::uint8_t>(catalogue::ObjectCommand::Copy);
    document().permissions.modify = false;
    run_objects_command(app(), copy, 0);
    EXPECT_EQ(app().mode, AppMode::Read);
    ASSERT_EQ(app().toasts.shown.size(), 1u);
    EXPECT_EQ(app().toasts.shown[0].text, i18n::tr("reason-restricted-modify"));

    document().permissions.modify = true;
    run_objects_command(app(), copy, 0);
    EXPECT_EQ(app().mode, AppMode::Edit);
    EXPECT_EQ(app().toasts.shown.back().text, i18n::tr("menu-not-ready")) << "no object tool to act on: said so";
    EXPECT_FALSE(document().modified);
}

TEST_F(PageActions, MovingSelectedPagesStepsThemOnePlace) {
    struct MoveCase {
        const char* name;
        Pages selection;
        std::optional<std::uint64_t> current;
        int step;
        std::vector<int> widths; // empty: nothing moves
    };
    const MoveCase cases[] = {
        {"selection up", {2, 1}, 3, -1, {110, 120, 100, 130}},
        {"selection down", {1, 2}, 0, 1, {100, 130, 110, 120}},
        {"current page alone, up", {}, 3, -1, {100, 110, 130, 120}},
        {"current page alone, down", {}, 0, 1, {110, 100, 120, 130}},
        {"first page cannot go up", {0, 2}, 0, -1, {}},
        {"last page cannot go down", {3}, 3, 1, {}},
        {"neither selection nor current page", {}, std::nullopt, 1, {}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        tab().page_selection = c.selection;
        tab().current_page = c.current;
        move_selected_pages(app(), c.step);
        if (c.widths.empty()) {
            EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130}));
            EXPECT_TRUE(tab().history.undo.empty());
            continue;
        }
        EXPECT_EQ(order(), c.widths);
        ASSERT_EQ(tab().history.undo.size(), 1u);
        EXPECT_EQ(tab().history.undo.back().label, "action-move");
        history::undo_redo_document(app(), true);
        EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130}));
        tab().history.redo.clear();
        app().toasts.shown.clear();
    }
}

TEST_F(PageActions, TheMoveMenuEntriesNeedADocumentWithPagesAndNoSave) {
    using document_actions::AppCommandOp;
    const auto up = document_actions::app_command(AppCommandOp::MoveUp);
    EXPECT_TRUE(document_actions::app_command_implemented(up));
    EXPECT_EQ(document_actions::app_command_unavailable_reason(app(), up), std::nullopt);
    auto held = std::move(tab().document);
    EXPECT_EQ(document_actions::app_command_unavailable_reason(app(), up), document_actions::UnavailableReason::NoDocument);
    tab().document = std::move(held);
}

TEST(PageActionsWithoutDocument, AnyDeletionIsRefused) {
    auto engine = core::engine::initialize_pdf_engine();
    ASSERT_TRUE(engine.has_value());
    quorvane::testing::MemoryStorage storage;
    App app = build_app_state(AppStart{.engine_status = *engine}, &storage);
    ASSERT_FALSE(app.active_tab->document);
    delete_pages_action(app, {0});
    ASSERT_EQ(app.toasts.shown.size(), 1u);
    EXPECT_EQ(app.toasts.shown[0].text, i18n::tr("tool-bar-delete-all"));
    duplicate_pages_action(app, {0});
    rotate_pages_action(app, {0}, 90);
    open_crop_tool_for_page(app, 0);
    EXPECT_EQ(app.toasts.shown.size(), 1u);
    EXPECT_FALSE(app.active_tab->organize.crop_tool.has_value());
}

} // namespace
} // namespace quorvane::app::app
