// The permissions a restricted document grants, as the catalogue commands
// meet them: the table of what each command needs, and a document that qpdf
// encrypts with restrictions, opened in a tab.
#include "app/src/document_actions/command_permissions.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/tool_commands/apply_tool_spec.hpp"
#include "app/src/document_actions/command_availability.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/tests/document_actions/windowless_app.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "app/tests/support/page_documents.hpp"
#include "core/src/document/permissions.hpp"
#include "core/src/engine/page_queries.hpp"
#include "tests/support/qpdf_peer.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace quorvane::app::document_actions {
namespace {

using catalogue::AnnotateToolKind;
using catalogue::CatalogCommand;
using catalogue::CatalogKind;
using catalogue::command;
using catalogue::FileToolKind;
using catalogue::FormToolKind;
using catalogue::ObjectCommand;
using catalogue::objects_command;
using catalogue::PageToolKind;
using core::document::DocumentPermissions;
using Reason = UnavailableReason;

DocumentPermissions granting(bool copy, bool modify, bool annotate, bool fill, bool assemble) {
    return DocumentPermissions{
        .print = false, .print_high_quality = false, .copy = copy, .modify = modify,
        .annotate = annotate, .fill_forms = fill, .assemble = assemble};
}

// Every command of the catalogue, each payload included.
std::vector<CatalogCommand> every_command() {
    std::vector<CatalogCommand> out;
    for (unsigned kind = 0; kind < 256; ++kind) {
        for (unsigned argument = 0; argument < 256; ++argument) {
            const CatalogCommand c{static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(argument)};
            if (catalogue::is_valid_command(c)) {
                out.push_back(c);
            }
        }
    }
    return out;
}

TEST(CommandPermissions, AnUnrestrictedDocumentAllowsEveryCommand) {
    const auto all = every_command();
    ASSERT_GT(all.size(), 100u);
    for (const CatalogCommand c : all) {
        EXPECT_FALSE(permission_reason(DocumentPermissions{}, c)) << catalogue::fmt_catalog_command(c);
    }
}

// A document that grants nothing: each command names the permission it lacks.
TEST(CommandPermissions, EachCommandNamesThePermissionItLacks) {
    const DocumentPermissions nothing = granting(false, false, false, false, false);
    const std::pair<CatalogCommand, std::optional<Reason>> cases[] = {
        {command(CatalogKind::ZoomIn), std::nullopt},
        {command(CatalogKind::Pointer, catalogue::PointerKind::Hand), std::nullopt},
        {command(CatalogKind::ShowPanel, catalogue::SidePanelKind::Layers), std::nullopt},
        {command(CatalogKind::Annotate, AnnotateToolKind::Select), std::nullopt},
        {command(CatalogKind::File, FileToolKind::Print), std::nullopt},
        {command(CatalogKind::File, FileToolKind::Protect), std::nullopt},
        {command(CatalogKind::Form, FormToolKind::Export), std::nullopt},
        {objects_command(ObjectCommand::SelectAll), std::nullopt},
        {command(CatalogKind::Copy), Reason::RestrictedCopy},
        {command(CatalogKind::Extract), Reason::RestrictedCopy},
        {command(CatalogKind::PageTool, PageToolKind::Extract), Reason::RestrictedCopy},
        {command(CatalogKind::File, FileToolKind::Export), Reason::RestrictedCopy},
        {command(CatalogKind::File, FileToolKind::Convert), Reason::RestrictedCopy},
        {objects_command(ObjectCommand::Copy), Reason::RestrictedCopy},
        {objects_command(ObjectCommand::Cut), Reason::RestrictedModify},
        {command(CatalogKind::EditText), Reason::RestrictedModify},
        {command(CatalogKind::Bates), Reason::RestrictedModify},
        {command(CatalogKind::PageTool, PageToolKind::Crop), Reason::RestrictedModify},
        {command(CatalogKind::File, FileToolKind::Ocr), Reason::RestrictedModify},
        {objects_command(ObjectCommand::Align, catalogue::ObjectAlignment::Middle), Reason::RestrictedModify},
        {command(CatalogKind::RedactSearch), Reason::RestrictedAnnotate},
        {command(CatalogKind::Annotate, AnnotateToolKind::Measure), Reason::RestrictedAnnotate},
        {command(CatalogKind::ResetForm), Reason::RestrictedFill},
        {command(CatalogKind::SignCertified), Reason::RestrictedFill},
        {command(CatalogKind::File, FileToolKind::Sign), Reason::RestrictedFill},
        {command(CatalogKind::Form, FormToolKind::Import), Reason::RestrictedFill},
        {command(CatalogKind::Form, FormToolKind::Design), Reason::RestrictedFields},
        {command(CatalogKind::Form, FormToolKind::Recognize), Reason::RestrictedFields},
        {command(CatalogKind::RotateLeft), Reason::RestrictedAssemble},
        {command(CatalogKind::InsertPdf), Reason::RestrictedAssemble},
        {command(CatalogKind::PageTool, PageToolKind::Delete), Reason::RestrictedAssemble},
    };
    for (const auto& [c, reason] : cases) {
        EXPECT_EQ(permission_reason(nothing, c), reason) << catalogue::fmt_catalog_command(c);
    }
    // Printing is never refused here, whatever the print flag says.
    for (const CatalogCommand c : every_command()) {
        EXPECT_NE(permission_reason(nothing, c), Reason::RestrictedPrint) << catalogue::fmt_catalog_command(c);
    }
}

// "Or" needs are met by either permission, "and" needs by both.
TEST(CommandPermissions, EitherOrBothAsTheCommandNeeds) {
    struct Case {
        DocumentPermissions granted;
        CatalogCommand c;
        std::optional<Reason> reason;
    };
    const Case cases[] = {
        {granting(false, false, true, false, false), command(CatalogKind::ResetForm), std::nullopt},
        {granting(false, false, false, true, false), command(CatalogKind::ResetForm), std::nullopt},
        {granting(true, false, true, true, true), objects_command(ObjectCommand::Cut), Reason::RestrictedModify},
        {granting(false, true, true, true, true), objects_command(ObjectCommand::Cut), Reason::RestrictedCopy},
        {granting(true, true, false, false, false), objects_command(ObjectCommand::Cut), std::nullopt},
        {granting(false, true, false, false, false), command(CatalogKind::Delete), std::nullopt},
        {granting(false, false, false, false, true), command(CatalogKind::Delete), std::nullopt},
        {granting(false, true, false, false, true), command(CatalogKind::Form, FormToolKind::Flatten), Reason::RestrictedFields},
        {granting(false, false, true, false, true), command(CatalogKind::Form, FormToolKind::Flatten), Reason::RestrictedFields},
        {granting(false, true, true, false, false), command(CatalogKind::Form, FormToolKind::Flatten), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(permission_reason(c.granted, c.c), c.reason) << catalogue::fmt_catalog_command(c.c);
    }
}

class RestrictedDocument : public quorvane::testing::WindowlessApp {
protected:
    // Opens the four-page document encrypted by qpdf with an empty user
    // password and `granted` (print allowed).
    void open_restricted(quorvane::testing::QpdfPermissions granted) {
        const std::string plain = quorvane::testing::pages_of_widths(4);
        const std::string locked = quorvane::testing::qpdf_encrypt(plain, "", "proprio", granted);
        open_bytes("restreint.pdf", locked);
    }
};

TEST_F(RestrictedDocument, WithoutADocumentFormDesignIsAllowed) {
    EXPECT_FALSE(catalog_command_permission_reason(*app().active_tab, command(CatalogKind::Form, FormToolKind::Design)));
}

TEST_F(RestrictedDocument, DeletingPagesItForbidsToAssembleShowsTheOwnerPasswordButton) {
    open_restricted({.print = true, .extract = true, .assemble = false, .annotate = true, .fill_forms = true, .modify = false});
    const app::tabs::Tab& tab = *app().active_tab;
    EXPECT_FALSE(tab.document->permissions.assemble);
    EXPECT_FALSE(tab.document->permissions.modify);
    EXPECT_TRUE(tab.document->permissions.annotate);

    const CatalogCommand remove = command(CatalogKind::Delete);
    EXPECT_EQ(catalog_command_permission_reason(tab, remove), Reason::RestrictedAssemble);
    EXPECT_EQ(check_command_available(app(), remove, CommandOrigin::Shortcut), Reason::RestrictedAssemble);
    EXPECT_EQ(catalog_command_permission_reason(tab, command(CatalogKind::ResetForm)), std::nullopt);
    EXPECT_EQ(catalog_command_permission_reason(tab, command(CatalogKind::Annotate, AnnotateToolKind::Ink)), std::nullopt);

    ui::Context ctx;
    EXPECT_FALSE(app::run_catalog_command(app(), remove, CommandOrigin::Shortcut, ctx));
    EXPECT_EQ(core::engine::document_page_count(*tab.document), 4u);
    ASSERT_EQ(app().toasts.shown.size(), 1u);
    const widgets::Toast& toast = app().toasts.shown.front();
    EXPECT_EQ(toast.text, i18n::tr("reason-restricted-assemble"));
    ASSERT_TRUE(toast.buttons[0]);
    EXPECT_EQ(toast.buttons[0]->label, i18n::tr("protect-enter-owner"));
    EXPECT_EQ(toast.buttons[0]->action.kind, widgets::ToastAction::Kind::AskOwnerPassword);
}

TEST_F(RestrictedDocument, ADocumentThatOnlyForbidsCopyingKeepsItsPageCommands) {
    open_restricted({.print = true, .extract = false, .assemble = true, .annotate = true, .fill_forms = true, .modify = true});
    const app::tabs::Tab& tab = *app().active_tab;
    EXPECT_EQ(catalog_command_permission_reason(tab, command(CatalogKind::Extract)), Reason::RestrictedCopy);
    EXPECT_EQ(catalog_command_permission_reason(tab, command(CatalogKind::RotateRight)), std::nullopt);
    EXPECT_EQ(catalog_command_permission_reason(tab, objects_command(ObjectCommand::Cut)), Reason::RestrictedCopy);
}

} // namespace
} // namespace quorvane::app::document_actions
