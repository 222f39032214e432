// Engine errors as the user reads them: the cause of every variant, the
// texts built from what an error carries, the details, and the error toast
// with its log line.
#include "app/src/document_actions/error_report.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "core/tests/engine/log_capture.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::document_actions {
namespace {

namespace ce = core::error;
using i18n::tr;
using i18n::tr_args;

class ErrorTexts : public ::testing::Test {
protected:
    void SetUp() override { i18n::set_thread_language(i18n::UiLanguage::English); }
    void TearDown() override { i18n::set_thread_language(i18n::UiLanguage::French); }
};

ce::CoreError file_access(std::errc kind) {
    return ce::CoreError{ce::FileAccess{.path = "/tmp/a.pdf", .error = ce::OsError{.code = std::make_error_code(kind)}}};
}

ce::CoreError engine(ce::EngineError error) {
    return ce::CoreError{ce::EngineFailure{std::move(error)}};
}

ce::CoreError pdfium(ce::PdfiumErrorCode code) {
    return engine(ce::EngineError{.kind = ce::EngineError::Kind::Pdfium, .code = code});
}

ce::CoreError office(ce::OfficeError::Kind kind) {
    return ce::CoreError{ce::OfficeConversion{ce::OfficeError{.kind = kind}}};
}

ce::CoreError timestamp(ce::TimestampFailure::Reason reason) {
    return ce::CoreError{ce::TimestampFailed{ce::TimestampFailure{.message = "délai dépassé", .reason = reason}}};
}

// One case for every variant, and for the variants whose cause depends on
// what they carry, one case for each value.
TEST_F(ErrorTexts, EveryVariantHasItsCause) {
    using TR = ce::TimestampFailure::Reason;
    using OK = ce::OfficeError::Kind;
    const std::pair<ce::CoreError, std::string_view> cases[] = {
        {ce::CoreError{ce::PdfiumNotFound{"/usr/lib"}}, "cause-library"},
        {ce::CoreError{ce::NotPdf{}}, "cause-not-pdf"},
        {ce::CoreError{ce::TruncatedPdf{3}}, "cause-truncated"},
        {file_access(std::errc::no_such_file_or_directory), "cause-not-found"},
        {file_access(std::errc::permission_denied), "cause-permission"},
        {file_access(std::errc::no_space_on_device), "cause-io"},
        {ce::CoreError{ce::PasswordRequired{}}, "cause-password"},
        {office(OK::NoOfficeApplication), "cause-office-none"},
        {office(OK::PasswordProtected), "cause-office-password"},
        {office(OK::Damaged), "cause-office-damaged"},
        {office(OK::UnsupportedFormat), "cause-office-unsupported"},
        {office(OK::Timeout), "cause-office-timeout"},
        {office(OK::LaunchFailed), "cause-office-launch"},
        {office(OK::ConversionFailed), "cause-office-failed"},
        {ce::CoreError{ce::PageOutOfRange{5, 2}}, "cause-invalid"},
        {ce::CoreError{ce::InvalidPageSize{0, 10}}, "cause-page-size"},
        {ce::CoreError{ce::InvalidParameter{"x"}}, "cause-invalid"},
        {ce::CoreError{ce::NoSavePath{}}, "cause-invalid"},
        {pdfium(ce::PdfiumErrorCode::FormatError), "cause-damaged"},
        {pdfium(ce::PdfiumErrorCode::FileError), "cause-not-found"},
        {pdfium(ce::PdfiumErrorCode::PasswordError), "cause-password"},
        {pdfium(ce::PdfiumErrorCode::SecurityError), "cause-security"},
        {pdfium(ce::PdfiumErrorCode::PageError), "cause-structure"},
        {pdfium(ce::PdfiumErrorCode::Unknown), "cause-unexpected"},
        {engine(ce::binding_error("symbole FPDF_LoadPage absent")), "cause-unexpected"},
        {engine(ce::binding_error("PageErrors")), "cause-unexpected"},
        {ce::CoreError{ce::DamagedStructure{"x"}}, "cause-structure"},
        {ce::CoreError{ce::FieldNotFound{"nom"}}, "cause-invalid"},
        {ce::CoreError{ce::FieldReadOnly{"nom"}}, "cause-field-read-only"},
        {ce::CoreError{ce::FieldTooLong{"nom", 4}}, "cause-field-too-long"},
        {ce::CoreError{ce::FieldValueInvalid{"nom", "non"}}, "cause-field-invalid"},
        {ce::CoreError{ce::DynamicXfaForm{}}, "cause-xfa"},
        {ce::CoreError{ce::OwnerPasswordRequired{}}, "cause-owner-password"},
        {ce::CoreError{ce::PrintingUnavailable{}}, "cause-printing-unavailable"},
        {ce::CoreError{ce::PrintingForbidden{}}, "cause-printing-forbidden"},
        {ce::CoreError{ce::PrintingFailed{"x"}}, "cause-printing"},
        {ce::CoreError{ce::TextNotEditable{"x"}}, "cause-text-not-editable"},
        {ce::CoreError{ce::TextBlockChanged{}}, "cause-text-stale"},
        {ce::CoreError{ce::FontUnavailable{"Arial", {}}}, "cause-font-unavailable"},
        {ce::CoreError{ce::ImageNotEditable{"x"}}, "cause-image-not-editable"},
        {ce::CoreError{ce::Interrupted{"x"}}, "cause-interrupted"},
        {ce::CoreError{ce::Cancelled{}}, "cause-cancelled"},
        {ce::CoreError{ce::OcrFailed{"x"}}, "cause-ocr"},
        {ce::CoreError{ce::UnsupportedFile{"a.xyz", "x"}}, "cause-unsupported-file"},
        {ce::CoreError{ce::ConversionRefused{"x"}}, "cause-conversion-refused"},
        {ce::CoreError{ce::SigningFailed{"x"}}, "cause-signing"},
        {timestamp(TR::Address), "cause-timestamp-address"},
        {timestamp(TR::Unreachable), "cause-timestamp-unreachable"},
        {timestamp(TR::Reply), "cause-timestamp"},
        {timestamp(TR::Refused), "cause-timestamp"},
        {timestamp(TR::Clock), "cause-timestamp-clock"},
        {timestamp(TR::CertificateDate), "cause-timestamp-cert-date"},
        {timestamp(TR::CertificateUsage), "cause-timestamp-cert-usage"},
        {timestamp(TR::Other), "cause-timestamp"},
        {ce::CoreError{ce::SignatureLocked{}}, "cause-signature-locked"},
        {ce::CoreError{ce::VisibleSignatureLocked{}}, "cause-visible-signature-locked"},
        {ce::CoreError{ce::UnsafeWrite{"x"}}, "cause-unsafe-write"},
    };
    std::set<std::uint8_t> tags;
    for (const auto& [error, id] : cases) {
        tags.insert(error.tag());
        EXPECT_EQ(core_error_cause_text(error), tr(id)) << ce::to_string(error);
        EXPECT_NE(tr(id), id) << id << " is translated";
        if (!error.is<ce::TruncatedPdf>()) {
            EXPECT_EQ(localize_core_error(error), tr(id)) << ce::to_string(error);
        }
        EXPECT_EQ(core_error_display_text(error).empty(), false);
    }
    // The four variants that carry what the cause says are the cases below.
    for (const std::uint8_t tag : {16, 17, 27, 35}) {
        tags.insert(tag);
    }
    EXPECT_EQ(tags.size(), std::variant_size_v<ce::CoreErrorValue>) << "every variant is covered";
}

TEST_F(ErrorTexts, FieldValueRefusalsSayWhatTheFieldWants) {
    using K = ce::FieldValueProblem::Kind;
    const auto rejected = [](ce::FieldValueProblem problem) {
        return ce::CoreError{ce::FieldValueRejected{"montant", std::move(problem)}};
    };
    const std::pair<ce::FieldValueProblem, std::string> cases[] = {
        {{.kind = K::NumberExpected}, std::string(tr("rejection-number"))},
        {{.kind = K::SingleDecimalSeparator}, std::string(tr("rejection-separator"))},
        {{.kind = K::DateFormat, .format = "dd/mm/yyyy"}, tr_args("rejection-date", {{"format", std::string("dd/mm/yyyy")}})},
        {{.kind = K::SpecialFormat, .special_kind = 0}, std::string(tr("rejection-zip"))},
        {{.kind = K::SpecialFormat, .special_kind = 1}, std::string(tr("rejection-zip-plus"))},
        {{.kind = K::SpecialFormat, .special_kind = 2}, std::string(tr("rejection-phone"))},
        {{.kind = K::SpecialFormat, .special_kind = 3}, std::string(tr("rejection-ssn"))},
        {{.kind = K::SpecialFormat, .special_kind = 9}, std::string(tr("rejection-refused"))},
        {{.kind = K::FormatMask, .format = "99-AA"}, tr_args("rejection-mask", {{"mask", std::string("99-AA")}})},
        {{.kind = K::Range, .minimum = 1.0, .maximum = 10.0},
         tr_args("rejection-range", {{"minimum", 1.0}, {"maximum", 10.0}})},
        {{.kind = K::Range, .minimum = 2.5}, tr_args("rejection-minimum", {{"minimum", 2.5}})},
        {{.kind = K::Range, .maximum = 10.0}, tr_args("rejection-maximum", {{"maximum", 10.0}})},
        {{.kind = K::Range}, std::string(tr("rejection-refused"))},
        {{.kind = K::Text, .text = "Trop cher !"}, "Trop cher !"},
        {{.kind = K::RejectedByForm}, std::string(tr("rejection-refused"))},
        {{.kind = K::QuestionCancelled}, std::string(tr("rejection-cancelled"))},
    };
    for (const auto& [problem, text] : cases) {
        EXPECT_EQ(localize_core_error(rejected(problem)), text) << ce::field_value_problem_text(problem);
    }
    EXPECT_EQ(localize_core_error(rejected({.kind = K::Range, .maximum = 10.0})), "Enter a value of at most 10.");
    EXPECT_EQ(core_error_cause_text(rejected({})), tr("cause-field-rejected"));
}

TEST_F(ErrorTexts, RefusedFieldDefinitionsNameWhatIsWrong) {
    using K = ce::FieldDesignProblem::Kind;
    const auto refused = [](ce::FieldDesignProblem problem) { return ce::CoreError{ce::FieldDesign{std::move(problem)}}; };
    const std::pair<ce::FieldDesignProblem, std::string> cases[] = {
        {{.kind = K::EmptyName}, std::string(tr("design-issue-empty-name"))},
        {{.kind = K::DuplicateName, .name = "nom"}, tr_args("design-issue-name-taken", {{"name", std::string("nom")}})},
        {{.kind = K::ParentCannotHoldChildren, .name = "a.b", .parent = "a"},
         tr_args("design-issue-name-inside", {{"name", std::string("a.b")}, {"field", std::string("a")}})},
        {{.kind = K::CombNeedsMaxLength}, std::string(tr("design-issue-comb"))},
        {{.kind = K::OptionWithoutValue}, std::string(tr("design-issue-empty-option"))},
        {{.kind = K::DuplicateOptionValue, .value = "x"}, tr_args("design-issue-duplicate-option", {{"value", std::string("x")}})},
        {{.kind = K::DefaultNotAnOption, .value = "x"}, tr_args("design-issue-default-not-option", {{"value", std::string("x")}})},
        {{.kind = K::SeveralDefaultsForSingleChoice}, std::string(tr("design-issue-too-many-defaults"))},
        {{.kind = K::DefaultNotAState, .value = "Oui", .states = {"Off", "Yes", "No"}},
         tr_args("design-issue-default-not-state", {{"value", std::string("Oui")}, {"states", std::string("Off, Yes, No")}})},
        {{.kind = K::DefaultNotADate, .value = "demain", .format = "dd/mm"},
         tr_args("design-issue-default-not-date", {{"value", std::string("demain")}, {"format", std::string("dd/mm")}})},
        {{.kind = K::DefaultNotANumber, .value = "dix"}, tr_args("design-issue-default-not-number", {{"value", std::string("dix")}})},
        {{.kind = K::MinimumAboveMaximum, .minimum = "10", .maximum = "2"},
         tr_args("design-issue-range-inverted", {{"minimum", std::string("10")}, {"maximum", std::string("2")}})},
        {{.kind = K::NoCalculationFields}, std::string(tr("design-issue-calculation-empty"))},
        {{.kind = K::CalculationCitesItself, .name = "total"},
         tr_args("design-issue-calculation-itself", {{"name", std::string("total")}})},
    };
    for (const auto& [problem, text] : cases) {
        EXPECT_EQ(localize_core_error(refused(problem)), text) << ce::field_design_problem_text(problem);
    }
    EXPECT_EQ(
        localize_core_error(refused({.kind = K::DefaultNotAState, .value = "Oui", .states = {"Off", "Yes"}})),
        "The default value “Oui” is not one of the states: Off, Yes.");
}

// An image problem becomes a sentence: capital first letter (by the Unicode
// mapping) and a full stop unless it already ends one.
TEST_F(ErrorTexts, ImageProblemsBecomeSentences) {
    using K = ce::ImageFileProblem::Kind;
    const auto image = [](ce::ImageFileProblem problem) { return ce::CoreError{ce::ImageFile{std::move(problem)}}; };
    EXPECT_EQ(localize_core_error(image({.kind = K::Damaged})), "The image is damaged.");
    EXPECT_EQ(
        localize_core_error(image({.kind = K::UnsupportedFormat, .text = "WebP…"})),
        "Image format not supported (WebP…).");
    EXPECT_EQ(core_error_cause_text(image({})), tr("cause-image-file"));

    i18n::set_thread_language(i18n::UiLanguage::French);
    EXPECT_EQ(localize_core_error(image({.kind = K::Empty})), "L’image est vide.");
    EXPECT_EQ(localize_core_error(image({.kind = K::NotAnImage})), "Le fichier n’est pas une image.");
}

TEST(ErrorSentences, FirstLetterUpAndAFullStopUnlessTheSentenceIsEnded) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"image vide", "Image vide."},
        {"déjà vu", "Déjà vu."},
        {"ßig", "SSig."},
        {"ǆungla", "\u01C4ungla."},
        {"en attente…", "En attente…"},
        {"fini.", "Fini."},
        {"vraiment ?", "Vraiment ?"},
        {"stop!", "Stop!"},
        {"42 pixels", "42 pixels."},
    };
    for (const auto& [text, sentence] : cases) {
        EXPECT_EQ(error_sentence(text), sentence) << text;
    }
}

