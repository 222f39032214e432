#include "app/src/app/action_frame.hpp"
#include "app/src/app/form_filling/field_fill.hpp"
#include "app/src/app/form_filling/field_labels.hpp"
#include "app/src/app/form_filling/filling_frame.hpp"
#include "app/src/app/form_script_effects/reason_text.hpp"
#include "app/src/app/form_script_effects/script_effects.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/dialogs/form_question_dialog.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/tests/app/open_app_with_document.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "core/src/document/form_fields.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace quorvane::app::app {
namespace {

using core::form_script::ScriptErrorKind;
using core::form_script::ScriptErrorVariant;
using core::forms::FormFieldInfo;
using document_actions::FieldFillRequest;

// One page with a text field "name" (tooltip "Your name"), a check box
// "agree" and a radio group "size" of two buttons S and L.
std::string small_form() {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R 6 0 R] /DA (/Helv 0 Tf 0 g) >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R 5 0 R 7 0 R 8 0 R] >>");
    b.add(4, "<< /Type /Annot /Subtype /Widget /T (name) /TU (Your name) /FT /Tx /V (old) /Rect [10 250 200 270] >>");
    b.add(5,
          "<< /Type /Annot /Subtype /Widget /T (agree) /FT /Btn /V /Off /AS /Off /Rect [10 200 30 220] "
          "/AP << /N << /Yes 9 0 R /Off 10 0 R >> >> >>");
    b.add(6, "<< /T (size) /FT /Btn /Ff 49152 /V /Off /Kids [7 0 R 8 0 R] >>");
    b.add(7,
          "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /AS /Off /Rect [10 150 30 170] "
          "/AP << /N << /S 9 0 R /Off 10 0 R >> >> >>");
    b.add(8,
          "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /AS /Off /Rect [40 150 60 170] "
          "/AP << /N << /L 9 0 R /Off 10 0 R >> >> >>");
    b.add_stream(9, "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] >>", "0 g 2 2 16 16 re f");
    b.add_stream(10, "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] >>", "");
    return b.build("<< /Root 1 0 R >>");
}

class FormFilling : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(quorvane::testing::open_app_with_document(
            app_, storage_, temp_.path() / "form.pdf", small_form()));
        app().mode = AppMode::Form;
        form_filling::prepare_form_filling(app());
        ASSERT_EQ(tab().form_filling.fields->size(), 3U);
    }

    App& app() { return *app_; }
    tabs::Tab& tab() { return *app().active_tab; }

    // The toast whose text begins with `text` (error reports add their cause).
    const widgets::Toast* toast_with_text(const std::string& text) {
        const auto& shown = app().toasts.shown;
        const auto found = std::ranges::find_if(
            shown, [&](const widgets::Toast& toast) { return toast.text.starts_with(text); });
        return found == shown.end() ? nullptr : &*found;
    }

    core::forms::FormFieldValue value_of(std::string_view name) {
        auto field = core::document::read_form_field_info(*tab().document, name);
        EXPECT_TRUE(field) << (field ? "" : core::error::to_string(field.error()));
        return field ? field->value : core::forms::FormFieldValue{};
    }

    quorvane::testing::MemoryStorage storage_;
    quorvane::testing::TempFolder temp_{"form-filling"};
    std::optional<App> app_;
};

TEST_F(FormFilling, EachFillIsOneUndoStepThatUndoRestores) {
    form_filling::apply_field_fill(app(), {.full_name = "name", .change = FieldFillRequest::Text{"new"}}, {});
    form_filling::apply_field_fill(app(), {.full_name = "agree", .change = FieldFillRequest::CheckState{true}}, {});
    form_filling::apply_field_fill(app(), {.full_name = "size", .change = FieldFillRequest::RadioOption{"L"}}, {});
    EXPECT_EQ(value_of("name"), core::forms::FormFieldValue{core::forms::FieldText{"new"}});
    EXPECT_EQ(value_of("agree"), core::forms::FormFieldValue{core::forms::FieldCheck{1}});
    EXPECT_EQ(value_of("size"), core::forms::FormFieldValue{core::forms::FieldChoice{"L"}});
    ASSERT_EQ(tab().history.undo.size(), 3U);
    EXPECT_EQ(tab().history.undo.back().label, "action-fill-field");
    EXPECT_TRUE(tab().save_checks.field_filled);

    history::undo_redo_document(app(), true);
    EXPECT_EQ(value_of("size"), core::forms::FormFieldValue{core::forms::FieldChoice{}});
    history::undo_redo_document(app(), true);
    history::undo_redo_document(app(), true);
    EXPECT_EQ(value_of("name"), core::forms::FormFieldValue{core::forms::FieldText{"old"}});
    EXPECT_EQ(value_of("agree"), core::forms::FormFieldValue{core::forms::FieldCheck{0}});
    EXPECT_TRUE(tab().history.undo.empty());
}

