#include "app/src/app/field_design/field_design_actions.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/field_design/field_arrangement.hpp"
#include "app/src/app/form_tools/field_image.hpp"
#include "app/src/app/form_tools/form_reset.hpp"
#include "app/src/app/open_results.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/tests/app/open_app_with_document.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "core/src/document/field_design.hpp"
#include "core/src/document/form_fields.hpp"
#include "core/tests/document/field_design_test_support.hpp"
#include "tests/support/temp_folder.hpp"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <fstream>

namespace quorvane::app::app::field_design {
namespace {

using core::forms::FormFieldInfo;

class FieldDesignActions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(quorvane::testing::open_app_with_document(
            app_, storage_, temp_.path() / "form.pdf", quorvane::testing::design_form_pdf()));
        // New fields are named in the interface's language.
        i18n::set_thread_language(i18n::UiLanguage::French);
    }

    App& app() { return *app_; }
    tabs::Tab& tab() { return *app().active_tab; }
    core::document::OpenDocument& document() { return *tab().document; }

    std::optional<FormFieldInfo> field(std::string_view name) {
        auto info = core::document::read_form_field_info(document(), name);
        return info ? std::optional(std::move(*info)) : std::nullopt;
    }
    std::vector<std::string> labels() {
        std::vector<std::string> out;
        for (const auto& entry : tab().history.undo) {
            out.push_back(entry.label);
        }
        return out;
    }
    std::string last_toast() { return app().toasts.shown.empty() ? "" : app().toasts.shown.back().text; }

    quorvane::testing::MemoryStorage storage_;
    quorvane::testing::TempFolder temp_{"field-design"};
    std::optional<App> app_;
};

TEST_F(FieldDesignActions, AddedTextFieldsAreNumberedAfterTheExistingOnes) {
    tab().form_design.tool = static_cast<std::uint8_t>(DesignFieldType::Text);
    apply_field_design_command(app(), AddField{DesignFieldType::Text, 0, {100, 300, 200, 320}});
    EXPECT_EQ(tab().form_design.selection, (std::vector<FieldWidgetRef>{{"Texte2", 0}}));
    EXPECT_EQ(tab().form_design.tool, no_design_tool);
    apply_field_design_command(app(), AddField{DesignFieldType::MultilineText, 0, {100, 330, 200, 380}});
    EXPECT_EQ(tab().form_design.selection, (std::vector<FieldWidgetRef>{{"Texte3", 0}}));
    ASSERT_TRUE(field("Texte3"));
    EXPECT_EQ(field("Texte3")->kind, core::forms::multiline_field_kind);
    EXPECT_EQ(labels(), (std::vector<std::string>{"action-add-field", "action-add-field"}));

    history::undo_redo_document(app(), true);
    EXPECT_FALSE(field("Texte3"));
    EXPECT_TRUE(field("Texte2"));
}

TEST_F(FieldDesignActions, ARadioButtonJoinsTheSelectedGroupAndStaysArmed) {
    tab().form_design.selection = {{"Choix1", 0}};
    tab().form_design.tool = static_cast<std::uint8_t>(DesignFieldType::RadioButton);
    apply_field_design_command(app(), AddField{DesignFieldType::RadioButton, 0, {110, 186, 124, 200}});
    EXPECT_EQ(tab().form_design.selection, (std::vector<FieldWidgetRef>{{"Choix1", 2}}));
    EXPECT_EQ(tab().form_design.tool, static_cast<std::uint8_t>(DesignFieldType::RadioButton));
    apply_field_design_command(app(), AddField{DesignFieldType::RadioButton, 0, {130, 186, 144, 200}});
    EXPECT_EQ(tab().form_design.selection, (std::vector<FieldWidgetRef>{{"Choix1", 3}}));
    const auto group = field("Choix1");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->widgets.size(), 4U);
    EXPECT_EQ(group->widgets[2].on_state, "3");
    EXPECT_EQ(group->widgets[3].on_state, "4");

    // A check box placed with the same selection starts a field of its own.
    tab().form_design.selection = {{"Choix1", 0}};
    apply_field_design_command(app(), AddField{DesignFieldType::CheckBox, 0, {150, 186, 164, 200}});
    EXPECT_EQ(tab().form_design.selection, (std::vector<FieldWidgetRef>{{"Case2", 0}}));
    EXPECT_EQ(tab().form_design.tool, no_design_tool);
}

