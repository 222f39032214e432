// The edit session's block index, the visible-page table, the tool
// announcements and the page data read from a document.
#include "app/src/edit/edit_session.hpp"

#include "app/tests/task_panels/fixture_document.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::edit {
namespace {

EditSession session_with_blocks() {
    EditSession session;
    session.page_data[0] = EditPageData{
        .revision = 1,
        .blocks = {{.block = 0, .bounds = {10, 10, 100, 30}, .editable = true},
                   {.block = 1, .bounds = {10, 50, 100, 70}, .editable = false},
                   {.block = 2, .bounds = {50, 20, 60, 60}, .editable = true}}};
    session.page_data[1] = EditPageData{.revision = 1};
    return session;
}

TEST(EditSessionHitTest, TheTopmostBlockUnderThePointWithinTheTolerance) {
    const EditSession session = session_with_blocks();
    EXPECT_EQ(edit_session_hit_test(session, 0, {20, 20}, 0)->block, 0u);
    EXPECT_EQ(edit_session_hit_test(session, 0, {55, 25}, 0)->block, 2u); // drawn over block 0
    EXPECT_FALSE(edit_session_hit_test(session, 0, {5, 20}, 0));
    EXPECT_EQ(edit_session_hit_test(session, 0, {5, 20}, 6)->block, 0u);
    EXPECT_FALSE(edit_session_hit_test(session, 3, {20, 20}, 0));
}

TEST(EditSessionLock, APageWithoutBlocksIsNeverLockedAndAnAreaWithoutABlockIs) {
    const EditSession session = session_with_blocks();
    EXPECT_FALSE(text_block_is_locked(session, 0, {15, 15, 25, 25}));
    EXPECT_TRUE(text_block_is_locked(session, 0, {15, 55, 25, 65}));  // not editable
    EXPECT_TRUE(text_block_is_locked(session, 0, {150, 150, 160, 160})); // no block there
    EXPECT_FALSE(text_block_is_locked(session, 1, {15, 15, 25, 25}));  // no known blocks
    EXPECT_FALSE(text_block_is_locked(session, 7, {15, 15, 25, 25}));  // never read
}

TEST(EditSessionPages, PagesNotShownInThePreviousFrameLeaveWithTheirData) {
    EditSession session;
    session.page_data[5] = EditPageData{}; // never shown
    note_visible_page(session, 0, 1);
    note_visible_page(session, 1, 1);
    EXPECT_FALSE(session.page_data.contains(5));
    // The tools read the pages' data after entering them.
    session.page_data[0] = EditPageData{.revision = 1};
    session.page_data[1] = EditPageData{.revision = 1};
    note_visible_page(session, 1, 2); // page 0 was shown in frame 1: kept
    EXPECT_TRUE(session.visible_pages.contains(0));
    EXPECT_EQ(session.page_data.size(), 2u);
    note_visible_page(session, 1, 3); // page 0 was not shown in frame 2: dropped
    EXPECT_FALSE(session.visible_pages.contains(0));
    EXPECT_FALSE(session.page_data.contains(0));
    EXPECT_TRUE(session.page_data.contains(1));
}

TEST(EditAnnouncement, HoldsFourSecondsWhileTheToolStays) {
    EditSession session;
    switch_edit_tool(session, EditToolMode::Select, EditToolTarget::Image, 100.0);
    EXPECT_EQ(announcement_message_id(session.announcement), "edit-switch-image");
    EXPECT_TRUE(announcement_valid(session.announcement, EditToolMode::Select, EditToolTarget::Image, 103.9));
    EXPECT_TRUE(announcement_valid(session.announcement, EditToolMode::Select, EditToolTarget::Image, 104.0));
    EXPECT_FALSE(announcement_valid(session.announcement, EditToolMode::Select, EditToolTarget::Image, 104.1));
    EXPECT_FALSE(announcement_valid(session.announcement, EditToolMode::AddText, EditToolTarget::Image, 101.0));
    EXPECT_FALSE(announcement_valid(session.announcement, EditToolMode::Select, EditToolTarget::Text, 101.0));
    switch_edit_tool(session, EditToolMode::Select, EditToolTarget::Text, 0.0);
    EXPECT_EQ(announcement_message_id(session.announcement), "edit-switch-text");
    EXPECT_EQ(announcement_message_id({.kind = EditAnnouncement::Kind::Took, .image = true}), "edit-taken-image");
    EXPECT_EQ(announcement_message_id({}), "");
    EXPECT_EQ(edit_tool_mode_name(EditToolMode::AddText), "AddText");
    EXPECT_EQ(edit_tool_target_name(EditToolTarget::Image), "Image");
}

TEST(EditPageData, TheBlocksOfAPageAreReadWithTheirPlace) {
    auto document = quorvane::testing::open_task_panels_fixture();
    ASSERT_TRUE(document);
    const auto data = read_edit_page_data(*document, 0);
    ASSERT_TRUE(data) << core::error::to_string(data.error());
    ASSERT_EQ(data->blocks.size(), 1u);
    const IndexedBlock& block = data->blocks.front();
    EXPECT_TRUE(block.editable);
    // The line at y = 200 from the bottom lies about 100 points from the top.
    EXPECT_GT(block.bounds[1], 70.0f);
    EXPECT_LT(block.bounds[3], 110.0f);
    EXPECT_GE(block.bounds[0], 29.0f);
    EXPECT_TRUE(read_edit_page_data(*document, 1)->blocks.empty());
    EXPECT_FALSE(read_edit_page_data(*document, 5));
}

} // namespace
} // namespace quorvane::app::edit