// Dark pixels of the text field "name" (page space 10..200 × 250..270) in
// the page rendered one pixel per point.
std::size_t dark_pixels_of_name_field(const core::document::OpenDocument& document) {
    auto image = core::engine::render_page_bitmap(document, 0, 300);
    EXPECT_TRUE(image) << (image ? "" : core::error::to_string(image.error()));
    if (!image) {
        return 0;
    }
    std::size_t dark = 0;
    for (std::uint32_t y = 30; y < 50 && y < image->height; ++y) {
        for (std::uint32_t x = 10; x < 200 && x < image->width; ++x) {
            const std::uint8_t* px = &image->pixels[(std::size_t(y) * image->width + x) * 4];
            dark += (px[0] < 128 && px[1] < 128 && px[2] < 128) ? 1 : 0;
        }
    }
    return dark;
}

// What a user fills in must show on the page: the field is drawn with the
// new text, and undo draws the old one again.
TEST_F(FormFilling, TheFilledTextIsDrawnOnThePage) {
    const std::size_t before = dark_pixels_of_name_field(*tab().document);
    form_filling::apply_field_fill(
        app(), {.full_name = "name", .change = FieldFillRequest::Text{"WWWWWWWWWWWWWWWW"}}, {});
    ASSERT_EQ(value_of("name"), core::forms::FormFieldValue{core::forms::FieldText{"WWWWWWWWWWWWWWWW"}});
    const std::size_t after = dark_pixels_of_name_field(*tab().document);
    EXPECT_GT(after, before + 50) << "before " << before << ", after " << after;
    history::undo_redo_document(app(), true);
    EXPECT_EQ(dark_pixels_of_name_field(*tab().document), before);
}

TEST_F(FormFilling, TheValueAlreadyHeldRecordsNothing) {
    form_filling::apply_field_fill(app(), {.full_name = "name", .change = FieldFillRequest::Text{"old"}}, {});
    EXPECT_TRUE(tab().history.undo.empty());
    EXPECT_FALSE(tab().document->modified);
}

TEST_F(FormFilling, ARefusedValueLeavesTheDocumentAsItWasAndReportsIt) {
    form_filling::apply_field_fill(app(), {.full_name = "size", .change = FieldFillRequest::RadioOption{"XL"}}, {});
    EXPECT_TRUE(tab().history.undo.empty());
    EXPECT_FALSE(tab().document->modified);
    EXPECT_EQ(value_of("size"), core::forms::FormFieldValue{core::forms::FieldChoice{}});
    const widgets::Toast* report = toast_with_text(std::string(i18n::tr("error-fill-field")));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->kind, widgets::ToastKind::Error);
}

TEST_F(FormFilling, AFieldEventChangesNothing) {
    form_filling::dispatch_field_fill(
        app(), {.full_name = "agree", .change = FieldFillRequest::FieldEvent{core::form_script::ScriptTrigger::Focus}});
    EXPECT_TRUE(tab().history.undo.empty());
    EXPECT_FALSE(tab().document->modified);
}

TEST_F(FormFilling, TheFieldListFollowsTheDocument) {
    form_filling::apply_field_fill(app(), {.full_name = "agree", .change = FieldFillRequest::CheckState{true}}, {});
    form_filling::prepare_form_filling(app());
    const auto& fields = *tab().form_filling.fields;
    const auto agree = std::ranges::find(fields, "agree", &FormFieldInfo::full_name);
    ASSERT_NE(agree, fields.end());
    EXPECT_EQ(agree->value, core::forms::FormFieldValue{core::forms::FieldCheck{1}});
    EXPECT_EQ(tab().save_checks.form_fields.size(), fields.size());
}