TEST_F(FieldDesignActions, DuplicatesTakeTheNextFreeNameAndBecomeTheSelection) {
    apply_field_design_command(app(), DuplicateField{{{"Nom", 0}, {"Choix1", 1}}});
    EXPECT_EQ(tab().form_design.selection, (std::vector<FieldWidgetRef>{{"Nom 2", 0}, {"Choix1", 2}}));
    const auto copy = field("Nom 2");
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->widgets.size(), 1U);
    const auto source = field("Nom");
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(copy->widgets[0].rect[i], source->widgets[0].rect[i] + 12.0F, 0.01F);
    }
    EXPECT_EQ(field("Choix1")->widgets[2].on_state, "3");
    EXPECT_EQ(labels(), (std::vector<std::string>{"action-duplicate-field"}));
    EXPECT_EQ(quorvane::testing::qpdf_problems(quorvane::testing::current_bytes(document())), "");
}

TEST_F(FieldDesignActions, AClashingOnStateFailsTheWholeCommand) {
    // Choix1 gets a button "3" outside the history, so that the copy of a
    // button, numbered after the three, clashes with nothing but the next
    // copy of the same command does.
    ASSERT_TRUE(core::document::add_form_field(
        document(), 0, {200, 186, 214, 200},
        {.kind = core::document::NewFieldKind::RadioButton, .group_name = "Choix1", .on_state = "5"}, "x"));
    apply_field_design_command(app(), DuplicateField{{{"Nom", 0}, {"Choix1", 0}, {"Choix1", 0}}});
    EXPECT_FALSE(field("Nom 2")) << "the copy made before the failure is rolled back";
    EXPECT_EQ(field("Choix1")->widgets.size(), 3U);
    EXPECT_TRUE(labels().empty());
    ASSERT_FALSE(app().toasts.shown.empty());
    EXPECT_EQ(app().toasts.shown.back().kind, ToastKind::Error);
    EXPECT_EQ(tab().form_design.selection, std::vector<FieldWidgetRef>{});
}

TEST_F(FieldDesignActions, DeletionSkipsUnknownFieldsAndCountsEveryEntry) {
    tab().form_design.selection = {{"Nom", 0}};
    apply_field_design_command(app(), DeleteField{{{"Absent", 0}, {"Nom", 0}}});
    EXPECT_FALSE(field("Nom"));
    EXPECT_TRUE(tab().form_design.selection.empty());
    EXPECT_EQ(last_toast(), "2 champs supprimés");
    EXPECT_EQ(labels(), (std::vector<std::string>{"action-delete-field"}));

    apply_field_design_command(app(), DeleteField{{{"Choix1", 0}, {"Choix1", 1}}});
    EXPECT_FALSE(field("Choix1"));
    history::undo_redo_document(app(), true);
    ASSERT_TRUE(field("Choix1"));
    EXPECT_EQ(field("Choix1")->widgets.size(), 2U);
    history::undo_redo_document(app(), true);
    EXPECT_TRUE(field("Nom"));
}

