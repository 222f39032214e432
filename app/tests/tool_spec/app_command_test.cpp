#include "app/src/document_actions/app_command.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::app::document_actions {
namespace {

using catalogue::CatalogKind;
using Op = AppCommandOp;

TEST(AppCommandAutomationId, NamesEveryKindOfCommand) {
    struct Case {
        AppCommand command;
        std::string id;
    };
    const Case cases[] = {
        {app_command(Op::Undo), "cmd.edit.undo"},
        {app_command(Op::Quit), "cmd.app.quit"},
        {app_command(Op::ShowAbout), "cmd.help.about"},
        {app_command(Op::OpenToolFinder), "cmd.tools.find-tool"},
        {app_command(Op::CloseTab), "cmd.file.close"},
        {app_command(Op::ShowNotifications), "cmd.window.notifications"},
        {app_command(Op::SelectAll), "cmd.pages.select-all"},
        {app_command(Op::ToggleInspector), "cmd.view.inspector"},
        {app_command(Op::Forward), "cmd.nav.forward"},
        {AppCommand{Op::OpenRecent, 0, {}, 2}, "cmd.file.open-recent.3"},
        {AppCommand{Op::SwitchToTab, 0, {}, 0}, "cmd.window.tab.1"},
        {app_command(Op::SwitchMode, 3), "task.pages"},
        {app_command(Op::SwitchMode, 4), "task.fill-sign"},
        {app_command(Op::ToggleSidePanel, 2), "panel.results"},
        {app_command(Op::ToggleSidePanel, 8), "panel.accessibility"},
        {app_command(Op::SetTheme, 2), "cmd.view.theme.dark"},
        {app_command(Op::SetLanguage, system_language_choice), "cmd.view.language.system"},
        {app_command(Op::SetLanguage, 1), "cmd.view.language.en"},
        {app_command(Op::SetUiScale, 0), "cmd.view.ui-scale.100"},
        {app_command(Op::SetUiScale, 2), "cmd.view.ui-scale.150"},
        {app_command(Op::StepUiScale, 1), "cmd.view.ui-scale-up"},
        {app_command(Op::StepUiScale, 0), "cmd.view.ui-scale-down"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app_command_automation_id(c.command), c.id) << c.id;
    }
}

TEST(AppCommandAutomationId, ACatalogueCommandKeepsItsOwnIdentifier) {
    for (const auto command : {catalogue::command(CatalogKind::FitPage), catalogue::command(CatalogKind::View, 1),
                               catalogue::command(CatalogKind::ShowPanel, 2)}) {
        EXPECT_EQ(app_command_automation_id(catalog_app_command(command)), catalogue::command_automation_id(command));
    }
}

TEST(AppCommandsEqual, ComparesWhatEachCommandCarries) {
    struct Case {
        AppCommand a;
        AppCommand b;
        bool equal;
    };
    const Case cases[] = {
        {app_command(Op::Undo), app_command(Op::Undo), true},
        {app_command(Op::Undo), app_command(Op::Redo), false},
        {AppCommand{Op::OpenRecent, 0, {}, 1}, AppCommand{Op::OpenRecent, 0, {}, 1}, true},
        {AppCommand{Op::OpenRecent, 0, {}, 1}, AppCommand{Op::OpenRecent, 0, {}, 2}, false},
        {app_command(Op::SwitchMode, 1), app_command(Op::SwitchMode, 2), false},
        {app_command(Op::SetLanguage, system_language_choice), app_command(Op::SetLanguage, system_language_choice),
         true},
        {app_command(Op::SetLanguage, system_language_choice), app_command(Op::SetLanguage, 0), false},
        {catalog_app_command(catalogue::command(CatalogKind::Annotate, 1)),
         catalog_app_command(catalogue::command(CatalogKind::Annotate, 1)), true},
        {catalog_app_command(catalogue::command(CatalogKind::Annotate, 1)),
         catalog_app_command(catalogue::command(CatalogKind::Annotate, 2)), false},
        // A parameter the command does not use does not count.
        {AppCommand{Op::Save, 4, {}, 0}, AppCommand{Op::Save, 0, {}, 9}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app_commands_equal(c.a, c.b), c.equal)
            << app_command_automation_id(c.a) << " / " << app_command_automation_id(c.b);
    }
}

} // namespace
} // namespace quorvane::app::document_actions
