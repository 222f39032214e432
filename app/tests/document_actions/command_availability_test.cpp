// The availability test of catalogue commands and their runner on a
// generated four-page document: who asks decides whether a blocking
// question holds the command, a full-window screen lets only its own
// commands through, the tool finder's own rules, and the option keys.
#include "app/src/document_actions/command_availability.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/tool_commands/apply_tool_spec.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/tests/document_actions/windowless_app.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "app/tests/support/page_documents.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace quorvane::app::document_actions {
namespace {

using app::AppMode;
using catalogue::CatalogKind;
using catalogue::command;
using Reason = UnavailableReason;

class CommandAvailability : public quorvane::testing::WindowlessApp {
protected:
    void open_document() { open_bytes("doc.pdf", quorvane::testing::pages_of_widths(4)); }

    bool toast_with(std::string_view id) {
        const std::string text(i18n::tr(id));
        return std::ranges::any_of(app().toasts.shown, [&](const widgets::Toast& t) { return t.text == text; });
    }

    ui::Context ctx_;
};

TEST_F(CommandAvailability, ABlockingQuestionHoldsEveryOriginButTheDisplay) {
    open_document();
    const auto zoom_in = command(CatalogKind::ZoomIn);
    const float zoom = app().active_tab->zoom;
    app().blocking_dialog.emplace();
    for (const CommandOrigin origin : {CommandOrigin::AppCommand, CommandOrigin::Finder, CommandOrigin::Shortcut}) {
        EXPECT_EQ(check_command_available(app(), zoom_in, origin), Reason::QuestionOpen) << int(origin);
    }
    EXPECT_EQ(check_command_available(app(), zoom_in, CommandOrigin::Display), std::nullopt)
        << "the tool bar still draws it available";

    EXPECT_FALSE(app::run_catalog_command(app(), zoom_in, CommandOrigin::Shortcut, ctx_));
    EXPECT_EQ(app().active_tab->zoom, zoom);
    EXPECT_TRUE(toast_with("reason-quorvane"));

    // An application command has answered already: no toast of its own.
    app().toasts.shown.clear();
    EXPECT_FALSE(app::run_catalog_command(app(), zoom_in, CommandOrigin::AppCommand, ctx_));
    EXPECT_TRUE(app().toasts.shown.empty());
}

TEST_F(CommandAvailability, AFullWindowScreenLetsOnlyItsOwnCommandsThrough) {
    app().full_window_screen = 1;
    // Without a document the screen test does not apply.
    EXPECT_EQ(check_command_available(app(), command(CatalogKind::ZoomIn), CommandOrigin::Shortcut), Reason::NoDocument);

    open_document();
    EXPECT_EQ(check_command_available(app(), command(CatalogKind::ZoomIn), CommandOrigin::Shortcut), Reason::OnScreen);
    EXPECT_EQ(check_command_available(app(), command(CatalogKind::RotateRight), CommandOrigin::Display), Reason::OnScreen);
    for (const CatalogKind kind : {CatalogKind::Compare, CatalogKind::Combine, CatalogKind::Fullscreen,
                                   CatalogKind::AllTools, CatalogKind::AdminSettings, CatalogKind::DarkPagesSetting}) {
        EXPECT_EQ(check_command_available(app(), command(kind), CommandOrigin::Shortcut), std::nullopt) << int(kind);
    }
    app().full_window_screen = 0;
    EXPECT_EQ(check_command_available(app(), command(CatalogKind::ZoomIn), CommandOrigin::Shortcut), std::nullopt);
}

TEST_F(CommandAvailability, TheFieldHighlightAskedForDisplayNeedsFields) {
    open_document();
    const auto highlight = command(CatalogKind::ToggleFieldHighlight);
    app::tabs::Tab& tab = *app().active_tab;
    // Until the fields are read nothing is known.
    EXPECT_EQ(check_command_available(app(), highlight, CommandOrigin::Display), std::nullopt);
    tab.form_design.fields.clear();
    tab.form_design.fields_serial = tab.document->serial;
    EXPECT_EQ(check_command_available(app(), highlight, CommandOrigin::Display), Reason::DocumentWithoutFields);
    EXPECT_EQ(check_command_available(app(), highlight, CommandOrigin::Shortcut), std::nullopt);
}

TEST_F(CommandAvailability, FormToolsThatReadFieldsNeedFields) {
    using catalogue::FormToolKind;
    const auto form = [](FormToolKind tool) { return command(CatalogKind::Form, tool); };
    EXPECT_EQ(check_command_available(app(), form(FormToolKind::Export), CommandOrigin::Shortcut), Reason::NoDocument);
    open_document();
    app::tabs::Tab& tab = *app().active_tab;
    tab.form_design.fields.clear();
    tab.form_design.fields_serial = tab.document->serial;
    for (const FormToolKind tool : {FormToolKind::BlankCopy, FormToolKind::Export, FormToolKind::Flatten, FormToolKind::Regenerate}) {
        EXPECT_EQ(check_command_available(app(), form(tool), CommandOrigin::Shortcut), Reason::NoFields) << int(tool);
    }
    EXPECT_EQ(check_command_available(app(), form(FormToolKind::Design), CommandOrigin::Shortcut), std::nullopt);
    tab.document->permissions.annotate = false;
    EXPECT_EQ(check_command_available(app(), form(FormToolKind::Design), CommandOrigin::Shortcut), Reason::RestrictedFields);
}

TEST_F(CommandAvailability, TheFinderDoesNotOpenAgainTheFileToolThatIsOpen) {
    open_document();
    const auto sign = command(CatalogKind::File, catalogue::FileToolKind::Sign);
    app().active_task_panel = static_cast<std::uint8_t>(catalogue::FileToolKind::Sign);
    ASSERT_EQ(app().mode, AppMode::Read);
    EXPECT_TRUE(app::run_catalog_command(app(), sign, CommandOrigin::Finder, ctx_));
    EXPECT_EQ(app().mode, AppMode::Read) << "nothing happened";
    EXPECT_TRUE(app::run_catalog_command(app(), sign, CommandOrigin::AppCommand, ctx_));
    EXPECT_EQ(app().mode, AppMode::Form) << "a menu runs the tool again";
}

TEST_F(CommandAvailability, RotatingFromTheFinderSaysSoWithAnUndoButton) {
    open_document();
    const auto rotate = command(CatalogKind::RotateRight);
    EXPECT_TRUE(app::run_catalog_command(app(), rotate, CommandOrigin::Shortcut, ctx_));
    EXPECT_FALSE(toast_with("finder-rotated-toast"));

    EXPECT_TRUE(app::run_catalog_command(app(), rotate, CommandOrigin::Finder, ctx_));
    const std::string text(i18n::tr("finder-rotated-toast"));
    const auto found = std::ranges::find_if(app().toasts.shown, [&](const widgets::Toast& t) { return t.text == text; });
    ASSERT_NE(found, app().toasts.shown.end());
    EXPECT_EQ(found->kind, widgets::ToastKind::Info);
    ASSERT_TRUE(found->buttons[0]);
    EXPECT_EQ(found->buttons[0]->action.kind, widgets::ToastAction::Kind::Undo);
    EXPECT_EQ(core::document::page_caches::page_rotation(*app().active_tab->document, 0), 2u);
}

TEST(ToolAutomationKeys, KeysKeepTheToolsName) {
    const std::pair<catalogue::CatalogCommand, std::string_view> cases[] = {
        {command(CatalogKind::EditImage), "opt.edit-image"},
        {command(CatalogKind::EditText), "opt.edit-text"},
        {command(CatalogKind::Annotate, catalogue::AnnotateToolKind::Highlight), "opt.highlight"},
        {command(CatalogKind::PageTool, catalogue::PageToolKind::Crop), "opt.pages.crop"},
        {command(CatalogKind::ZoomIn), "opt.zoom-in"},
        {command(CatalogKind::Form, catalogue::FormToolKind::Design), "opt.design"},
        {command(CatalogKind::ShowPanel, catalogue::SidePanelKind::SearchResults), "opt.results"},
        {catalogue::objects_command(catalogue::ObjectCommand::Cut), "opt.cut"},
        {catalogue::CatalogCommand{49, 0}, "opt.invalid"},
    };
    for (const auto& [c, key] : cases) {
        EXPECT_EQ(tool_automation_key(c), key) << catalogue::command_automation_id(c);
    }
}

} // namespace
} // namespace quorvane::app::document_actions