TEST_F(ErrorTexts, TruncatedFilesCountWhatCanBeRecovered) {
    EXPECT_EQ(localize_core_error(ce::CoreError{ce::TruncatedPdf{1}}), "The file is incomplete; 1 page can be recovered.");
    EXPECT_EQ(localize_core_error(ce::CoreError{ce::TruncatedPdf{4}}), "The file is incomplete; 4 pages can be recovered.");
}

TEST_F(ErrorTexts, ARevokedCertificateSaysWhenAndWhoSaidSo) {
    const ce::PdfDateTime date{.year = 2026, .month = 3, .day = 9};
    EXPECT_EQ(
        localize_core_error(ce::CoreError{ce::CertificateRevoked{date, ce::RevocationSource::Ocsp}}),
        "The certificate was revoked on 03/09/2026 (source: OCSP service).");
    i18n::set_thread_language(i18n::UiLanguage::German);
    EXPECT_EQ(
        localize_core_error(ce::CoreError{ce::CertificateRevoked{date, ce::RevocationSource::Crl}}),
        "Das Zertifikat wurde am 09.03.2026 widerrufen (Quelle: Sperrliste).");
}

// Timestamp details are told in the interface language with the reason's
// code; in French the engine's own text is already the user's.
TEST_F(ErrorTexts, TimestampDetailsFollowTheInterfaceLanguage) {
    const ce::CoreError error = timestamp(ce::TimestampFailure::Reason::Clock);
    EXPECT_EQ(core_error_display_text(error), "Timestamp failed (ClockSkew): the clock is too far from the server’s");
    i18n::set_thread_language(i18n::UiLanguage::French);
    EXPECT_EQ(core_error_display_text(error), ce::to_string(error));
    const ce::CoreError other{ce::PrintingFailed{"file d'attente pleine"}};
    EXPECT_EQ(core_error_display_text(other), ce::to_string(other));
}

