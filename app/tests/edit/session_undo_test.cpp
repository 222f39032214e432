#include "app/src/edit/block_editing.hpp"
#include "app/src/edit/edit_session.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::edit {
namespace {

TEST(SessionUndo, StepsThroughTheOpenBlocksEditsThenLetsTheDocumentHaveTheCommand) {
    EditSession session;
    EXPECT_FALSE(edit_session_undo_redo(session, true));

    session.editing = std::make_shared<BlockEditing>();
    BlockEditing& editing = *session.editing;
    editing.original = "ab";
    editing.text = "ab";
    EXPECT_FALSE(edit_session_undo_redo(session, true));

    record_block_edit_step(editing, std::exchange(editing.text, "abc"));
    record_block_edit_step(editing, std::exchange(editing.text, "abcd"));
    EXPECT_TRUE(edit_session_undo_redo(session, true));
    EXPECT_EQ(editing.text, "abc");
    EXPECT_TRUE(session.text_edit_changed);
    EXPECT_TRUE(edit_session_undo_redo(session, true));
    EXPECT_EQ(editing.text, "ab");
    EXPECT_FALSE(session.text_edit_changed);
    EXPECT_FALSE(edit_session_undo_redo(session, true));

    EXPECT_TRUE(edit_session_undo_redo(session, false));
    EXPECT_EQ(editing.text, "abc");
    // A new edit makes the undone one unreachable.
    record_block_edit_step(editing, std::exchange(editing.text, "abX"));
    EXPECT_FALSE(edit_session_undo_redo(session, false));
    EXPECT_TRUE(edit_session_undo_redo(session, true));
    EXPECT_EQ(editing.text, "abc");
}

} // namespace
} // namespace quorvane::app::edit