TEST_F(FormFilling, TheEditorCommitsChangedTextOnly) {
    ASSERT_TRUE(form_filling::open_field_editor(tab(), "name", 0));
    EXPECT_FALSE(form_filling::open_field_editor(tab(), "agree", 0)); // not a text field
    ASSERT_TRUE(tab().form_filling.editor);
    EXPECT_EQ(tab().form_filling.editor->original, "old");
    std::vector<FieldFillRequest> out;
    form_filling::close_field_editor(tab().form_filling, true, out);
    EXPECT_TRUE(out.empty()); // unchanged

    ASSERT_TRUE(form_filling::open_field_editor(tab(), "name", 0));
    tab().form_filling.editor->typed = "typed";
    form_filling::close_field_editor(tab().form_filling, false, out);
    EXPECT_TRUE(out.empty()); // dropped
    EXPECT_FALSE(tab().form_filling.editor);

    ASSERT_TRUE(form_filling::open_field_editor(tab(), "name", 0));
    tab().form_filling.editor->typed = "typed";
    form_filling::close_field_editor(tab().form_filling, true, out);
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0], (FieldFillRequest{.full_name = "name", .change = FieldFillRequest::Text{"typed"}}));
}

TEST_F(FormFilling, ARememberedTextIsNotRequestedAgain) {
    ASSERT_TRUE(form_filling::open_field_editor(tab(), "name", 0));
    tab().form_filling.editor->remembered = "kept";
    tab().form_filling.editor->typed = "kept";
    std::vector<FieldFillRequest> out;
    form_filling::close_field_editor(tab().form_filling, true, out);
    EXPECT_TRUE(out.empty());
}

TEST_F(FormFilling, AnsweringAQuestionRunsTheFillAgainWithTheAnswer) {
    form_filling::open_form_script_question(
        app(),
        core::form_script::ScriptQuestion{.text = "Sure?", .default_answer = "yes"},
        {},
        FieldFillRequest{.full_name = "name", .change = FieldFillRequest::Text{"asked"}});
    ASSERT_TRUE(app().blocking_dialog);
    ASSERT_EQ(app().blocking_dialog->kind, dialogs::BlockingDialog::Kind::FormQuestion);
    EXPECT_EQ(app().blocking_dialog->form_question->typed, "yes");
    dialogs::answer_form_question(app(), "yes");
    EXPECT_FALSE(app().blocking_dialog);
    EXPECT_EQ(value_of("name"), core::forms::FormFieldValue{core::forms::FieldText{"asked"}});
}

TEST_F(FormFilling, OutcomesAreAppliedByKind) {
    using form_script_effects::FieldActionOutcome;
    // A refusal: a warning naming the field by its tooltip and the reason.
    FieldActionOutcome refused{.refusal = core::form_script::script_error(ScriptErrorVariant::ButtonActionRefused, "mailto"),
                               .ran = true};
    form_script_effects::apply_field_action_outcome(app(), "name", core::form_script::ScriptTrigger::MouseUp, {}, refused);
    const widgets::Toast* warning = toast_with_text(i18n::tr_args(
        "form-button-failed-toast",
        {{"name", std::string("Your name")},
         {"reason", form_script_effects::form_script_reason_text(*refused.refusal)}}));
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->kind, widgets::ToastKind::Warning);

    // Effects without writes are queued, Recalculate left out, and the
    // document is not touched.
    FieldActionOutcome moves{
        .effects = {core::form_script::ShowPage{0}, core::form_script::Recalculate{}}, .ran = false};
    form_script_effects::apply_field_action_outcome(app(), "name", core::form_script::ScriptTrigger::MouseUp, {}, moves);
    EXPECT_TRUE(tab().form_ui_effects.empty()); // nothing ran
    moves.ran = true;
    moves.effects = {core::form_script::ShowPage{0}, core::form_script::ShowMessage{"hello"}};
    form_script_effects::apply_field_action_outcome(app(), "name", core::form_script::ScriptTrigger::MouseUp, {}, moves);
    EXPECT_EQ(tab().form_ui_effects.size(), 2U);
    EXPECT_TRUE(tab().history.undo.empty());
    EXPECT_FALSE(tab().save_checks.field_filled);

    // Writes are one undo step, refused writes skipped; the effects follow.
    FieldActionOutcome writes{
        .value_writes = {{"name", "from button"}, {"nobody", "x"}, {"agree", "Yes"}},
        .effects = {core::form_script::ShowMessage{"done"}, core::form_script::Recalculate{}},
        .ran = true};
    tab().form_ui_effects.clear();
    form_script_effects::apply_field_action_outcome(app(), "go", core::form_script::ScriptTrigger::MouseUp, {}, writes);
    ASSERT_EQ(tab().history.undo.size(), 1U);
    EXPECT_EQ(tab().history.undo.back().label, "action-press-button");
    EXPECT_EQ(value_of("name"), core::forms::FormFieldValue{core::forms::FieldText{"from button"}});
    EXPECT_EQ(value_of("agree"), core::forms::FormFieldValue{core::forms::FieldCheck{1}});
    ASSERT_EQ(tab().form_ui_effects.size(), 1U);
    EXPECT_EQ(tab().form_ui_effects.front(), core::form_script::FormUiEffect{core::form_script::ShowMessage{"done"}});
}

