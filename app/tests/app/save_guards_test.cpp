// The checks before a save: when unapplied redaction marks, empty required
// fields or a hybrid XFA form stop a save with a question, and how the
// answer resumes it (and lets later saves of the tab through).
#include "app/src/app/page_changes.hpp"
#include "app/src/document_actions/save_entries.hpp"
#include "app/src/document_actions/save_guards.hpp"
#include "app/tests/app/window_driver.hpp"

namespace quorvane::app::app {
namespace {

namespace da = document_actions;
namespace forms = core::forms;
using da::AfterSaveAction;
using Kind = dialogs::BlockingDialog::Kind;
using tabs::PageAnnotationState;
using tabs::SaveChecks;

PageAnnotationState read_page(std::uint64_t marks) {
    return PageAnnotationState{.loaded = true, .redaction_marks = marks};
}

PageAnnotationState loading_page() {
    return PageAnnotationState{.loaded = false, .generation_wanted = 1};
}

TEST(RedactionGuard, NeededWhenMarksWouldBeLostUnapplied) {
    struct Case {
        const char* name;
        SaveChecks checks;
        bool needed;
    };
    const std::vector<Case> cases{
        {"no marks", {.pages = {read_page(0), read_page(0)}}, false},
        {"three marks", {.pages = {read_page(2), read_page(1)}}, true},
        {"three marks kept", {.pages = {read_page(2), read_page(1)}, .kept_marks = 3}, false},
        {"a fourth mark after three were kept", {.pages = {read_page(2), read_page(2)}, .kept_marks = 3}, true},
        {"applied for this document",
         {.pages = {read_page(3)}, .redactions_applied = true, .redactions_applied_serial = 7}, false},
        {"applied for an earlier document",
         {.pages = {read_page(3)}, .redactions_applied = true, .redactions_applied_serial = 6}, true},
        {"pages loading, operations in flight, no mark known",
         {.pages = {loading_page(), read_page(0)}, .annotation_ops_in_flight = true}, true},
        {"pages loading, nothing in flight", {.pages = {loading_page(), read_page(0)}}, false},
        {"pages loading, marks kept still count",
         {.pages = {loading_page(), read_page(1)}, .kept_marks = 1}, true},
        {"a page read at an older generation is not settled",
         {.pages = {PageAnnotationState{.loaded = true, .generation_read = 1, .generation_wanted = 2}},
          .annotation_ops_in_flight = true},
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(da::redaction_guard_needed(c.checks, 7), c.needed) << c.name;
    }
}

forms::FormFieldInfo field(std::string name, std::uint8_t kind, forms::FormFieldValue value, bool hidden = false) {
    return forms::FormFieldInfo{
        .full_name = std::move(name),
        .kind = kind,
        .required = true,
        .value = std::move(value),
        .widgets = {forms::FieldWidgetInfo{.hidden = hidden}}};
}

TEST(RequiredFields, TheFirstEmptyFieldIsFound) {
    struct Case {
        const char* name;
        forms::FormFieldInfo field;
        bool empty;
    };
    forms::FormFieldInfo read_only = field("ro", 0, forms::NoFieldValue{});
    read_only.read_only = true;
    forms::FormFieldInfo optional = field("opt", 0, forms::NoFieldValue{});
    optional.required = false;
    forms::FormFieldInfo no_widgets = field("bare", 0, forms::FieldText{""});
    no_widgets.widgets.clear();
    const std::vector<Case> cases{
        {"spaces only", field("a", 0, forms::FieldText{" \t\u00a0\u3000 "}), true},
        {"zero", field("a", 0, forms::FieldText{"0"}), false},
        {"no value", field("a", 0, forms::NoFieldValue{}), true},
        {"unchecked", field("a", 1, forms::FieldCheck{0}), true},
        {"checked", field("a", 1, forms::FieldCheck{1}), false},
        {"radio without choice", field("a", 2, forms::FieldChoice{}), true},
        {"radio chosen", field("a", 2, forms::FieldChoice{"B"}), false},
        {"list of blanks", field("a", 3, forms::FieldTexts{{" ", ""}}), true},
        {"list with a text", field("a", 3, forms::FieldTexts{{" ", "x"}}), false},
        {"every widget hidden", field("a", 0, forms::NoFieldValue{}, true), false},
        {"read-only", read_only, false},
        {"not required", optional, false},
        {"without widgets", no_widgets, true},
        {"unsigned signature", field("sig", 8, forms::NoFieldValue{}), true},
        {"signed signature", field("signed", 8, forms::NoFieldValue{}), false},
        {"hidden signature", field("sig", 8, forms::NoFieldValue{}, true), false},
        {"push button", field("push", 7, forms::NoFieldValue{}), false},
    };
    for (const Case& c : cases) {
        SaveChecks checks{.field_filled = true, .form_fields = {field("full", 0, forms::FieldText{"x"}), c.field}};
        checks.signed_fields = {"signed"};
        EXPECT_EQ(da::first_empty_required_field(checks), c.empty ? std::optional<std::size_t>(1) : std::nullopt)
            << c.name;
    }
    SaveChecks untouched{.form_fields = {field("a", 0, forms::NoFieldValue{})}};
    EXPECT_EQ(da::first_empty_required_field(untouched), std::nullopt) << "no field filled in the tab";
    untouched.field_filled = true;
    untouched.save_anyway = true;
    EXPECT_EQ(da::first_empty_required_field(untouched), std::nullopt) << "saved anyway before";
}

class SaveGuards : public ::testing::Test {
protected:
    quorvane::testing::WindowDriver driver_{"save-guards"};
    App& app() { return driver_.app(); }
    tabs::Tab& tab() { return *app().active_tab; }

    std::string open_modified(const std::string& name) {
        driver_.frame();
        const std::string path = driver_.write_pdf(name, 2);
        driver_.open(path);
        edit_job_rotation(app(), {0}, 1);
        return path;
    }

    void save_and_settle() {
        ASSERT_TRUE(driver_.frames_until([&] { return !tab().save_job; }));
    }
};

TEST_F(SaveGuards, RedactionMarksAskOnceKeptAndAgainWithAFourthMark) {
    const std::string path = open_modified("marks.pdf");
    tab().save_checks.pages = {read_page(3), read_page(0)};
    EXPECT_TRUE(da::save_command(app(), AfterSaveAction::None));
    ASSERT_TRUE(app().blocking_dialog);
    EXPECT_EQ(app().blocking_dialog->kind, Kind::RedactionGuard);
    EXPECT_FALSE(tab().save_job) << "nothing written before the answer";
    driver_.frame(); // the question is drawn
    da::answer_save_question(app(), true);
    EXPECT_EQ(tab().save_checks.kept_marks, std::optional<std::uint64_t>(3));
    save_and_settle();
    EXPECT_EQ(driver_.rotation_on_disk(path, 0), std::optional(1));

    edit_job_rotation(app(), {0}, 2);
    EXPECT_TRUE(da::save_command(app(), AfterSaveAction::None));
    EXPECT_FALSE(app().blocking_dialog) << "the same three marks go through";
    save_and_settle();

    tab().save_checks.pages[1] = read_page(1);
    edit_job_rotation(app(), {0}, 3);
    EXPECT_TRUE(da::save_command(app(), AfterSaveAction::None));
    ASSERT_TRUE(app().blocking_dialog) << "a fourth mark asks again";
    da::answer_save_question(app(), false);
    EXPECT_FALSE(app().blocking_dialog);
    EXPECT_FALSE(tab().save_job);
    EXPECT_EQ(driver_.rotation_on_disk(path, 0), std::optional(2));
}

TEST_F(SaveGuards, EmptyRequiredFieldsAskAndSaveAnywayResumesSaveAsWithItsAction) {
    open_modified("form.pdf");
    tab().save_checks.field_filled = true;
    tab().save_checks.form_fields = {field("nom", 0, forms::FieldText{"   "})};
    const std::filesystem::path target = driver_.folder() / "filled.pdf";
    driver_.answer_dialog({target});
    EXPECT_TRUE(da::open_save_as_dialog(app(), AfterSaveAction::CloseTab));
    ASSERT_TRUE(app().blocking_dialog);
    EXPECT_EQ(app().blocking_dialog->kind, Kind::RequiredFields);
    EXPECT_EQ(app().blocking_dialog->save_kind, da::SaveKind::SaveAs);
    EXPECT_EQ(app().blocking_dialog->after_save, AfterSaveAction::CloseTab);
    EXPECT_TRUE(driver_.dialog_requests().empty()) << "asked before the save dialog";
    driver_.frame();
    da::answer_save_question(app(), true);
    EXPECT_TRUE(tab().save_checks.save_anyway);
    EXPECT_EQ(driver_.dialog_requests().size(), 1u);
    ASSERT_TRUE(driver_.frames_until([&] { return !tab().document; })) << "the tab closed after the save";
    EXPECT_EQ(driver_.rotation_on_disk(target.string(), 0), std::optional(1));
}

TEST_F(SaveGuards, AHybridXfaFormAsksOnlyWithUnsavedChanges) {
    driver_.frame();
    const std::string path = driver_.write_pdf("xfa.pdf", 2);
    driver_.open(path);
    tab().save_checks.hybrid_xfa = true;
    EXPECT_FALSE(da::xfa_save_question_due(tab())) << "nothing changed";
    edit_job_rotation(app(), {0}, 1);
    EXPECT_TRUE(da::xfa_save_question_due(tab()));
    EXPECT_TRUE(da::save_command(app(), AfterSaveAction::None));
    ASSERT_TRUE(app().blocking_dialog);
    EXPECT_EQ(app().blocking_dialog->kind, Kind::XfaHybrid);
    driver_.frame();
    da::answer_save_question(app(), true);
    EXPECT_TRUE(tab().save_checks.xfa_answered);
    save_and_settle();
    EXPECT_EQ(driver_.rotation_on_disk(path, 0), std::optional(1));
}

TEST_F(SaveGuards, ASaveCopySkipsTheRequiredFields) {
    open_modified("copy-form.pdf");
    tab().save_checks.field_filled = true;
    tab().save_checks.form_fields = {field("nom", 0, forms::NoFieldValue{})};
    const std::filesystem::path copy = driver_.folder() / "copy.pdf";
    driver_.answer_dialog({copy});
    EXPECT_TRUE(da::start_save_copy_dialog(app()));
    EXPECT_FALSE(app().blocking_dialog);
    save_and_settle();
    EXPECT_EQ(driver_.rotation_on_disk(copy.string(), 0), std::optional(1));
}

} // namespace
} // namespace quorvane::app::app
