#include "app/src/app/action_frame.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/tests/app/open_document_fixture.hpp"
#include "core/src/document/edit_snapshot.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/forms/field_info.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace quorvane::app::app {
namespace {

class ActionFrame : public quorvane::testing::OpenDocumentFixture {
protected:
    ActionFrame()
        : OpenDocumentFixture(5) {}

    // The document as the engine writes it. The writer raises the
    // generation of the free list's head each time a document is reloaded
    // from its own bytes (as a rollback does); that number is blanked so
    // that the rest is compared byte for byte.
    std::vector<std::uint8_t> bytes_now() {
        auto snapshot = core::document::start_document_edit(document());
        EXPECT_TRUE(snapshot.has_value());
        if (!snapshot) {
            return {};
        }
        std::string text(snapshot->bytes->begin(), snapshot->bytes->end());
        const std::string head = "0000000000 ";
        if (const auto at = text.find(head); at != std::string::npos && at + head.size() + 5 <= text.size()) {
            text.replace(at + head.size(), 5, "ggggg");
        }
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }

    std::uint64_t page_count() { return core::engine::document_page_count(document()); }

    // Rotates each listed page by a quarter turn, one engine call a page;
    // the call for page `fail_at` fails instead.
    DocumentChange rotation_failing_at(std::vector<std::uint64_t> pages, std::uint64_t fail_at) {
        return DocumentChange{
            .label = "action-rotation",
            .error_id = "error-rotation",
            .operation = [pages, fail_at](core::document::OpenDocument& doc)
                -> std::expected<void, core::error::CoreError> {
                for (const std::uint64_t page : pages) {
                    if (page == fail_at) {
                        return std::unexpected(core::error::CoreError{core::error::InvalidParameter{"refusée"}});
                    }
                    if (auto rotated = core::document::page_caches::rotate_pages(doc, page, 1); !rotated) {
                        return rotated;
                    }
                }
                return {};
            },
            .changed = document_actions::ChangedInPlace{pages},
        };
    }
};

TEST_F(ActionFrame, AFailureHalfWayLeavesTheDocumentAsItWasAndNoUndoEntry) {
    const std::vector<std::uint8_t> before = bytes_now();
    const auto outcome = run_document_change(app(), rotation_failing_at({0, 1, 2, 3, 4}, 2), [](App&) {});
    EXPECT_EQ(outcome, ChangeOutcome::Failed);
    EXPECT_EQ(bytes_now(), before);
    EXPECT_TRUE(tab().history.undo.empty());
    EXPECT_FALSE(document().modified);
    ASSERT_EQ(app().toasts.shown.size(), 1u);
    EXPECT_EQ(app().toasts.shown[0].kind, ToastKind::Error);
    EXPECT_TRUE(app().toasts.shown[0].text.starts_with(i18n::tr("error-rotation")));
}

TEST_F(ActionFrame, AChangeIsRecordedWithThePagesItKeptAndUndoneToTheSavedState) {
    edit_job_insert_blank(app(), 1, 300, 300);
    ASSERT_EQ(page_count(), 6u);
    ASSERT_EQ(tab().history.undo.size(), 1u);
    const history::HistoryEntry& entry = tab().history.undo.back();
    EXPECT_EQ(entry.page_count, 5u);
    // One slot per page after the change, naming the same page before it.
    const history::PageMarks marks{0, std::nullopt, 1, 2, 3, 4};
    EXPECT_EQ(entry.page_marks, std::optional(marks));
    EXPECT_TRUE(document().modified);

    history::undo_redo_document(app(), true);
    EXPECT_EQ(page_count(), 5u);
    EXPECT_FALSE(document().modified);
    ASSERT_EQ(tab().history.redo.size(), 1u);
    // Stepping forward again maps the pages the other way.
    const history::PageMarks back{0, 2, 3, 4, 5};
    EXPECT_EQ(tab().history.redo.back().page_marks, std::optional(back));
    EXPECT_EQ(tab().history.redo.back().page_count, 6u);

    history::undo_redo_document(app(), false);
    EXPECT_EQ(page_count(), 6u);
    EXPECT_TRUE(document().modified);
    EXPECT_EQ(tab().history.undo.back().page_marks, std::optional(marks));
}

TEST_F(ActionFrame, AChangeWaitsWhileTheDocumentIsHeldAndRunsInOrderOnceFree) {
    std::shared_ptr<core::document::OpenDocument> reader = tab().document;
    edit_job_insert_blank(app(), 0, 300, 300);
    edit_job_insert_blank(app(), 0, 400, 400);
    EXPECT_EQ(page_count(), 5u);
    EXPECT_EQ(tab().deferred_actions.size(), 2u);
    EXPECT_TRUE(tab().history.undo.empty());

    reader.reset();
    history::replay_deferred_actions(app());
    EXPECT_TRUE(tab().deferred_actions.empty());
    ASSERT_EQ(page_count(), 7u);
    // The second insertion went in front of the first: both ran, in order.
    const auto first = core::engine::page_size_points(document(), 0);
    const auto second = core::engine::page_size_points(document(), 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(static_cast<int>(first->width + 0.5f), 400);
    EXPECT_EQ(static_cast<int>(second->width + 0.5f), 300);
    EXPECT_EQ(tab().history.undo.size(), 2u);
}

TEST_F(ActionFrame, AQueuedChangeKeepsLaterOnesBehindItEvenOnceTheDocumentIsFree) {
    std::shared_ptr<core::document::OpenDocument> reader = tab().document;
    edit_job_insert_blank(app(), 0, 300, 300);
    reader.reset();
    edit_job_insert_blank(app(), 0, 400, 400);
    EXPECT_EQ(page_count(), 5u);
    EXPECT_EQ(tab().deferred_actions.size(), 2u);
}

TEST_F(ActionFrame, UndoWithNothingToUndoDoesNothing) {
    const std::vector<std::uint8_t> before = bytes_now();
    history::undo_redo_document(app(), true);
    history::undo_redo_document(app(), false);
    EXPECT_EQ(bytes_now(), before);
    EXPECT_TRUE(app().toasts.shown.empty());
    EXPECT_FALSE(document().modified);
}

TEST_F(ActionFrame, AnUndoThatCannotRestoreKeepsItsEntryForTheNextTry) {
    edit_job_insert_blank(app(), 0, 300, 300);
    ASSERT_EQ(tab().history.undo.size(), 1u);
    // A state that cannot be installed.
    tab().history.undo.back().snapshot.bytes.reset();
    app().toasts.shown.clear();
    for (int attempt = 0; attempt < 2; ++attempt) {
        history::undo_redo_document(app(), true);
        EXPECT_EQ(tab().history.undo.size(), 1u);
        EXPECT_TRUE(tab().history.redo.empty());
        EXPECT_EQ(tab().history.counter, 1u);
        EXPECT_EQ(page_count(), 6u);
        EXPECT_TRUE(document().modified);
    }
    ASSERT_FALSE(app().toasts.shown.empty());
    EXPECT_TRUE(app().toasts.shown.back().text.starts_with(i18n::tr("error-undo")));
    EXPECT_EQ(app().toasts.shown.back().kind, ToastKind::Error);
}

TEST_F(ActionFrame, AChangeAfterUndoingPastTheSaveLeavesTheDocumentModified) {
    edit_job_insert_blank(app(), 0, 300, 300);
    edit_job_insert_blank(app(), 0, 310, 300);
    tab().history.saved_marker = tab().history.counter; // as a save does
    document().modified = false;
    history::undo_redo_document(app(), true);
    history::undo_redo_document(app(), true);
    EXPECT_TRUE(document().modified);
    edit_job_insert_blank(app(), 0, 320, 300);
    EXPECT_FALSE(tab().history.saved_marker.has_value());
    history::undo_redo_document(app(), true);
    EXPECT_EQ(page_count(), 5u);
    EXPECT_TRUE(document().modified);
}

TEST_F(ActionFrame, JumpingBackKeepsTheEntriesBeforeThePosition) {
    edit_job_insert_blank(app(), 0, 300, 300);
    edit_job_insert_blank(app(), 0, 310, 300);
    edit_job_insert_blank(app(), 0, 320, 300);
    history::undo_redo_document(app(), true);
    ASSERT_EQ(tab().history.redo.size(), 1u);
    EXPECT_TRUE(history::undo_to_history_entry(app(), 1));
    EXPECT_EQ(page_count(), 6u);
    EXPECT_EQ(tab().history.undo.size(), 1u);
    EXPECT_TRUE(tab().history.redo.empty());
    EXPECT_EQ(tab().history.counter, 1u);
    EXPECT_TRUE(document().modified);
    EXPECT_FALSE(history::undo_to_history_entry(app(), 1));
}

TEST_F(ActionFrame, TheUndoButtonComesFirstOnlyWithChangesSinceTheBaseline) {
    Toast toast{.text = "t"};
    toast.buttons[0] = ToastButton{.label = "a"};
    toast.buttons[1] = ToastButton{.label = "b"};
    toast.buttons[2] = ToastButton{.label = "c"};
    // Nothing changed yet: the toast is returned as it is.
    EXPECT_EQ(toast_with_undo_button(toast, tab()).buttons[0]->label, "a");

    edit_job_insert_blank(app(), 0, 300, 300);
    const Toast with = toast_with_undo_button(toast, tab());
    ASSERT_TRUE(with.buttons[0] && with.buttons[1] && with.buttons[2]);
    EXPECT_EQ(with.buttons[0]->label, i18n::tr("toast-undo"));
    EXPECT_EQ(with.buttons[0]->action.kind, ToastAction::Kind::Undo);
    EXPECT_EQ(with.buttons[0]->action.tab_id, tab().id);
    EXPECT_EQ(with.buttons[0]->action.document_serial, tab().document_serial);
    EXPECT_EQ(with.buttons[1]->label, "a");
    EXPECT_EQ(with.buttons[2]->label, "b");

    tab().undo_toast_baseline = tab().history.counter;
    EXPECT_EQ(toast_with_undo_button(toast, tab()).buttons[0]->label, "a");

    const Toast labelled = toast_with_label_action(toast, "copy", ToastAction{.kind = ToastAction::Kind::SaveCopy});
    EXPECT_EQ(labelled.buttons[0]->label, "a");
    EXPECT_EQ(labelled.buttons[1]->label, "copy");
    EXPECT_EQ(labelled.buttons[1]->action.kind, ToastAction::Kind::SaveCopy);
    EXPECT_EQ(labelled.buttons[2]->label, "c");
}

TEST_F(ActionFrame, UndoingRemovesTheUndoToastsOfTheTabOnly) {
    const auto undo_of = [](std::uint64_t tab_id) {
        return ToastButton{.label = "u", .action = ToastAction{.kind = ToastAction::Kind::Undo, .tab_id = tab_id}};
    };
    Toast mine{.text = "mine"};
    mine.buttons[2] = undo_of(tab().id);
    Toast other{.text = "other"};
    other.buttons[0] = undo_of(tab().id + 100);
    Toast plain{.text = "plain"};
    plain.buttons[0] = ToastButton{.label = "d", .action = ToastAction{.kind = ToastAction::Kind::ErrorDetails}};
    push_toast(app().toasts, other);
    push_toast(app().toasts, mine);
    push_toast(app().toasts, plain);
    find_undo_toast_for_active_tab(app());
    ASSERT_EQ(app().toasts.shown.size(), 2u);
    EXPECT_EQ(app().toasts.shown[0].text, "other");
    EXPECT_EQ(app().toasts.shown[1].text, "plain");

    // A real undo takes the undo toast of the change away.
    edit_job_insert_blank(app(), 0, 300, 300);
    push_toast(app().toasts, toast_with_undo_button(Toast{.text = "inserted"}, tab()));
    history::run_undo_command(app(), true);
    for (const Toast& t : app().toasts.shown) {
        EXPECT_NE(t.text, "inserted");
    }
}

TEST_F(ActionFrame, SignedNoticesAreShownOncePerTabAndKind) {
    const std::string name = document_actions::document_display_name(std::filesystem::path(*document().file_path));
    edit_job_insert_blank(app(), 0, 300, 300);
    app().toasts.shown.clear();

    document().signature_state.tag = core::engine::SignatureTag::Signed;
    confirm_change_to_signed_document(app(), true, true);
    confirm_change_to_signed_document(app(), true, true);
    ASSERT_EQ(app().toasts.shown.size(), 1u);
    const Toast kept = app().toasts.shown[0];
    EXPECT_EQ(kept.text, i18n::tr_args("form-signed-kept", {{"name", name}}));
    EXPECT_EQ(kept.kind, ToastKind::Info);
    EXPECT_EQ(kept.duration, std::optional(12.0));
    ASSERT_TRUE(kept.buttons[0]);
    EXPECT_EQ(kept.buttons[0]->action.kind, ToastAction::Kind::Undo);

    document().signature_state.tag = core::engine::SignatureTag::Lost;
    confirm_change_to_signed_document(app(), true, true);
    confirm_change_to_signed_document(app(), true, true);
    ASSERT_EQ(app().toasts.shown.size(), 2u);
    const Toast broken = app().toasts.shown[1];
    EXPECT_EQ(broken.text, i18n::tr_args("form-signed-broken", {{"name", name}}));
    EXPECT_EQ(broken.kind, ToastKind::Warning);
    ASSERT_TRUE(broken.buttons[0] && broken.buttons[1]);
    EXPECT_EQ(broken.buttons[0]->action.kind, ToastAction::Kind::Undo);
    EXPECT_EQ(broken.buttons[1]->action.kind, ToastAction::Kind::SaveCopy);
    EXPECT_EQ(broken.buttons[1]->action.tab_id, tab().id);
    EXPECT_EQ(broken.buttons[1]->label, i18n::tr("signed-continue-copy"));

    // After a broken notice the kept one is not shown any more.
    tab().signed_kept_notice_shown = false;
    document().signature_state.tag = core::engine::SignatureTag::Signed;
    confirm_change_to_signed_document(app(), true, true);
    EXPECT_EQ(app().toasts.shown.size(), 2u);
}

TEST_F(ActionFrame, AnAlreadyBrokenSignatureOffersOnlyTheCopy) {
    document().signature_state.tag = core::engine::SignatureTag::Lost;
    edit_job_insert_blank(app(), 0, 300, 300);
    app().toasts.shown.clear();
    confirm_change_to_signed_document(app(), true, false);
    ASSERT_EQ(app().toasts.shown.size(), 1u);
    const Toast& toast = app().toasts.shown[0];
    const std::string name = document_actions::document_display_name(std::filesystem::path(*document().file_path));
    EXPECT_EQ(toast.text, i18n::tr_args("form-signed-already-broken", {{"name", name}}));
    ASSERT_TRUE(toast.buttons[0]);
    EXPECT_EQ(toast.buttons[0]->action.kind, ToastAction::Kind::SaveCopy);
    EXPECT_FALSE(toast.buttons[1]);
    EXPECT_FALSE(toast.buttons[2]);

    // A save over the signed file chosen by the user: no broken notice.
    app().toasts.shown.clear();
    tab().signed_broken_notice_shown = false;
    tab().save_over_signed_chosen = true;
    confirm_change_to_signed_document(app(), true, true);
    EXPECT_TRUE(app().toasts.shown.empty());

    // An unsigned document never shows one.
    document().signature_state.tag = core::engine::SignatureTag::Unsigned;
    tab().save_over_signed_chosen = false;
    confirm_change_to_signed_document(app(), false, true);
    EXPECT_TRUE(app().toasts.shown.empty());
}

TEST(DocumentDisplayName, NamesTheFileOrSaysUntitled) {
    struct Case {
        std::optional<std::filesystem::path> path;
        std::string expected;
    };
    const std::string untitled(i18n::tr("untitled"));
    const Case cases[] = {
        {std::filesystem::path("/tmp/a.pdf"), "a.pdf"},
        {std::filesystem::path("/tmp/dir/"), "dir"},
        {std::filesystem::path("/"), untitled},
        {std::filesystem::path("/tmp/.."), untitled},
        {std::nullopt, untitled},
        {std::filesystem::path(std::string("/tmp/caf\xe9.pdf")), "caf\xef\xbf\xbd.pdf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(document_actions::document_display_name(c.path), c.expected)
            << (c.path ? c.path->string() : std::string("(none)"));
    }
}

TEST(FieldWidgetPages, GivesEachPageOnceInOrder) {
    const auto field = [](std::string name, std::vector<std::uint64_t> pages) {
        core::forms::FormFieldInfo info{.full_name = std::move(name)};
        for (const std::uint64_t page : pages) {
            info.widgets.push_back(core::forms::FieldWidgetInfo{.page = page});
        }
        return info;
    };
    const std::vector<core::forms::FormFieldInfo> fields{
        field("radio", {3, 1, 3}),
        field("radio.kid", {0}),
        field("other", {2}),
        field("Radio", {5}),
    };
    EXPECT_EQ(field_widget_pages(fields, "radio"), (std::vector<std::uint64_t>{1, 3}));
    EXPECT_TRUE(field_widget_pages(fields, "none").empty());
    const std::vector<core::forms::FormFieldInfo> many{field("big", {24, 3, 7, 3, 21, 22, 23, 0, 1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})};
    std::vector<std::uint64_t> all(25);
    for (std::uint64_t i = 0; i < all.size(); ++i) {
        all[i] = i;
    }
    EXPECT_EQ(field_widget_pages(many, "big"), all);
}

} // namespace
} // namespace quorvane::app::app