TEST_F(ErrorTexts, AReportFromAnErrorHasTitleCauseAndDetails) {
    const ce::CoreError error = file_access(std::errc::no_such_file_or_directory);
    const ErrorReport report = error_report_from_core_error("Could not rotate", error);
    EXPECT_EQ(report.title, "Could not rotate");
    EXPECT_EQ(report.cause, std::string(tr("cause-not-found")));
    EXPECT_EQ(report.details, ce::to_string(error));
}

class ErrorToasts : public ErrorTexts {
protected:
    quorvane::testing::MemoryStorage storage_;
    app::App app_ = app::build_app_state(app::AppStart{}, &storage_);
};

TEST_F(ErrorToasts, AReportIsLoggedAndShownWithItsDetailsButton) {
    struct Case {
        ErrorReport report;
        std::string toast;
        std::string log;
    };
    const Case cases[] = {
        {{.title = "Rotation failed"}, "Rotation failed", "error Rotation failed : "},
        {{.title = "Rotation failed", .cause = "The file is damaged."},
         tr_args("toast-error", {{"title", std::string("Rotation failed")}, {"cause", std::string("The file is damaged.")}}),
         "error Rotation failed : The file is damaged."},
        {{.title = "Rotation failed", .cause = "The file is damaged.", .details = "fichier abîmé"},
         "Rotation failed: The file is damaged.",
         "error Rotation failed : fichier abîmé"},
        {{.title = "Rotation failed", .details = "fichier abîmé"}, "Rotation failed", "error Rotation failed : fichier abîmé"},
    };
    for (const Case& c : cases) {
        quorvane::testing::LogCapture log("quorvane_app::app");
        app_.toasts.shown.clear();
        report_error(app_, c.report);
        ASSERT_EQ(app_.toasts.shown.size(), 1u);
        const widgets::Toast& toast = app_.toasts.shown.front();
        EXPECT_EQ(toast.text, c.toast);
        EXPECT_EQ(toast.kind, widgets::ToastKind::Error);
        EXPECT_EQ(toast.duration, 8.0);
        ASSERT_TRUE(toast.buttons[0]);
        EXPECT_EQ(toast.buttons[0]->label, tr("error-details"));
        EXPECT_EQ(toast.buttons[0]->action.kind, widgets::ToastAction::Kind::ErrorDetails);
        EXPECT_TRUE(log.contains(c.log)) << c.log;
    }
}

} // namespace
} // namespace quorvane::app::document_actions