FormFieldInfo labelled(std::string name, std::uint8_t kind, std::string tooltip, bool required,
                       std::vector<std::optional<std::string>> states = {std::nullopt}) {
    FormFieldInfo field{.full_name = std::move(name), .kind = kind, .required = required};
    field.tooltip = std::move(tooltip);
    for (auto& state : states) {
        core::forms::FieldWidgetInfo widget;
        widget.on_state = std::move(state);
        field.widgets.push_back(std::move(widget));
    }
    return field;
}

TEST(FieldLabels, TooltipOptionAndRequiredDecorations) {
    i18n::set_thread_language(i18n::UiLanguage::French);
    const std::map<std::string, std::string> captions{{"go", "OK"}, {"titled", "Send"}};
    const struct {
        std::string_view name;
        FormFieldInfo field;
        std::size_t widget;
        std::string label;
        std::string toast;
    } cases[] = {
        {"blank_tooltip", labelled("a.b", 0, "   ", false), 0, "a.b", "a.b"},
        {"tooltip", labelled("a.b", 0, " Name ", false), 0, " Name ", " Name "},
        {"radio_option", labelled("size", 4, "Size", false, {"S", "L"}), 1,
         i18n::tr_args("form-radio-option", {{"name", std::string("Size")}, {"option", std::string("L")}}),
         i18n::tr_args("form-radio-option", {{"name", std::string("Size")}, {"option", std::string("L")}})},
        {"required_radio", labelled("size", 4, "", true, {"S"}), 0,
         i18n::tr_args("form-required-label",
                       {{"name", i18n::tr_args("form-radio-option", {{"name", std::string("size")}, {"option", std::string("S")}})}}),
         i18n::tr_args("form-required-label",
                       {{"name", i18n::tr_args("form-radio-option", {{"name", std::string("size")}, {"option", std::string("S")}})}})},
        {"widget_past_the_end", labelled("size", 4, "", false, {"S"}), 3, "size", "size"},
        {"button_caption", labelled("go", 7, "", true), 0,
         i18n::tr_args("form-required-label", {{"name", std::string("go")}}), "OK"},
        {"tooltip_beats_caption", labelled("titled", 7, "Submit", false), 0, "Submit", "Submit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(form_filling::field_display_label(c.field, c.widget), c.label);
        EXPECT_EQ(form_filling::field_toast_label(c.field, c.widget, captions), c.toast);
    }
    form_filling::FormFillingState state;
    state.fields = std::make_shared<const std::vector<FormFieldInfo>>(
        std::vector<FormFieldInfo>{labelled("go", 7, "", false)});
    state.button_captions = captions;
    EXPECT_EQ(form_filling::field_display_name(state, "go"), "OK");
    EXPECT_EQ(form_filling::field_display_name(state, "absent"), "absent");
}

TEST(FormScriptReasons, EveryKindHasItsMessage) {
    i18n::set_thread_language(i18n::UiLanguage::French);
    const std::regex capital("([A-Z])");
    for (std::size_t i = 0; i < core::form_script::script_error_variant_count; ++i) {
        const auto variant = static_cast<ScriptErrorVariant>(i);
        // A hyphen before each capital but the first.
        std::string expected = std::regex_replace(
            std::string(core::form_script::script_error_variant_name(variant)), capital, "-$1").substr(1);
        std::ranges::transform(expected, expected.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(form_script_effects::form_script_reason_id(variant), "script-reason-" + expected);
        // A message the resources lack would show as its id.
        const std::string text = form_script_effects::form_script_reason_text(ScriptErrorKind{.variant = variant});
        EXPECT_NE(text, form_script_effects::form_script_reason_id(variant));
    }
    EXPECT_EQ(form_script_effects::form_script_reason_id(ScriptErrorVariant::ForInOf), "script-reason-for-in-of");
    EXPECT_EQ(form_script_effects::form_script_reason_id(ScriptErrorVariant::NotAVariable),
              "script-reason-not-a-variable");
}

TEST(FormScriptReasons, TextsTakeTheirArguments) {
    i18n::set_thread_language(i18n::UiLanguage::French);
    using core::form_script::UnexpectedToken;
    const auto reason = [](ScriptErrorKind kind) { return form_script_effects::form_script_reason_text(kind); };
    const auto unexpected = [](UnexpectedToken token, std::string text) {
        return ScriptErrorKind{.variant = ScriptErrorVariant::Unexpected, .text = std::move(text), .token = token};
    };
    const struct {
        std::string_view name;
        ScriptErrorKind kind;
        std::string contains;
        std::string lacks;
    } cases[] = {
        {"end", unexpected(UnexpectedToken::End, "ignored"), "fin du script", "ignored"},
        {"number", unexpected(UnexpectedToken::Number, "12"), "nombre 12", ""},
        {"text", unexpected(UnexpectedToken::Text, "quoted"), "texte inattendu", "quoted"},
        {"word", unexpected(UnexpectedToken::Word, "wend"), "wend", ""},
        {"mailto", script_error(ScriptErrorVariant::ButtonActionRefused, "mailto"), "Courriel refusé", ""},
        {"submit", script_error(ScriptErrorVariant::ButtonActionRefused, "SubmitForm"), "Envoi du formulaire", ""},
        {"other_action", script_error(ScriptErrorVariant::ButtonActionRefused, "Launch"), "Launch", ""},
        {"unknown_field", script_error(ScriptErrorVariant::UnknownField, "a.b"), "a.b", ""},
        {"uncaught", script_error(ScriptErrorVariant::UncaughtException, "boom"), "boom", ""},
        {"cycle", script_error(ScriptErrorVariant::CalculationCycle, "x, y"), "x, y", ""},
        {"question_pending",
         ScriptErrorKind{.variant = ScriptErrorVariant::QuestionPending,
                         .question = core::form_script::ScriptQuestion{.text = "hidden question"}},
         "réponse", "hidden question"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = reason(c.kind);
        EXPECT_NE(text.find(c.contains), std::string::npos) << text;
        if (!c.lacks.empty()) {
            EXPECT_EQ(text.find(c.lacks), std::string::npos) << text;
        }
    }
    // French typography puts a no-break space before the colon.
    std::string too_many = reason(ScriptErrorKind{.variant = ScriptErrorVariant::TooManyQuestions});
    too_many = std::regex_replace(too_many, std::regex("\u00a0|\u202f"), " ");
    EXPECT_EQ(too_many, "Plus de 5 questions pour une action : script arrêté");
}

TEST(ScriptMarks, SortedByFieldTriggerAndReasonFirstKept) {
    using core::form_script::ScriptTrigger;
    using form_filling::ScriptMark;
    const auto mark = [](std::string field, ScriptTrigger trigger, ScriptErrorVariant variant, std::string text = {}) {
        return ScriptMark{.field = std::move(field), .trigger = trigger, .reason = script_error(variant, std::move(text))};
    };
    std::vector<ScriptMark> marks{
        mark("b", ScriptTrigger::MouseUp, ScriptErrorVariant::Label),
        mark("a", ScriptTrigger::MouseUp, ScriptErrorVariant::UnknownField, "z"),
        mark("a", ScriptTrigger::Keystroke, ScriptErrorVariant::Label),
        mark("a", ScriptTrigger::MouseUp, ScriptErrorVariant::UnknownField, "y"),
        mark("a", ScriptTrigger::Open, ScriptErrorVariant::Label),
        mark("ab", ScriptTrigger::Blur, ScriptErrorVariant::Label),
    };
    form_filling::sort_script_marks(marks);
    const std::vector<ScriptMark> expected{
        mark("a", ScriptTrigger::Keystroke, ScriptErrorVariant::Label),
        mark("a", ScriptTrigger::Open, ScriptErrorVariant::Label),
        mark("a", ScriptTrigger::MouseUp, ScriptErrorVariant::UnknownField, "y"),
        mark("ab", ScriptTrigger::Blur, ScriptErrorVariant::Label),
        mark("b", ScriptTrigger::MouseUp, ScriptErrorVariant::Label),
    };
    EXPECT_EQ(marks, expected);
}

TEST(FieldPages, WidgetPagesSortedWithoutRepetition) {
    FormFieldInfo radio = labelled("size", 4, "", false, {"a", "b", "c"});
    radio.widgets[0].page = 3;
    radio.widgets[1].page = 1;
    radio.widgets[2].page = 3;
    const std::vector<FormFieldInfo> fields{radio, labelled("other", 0, "", false)};
    EXPECT_EQ(field_widget_pages(fields, "size"), (std::vector<std::uint64_t>{1, 3}));
    EXPECT_TRUE(field_widget_pages(fields, "none").empty());
}

} // namespace
} // namespace quorvane::app::app