TEST_F(FieldDesignActions, AlignmentMovesTheSelectionInOneStep) {
    tab().form_design.selection = {{"Nom", 0}, {"Texte1", 0}, {"Case1", 0}};
    align_form_fields(app(), 1); // right edges on Nom's (x1 = 300)
    EXPECT_EQ(labels(), (std::vector<std::string>{"action-move-field"}));
    EXPECT_NEAR(field("Texte1")->widgets[0].rect[2], 300.0F, 0.01F);
    EXPECT_NEAR(field("Texte1")->widgets[0].rect[0], 200.0F, 0.01F);
    EXPECT_NEAR(field("Case1")->widgets[0].rect[0], 286.0F, 0.01F);
    history::undo_redo_document(app(), true);
    EXPECT_NEAR(field("Texte1")->widgets[0].rect[0], 50.0F, 0.01F);

    arrange_form_fields(app(), 5, 0); // not an arrangement
    EXPECT_TRUE(labels().empty());
}

TEST_F(FieldDesignActions, AResetWritesTheFieldsThatDifferOnce) {
    form_tools::reset_form_action(app(), {});
    EXPECT_EQ(labels(), (std::vector<std::string>{"action-reset-form"}));
    EXPECT_EQ(last_toast(), "Formulaire réinitialisé");
    EXPECT_EQ(field("Texte1")->value, core::forms::FormFieldValue{core::forms::FieldText{"def"}});
    const auto toasts = app().toasts.shown.size();
    form_tools::reset_form_action(app(), {});
    EXPECT_EQ(labels().size(), 1U) << "every field already at its default: no step";
    EXPECT_EQ(app().toasts.shown.size(), toasts);
}

TEST_F(FieldDesignActions, ASignedDocumentAsksBeforeItsReset) {
    document().signature_state.tag = core::engine::SignatureTag::Signed;
    form_tools::request_form_reset(
        app(), {.mode = core::form_script::FormResetRequest::Mode::OnlyListed, .names = {}});
    ASSERT_TRUE(app().blocking_dialog);
    EXPECT_EQ(app().blocking_dialog->kind, dialogs::BlockingDialog::Kind::ResetSignedForm);
    EXPECT_TRUE(labels().empty());
    form_tools::answer_reset_signed_form(app(), false);
    EXPECT_FALSE(app().blocking_dialog);
    EXPECT_TRUE(labels().empty());

    form_tools::request_form_reset(app(), {});
    form_tools::answer_reset_signed_form(app(), true);
    EXPECT_EQ(labels(), (std::vector<std::string>{"action-reset-form"}));
}

std::filesystem::path png_file(const std::filesystem::path& folder) {
    const std::vector<std::uint8_t> rgba(4 * 4 * 4, 128);
    const auto path = folder / "picture.png";
    stbi_write_png(path.c_str(), 4, 4, 4, rgba.data(), 16);
    return path;
}

TEST_F(FieldDesignActions, AButtonPictureFromAChosenFile) {
    ASSERT_TRUE(core::document::add_form_field(
        document(), 0, {100, 100, 160, 160}, {.kind = core::document::NewFieldKind::Image}, "Photo"));
    std::vector<std::filesystem::path> answer;
    app().file_dialog_host.runner = [&](const file_dialogs::DialogRequest&) { return answer; };

    form_tools::field_image_action(app(), "Photo"); // cancelled
    EXPECT_TRUE(labels().empty());
    EXPECT_TRUE(app().toasts.shown.empty());

    answer = {temp_.path() / "missing.png"};
    form_tools::field_image_action(app(), "Photo");
    EXPECT_TRUE(labels().empty());
    ASSERT_FALSE(app().toasts.shown.empty());
    EXPECT_EQ(app().toasts.shown.back().kind, ToastKind::Error);

    answer = {png_file(temp_.path())};
    form_tools::field_image_action(app(), "Photo");
    EXPECT_EQ(labels(), (std::vector<std::string>{"action-field-image"}));

    document().signature_state.tag = core::engine::SignatureTag::Signed;
    form_tools::field_image_action(app(), "Photo");
    EXPECT_EQ(labels().size(), 1U);
    EXPECT_EQ(app().toasts.shown.back().kind, ToastKind::Info);
}

} // namespace
} // namespace quorvane::app::app::field_design
