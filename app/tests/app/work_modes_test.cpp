#include "app/src/app/modes/work_modes.hpp"

#include "app/src/app/app_state.hpp"
#include "app/tests/app/memory_storage.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::app {
namespace {

using catalogue::CatalogKind;
using catalogue::command;
using catalogue::objects_command;

App blank_app() {
    quorvane::testing::MemoryStorage storage;
    return build_app_state(AppStart{}, &storage);
}

TEST(WorkModes, SwitchingToTheSameModeChangesNothing) {
    App app = blank_app();
    app.hand_tool = true;
    app.side_panel.selected = SidePanelKind::Bookmarks;
    switch_app_mode(app, AppMode::Read);
    EXPECT_TRUE(app.hand_tool);
    EXPECT_EQ(app.side_panel.selected, SidePanelKind::Bookmarks);
}

TEST(WorkModes, OrganizeHidesTheThumbnailsAndGivesThemBack) {
    App app = blank_app();
    ASSERT_TRUE(app.side_panel.open);
    switch_app_mode(app, AppMode::Organize);
    EXPECT_FALSE(app.side_panel.open);
    EXPECT_FALSE(app.side_panel.selected);
    EXPECT_TRUE(app.side_panel.organize_hid_thumbnails);
    EXPECT_FALSE(app.inspector_shown);
    switch_app_mode(app, AppMode::Read);
    EXPECT_TRUE(app.side_panel.open);
    EXPECT_EQ(app.side_panel.selected, SidePanelKind::Thumbnails);
    EXPECT_FALSE(app.side_panel.organize_hid_thumbnails);

    // Another panel on the rail stays where it is.
    app.side_panel.selected = SidePanelKind::Bookmarks;
    switch_app_mode(app, AppMode::Organize);
    EXPECT_EQ(app.side_panel.selected, SidePanelKind::Bookmarks);
    switch_app_mode(app, AppMode::Annotate);
    EXPECT_EQ(app.side_panel.selected, SidePanelKind::Bookmarks);
    EXPECT_TRUE(app.inspector_shown);
}

TEST(WorkModes, TheHandToolIsItsOwnPanelAndEndsWithTheMode) {
    App app = blank_app();
    switch_app_mode(app, AppMode::Annotate);
    app.active_tab->annotation_tool = 3;
    EXPECT_EQ(effective_ui_mode(app), (WorkspacePanel{1, 3}));
    app.hand_tool = true;
    EXPECT_EQ(effective_ui_mode(app), (WorkspacePanel{6, 2}));
    switch_app_mode(app, AppMode::Form);
    EXPECT_FALSE(app.hand_tool);
    // Read and Organize do not report the hand tool.
    switch_app_mode(app, AppMode::Read);
    app.hand_tool = true;
    EXPECT_EQ(effective_ui_mode(app), (WorkspacePanel{0, 255}));
}

TEST(WorkModes, PanelsOfTheModes) {
    App app = blank_app();
    switch_app_mode(app, AppMode::Protect);
    EXPECT_EQ(effective_ui_mode(app), (WorkspacePanel{5, 0}));
    app.active_tab->annotation_tool = 13;
    EXPECT_EQ(effective_ui_mode(app), (WorkspacePanel{5, 1}));
    app.active_task_panel = 10;
    EXPECT_EQ(effective_ui_mode(app), (WorkspacePanel{5, 4}));
    app.chosen_catalog_command = command(CatalogKind::File, catalogue::FileToolKind::Sanitize);
    leave_workspace_panel(app);
    EXPECT_EQ(app.active_task_panel, no_task_panel);
    EXPECT_FALSE(app.chosen_catalog_command);

    switch_app_mode(app, AppMode::Organize);
    EXPECT_EQ(app.active_tab->annotation_tool, 0);
    app.active_tab->page_tool = 1;
    EXPECT_EQ(effective_ui_mode(app), (WorkspacePanel{4, 1}));
    switch_app_mode(app, AppMode::Form);
    EXPECT_EQ(app.active_tab->page_tool, no_page_tool);
    app.active_task_panel = 2;
    EXPECT_EQ(effective_ui_mode(app), (WorkspacePanel{3, 1}));
}

TEST(WorkModes, ClosingTheTaskPanelKeepsOtherChosenCommands) {
    App app = blank_app();
    app.active_task_panel = 5;
    app.chosen_catalog_command = command(CatalogKind::ZoomIn);
    close_task_panel(app);
    EXPECT_EQ(app.active_task_panel, no_task_panel);
    EXPECT_EQ(app.chosen_catalog_command, command(CatalogKind::ZoomIn));
    app.chosen_catalog_command = command(CatalogKind::FlattenAnnotations);
    close_task_panel(app);
    EXPECT_FALSE(app.chosen_catalog_command);
}

TEST(WorkModes, SameToolKind) {
    using catalogue::AnnotateToolKind;
    using catalogue::ObjectAlignment;
    using catalogue::ObjectCommand;
    EXPECT_FALSE(same_tool_kind(
        command(CatalogKind::Annotate, AnnotateToolKind::Ink),
        command(CatalogKind::Annotate, AnnotateToolKind::Note)));
    EXPECT_TRUE(same_tool_kind(command(CatalogKind::ZoomIn), command(CatalogKind::ZoomIn)));
    EXPECT_FALSE(same_tool_kind(command(CatalogKind::ZoomIn), command(CatalogKind::ZoomOut)));
    EXPECT_TRUE(same_tool_kind(
        objects_command(ObjectCommand::Cut), objects_command(ObjectCommand::Cut)));
    EXPECT_FALSE(same_tool_kind(
        objects_command(ObjectCommand::Align, ObjectAlignment::Left),
        objects_command(ObjectCommand::Align, ObjectAlignment::Top)));
    // A kind without a payload ignores a stray argument byte.
    EXPECT_TRUE(same_tool_kind(command(CatalogKind::Compare, 0), command(CatalogKind::Compare, 1)));
}

} // namespace
} // namespace quorvane::app::app
