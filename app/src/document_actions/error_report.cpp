#include "app/src/document_actions/error_report.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/edit/image_issue.hpp"
#include "app/src/i18n/localized_date.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/utf8.hpp"

#include <fmt/format.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>

namespace quorvane::app::document_actions {

namespace {

namespace ce = core::error;
using i18n::tr;
using i18n::tr_args;

std::string copy(std::string_view text) {
    return std::string(text);
}

std::string_view file_access_cause(const ce::FileAccess& error) {
    if (error.error.code == std::errc::no_such_file_or_directory) {
        return tr("cause-not-found");
    }
    if (error.error.code == std::errc::permission_denied) {
        return tr("cause-permission");
    }
    return tr("cause-io");
}

std::string_view office_cause(const ce::OfficeError& error) {
    using Kind = ce::OfficeError::Kind;
    switch (error.kind) {
    case Kind::NoOfficeApplication:
        return tr("cause-office-none");
    case Kind::PasswordProtected:
        return tr("cause-office-password");
    case Kind::Damaged:
        return tr("cause-office-damaged");
    case Kind::UnsupportedFormat:
        return tr("cause-office-unsupported");
    case Kind::Timeout:
        return tr("cause-office-timeout");
    case Kind::LaunchFailed:
        return tr("cause-office-launch");
    case Kind::ConversionFailed:
        return tr("cause-office-failed");
    }
    return tr("cause-office-failed");
}

// The engine's refusals by the name of their code; the comparison is exact.
std::string_view engine_cause(const ce::EngineError& error) {
    const std::string name = ce::engine_error_text(error);
    if (name == "FormatError") {
        return tr("cause-damaged");
    }
    if (name == "FileError") {
        return tr("cause-not-found");
    }
    if (name == "PasswordError") {
        return tr("cause-password");
    }
    if (name == "SecurityError") {
        return tr("cause-security");
    }
    if (name == "PageError") {
        return tr("cause-structure");
    }
    return tr("cause-unexpected");
}

std::string_view timestamp_cause(const ce::TimestampFailure& failure) {
    using Reason = ce::TimestampFailure::Reason;
    switch (failure.reason) {
    case Reason::Address:
        return tr("cause-timestamp-address");
    case Reason::Unreachable:
        return tr("cause-timestamp-unreachable");
    case Reason::Clock:
        return tr("cause-timestamp-clock");
    case Reason::CertificateDate:
        return tr("cause-timestamp-cert-date");
    case Reason::CertificateUsage:
        return tr("cause-timestamp-cert-usage");
    case Reason::Reply:
    case Reason::Refused:
    case Reason::Other:
        return tr("cause-timestamp");
    }
    return tr("cause-timestamp");
}

// The reason's name as the timestamp report prints it, and its message id.
struct TimestampReason {
    std::string_view code;
    std::string_view id;
};
constexpr std::array<TimestampReason, 8> timestamp_reasons{{
    {"Address", "timestamp-report-address"},
    {"Unreachable", "timestamp-report-unreachable"},
    {"Reply", "timestamp-report-reply"},
    {"Refused", "timestamp-report-refused"},
    {"ClockSkew", "timestamp-report-clock"},
    {"ServerCertificateDate", "timestamp-report-cert-date"},
    {"ServerCertificateUsage", "timestamp-report-cert-usage"},
    {"Other", "timestamp-report-other"},
}};

std::string field_value_rejection(const ce::FieldValueProblem& problem) {
    using Kind = ce::FieldValueProblem::Kind;
    switch (problem.kind) {
    case Kind::NumberExpected:
        return copy(tr("rejection-number"));
    case Kind::SingleDecimalSeparator:
        return copy(tr("rejection-separator"));
    case Kind::DateFormat:
        return tr_args("rejection-date", {{"format", problem.format}});
    case Kind::SpecialFormat: {
        static constexpr std::array<std::string_view, 4> ids{
            "rejection-zip", "rejection-zip-plus", "rejection-phone", "rejection-ssn"};
        return copy(tr(problem.special_kind < ids.size() ? ids[problem.special_kind] : "rejection-refused"));
    }
    case Kind::FormatMask:
        return tr_args("rejection-mask", {{"mask", problem.format}});
    case Kind::Range:
        if (problem.minimum && problem.maximum) {
            return tr_args("rejection-range", {{"minimum", *problem.minimum}, {"maximum", *problem.maximum}});
        }
        if (problem.minimum) {
            return tr_args("rejection-minimum", {{"minimum", *problem.minimum}});
        }
        if (problem.maximum) {
            return tr_args("rejection-maximum", {{"maximum", *problem.maximum}});
        }
        return copy(tr("rejection-refused"));
    case Kind::Text:
        return problem.text;
    case Kind::RejectedByForm:
        return copy(tr("rejection-refused"));
    case Kind::QuestionCancelled:
        return copy(tr("rejection-cancelled"));
    }
    return copy(tr("rejection-refused"));
}

std::string field_design_rejection(const ce::FieldDesignProblem& problem) {
    using Kind = ce::FieldDesignProblem::Kind;
    switch (problem.kind) {
    case Kind::EmptyName:
        return copy(tr("design-issue-empty-name"));
    case Kind::DuplicateName:
        return tr_args("design-issue-name-taken", {{"name", problem.name}});
    case Kind::ParentCannotHoldChildren:
        return tr_args("design-issue-name-inside", {{"name", problem.name}, {"field", problem.parent}});
    case Kind::CombNeedsMaxLength:
        return copy(tr("design-issue-comb"));
    case Kind::OptionWithoutValue:
        return copy(tr("design-issue-empty-option"));
    case Kind::DuplicateOptionValue:
        return tr_args("design-issue-duplicate-option", {{"value", problem.value}});
    case Kind::DefaultNotAnOption:
        return tr_args("design-issue-default-not-option", {{"value", problem.value}});
    case Kind::SeveralDefaultsForSingleChoice:
        return copy(tr("design-issue-too-many-defaults"));
    case Kind::DefaultNotAState: {
        std::string states;
        for (const std::string& state : problem.states) {
            states += states.empty() ? state : ", " + state;
        }
        return tr_args("design-issue-default-not-state", {{"value", problem.value}, {"states", states}});
    }
    case Kind::DefaultNotADate:
        return tr_args("design-issue-default-not-date", {{"value", problem.value}, {"format", problem.format}});
    case Kind::DefaultNotANumber:
        return tr_args("design-issue-default-not-number", {{"value", problem.value}});
    case Kind::MinimumAboveMaximum:
        return tr_args("design-issue-range-inverted", {{"minimum", problem.minimum}, {"maximum", problem.maximum}});
    case Kind::NoCalculationFields:
        return copy(tr("design-issue-calculation-empty"));
    case Kind::CalculationCitesItself:
        return tr_args("design-issue-calculation-itself", {{"name", problem.name}});
    }
    return copy(tr("cause-field-design"));
}

} // namespace

std::string error_sentence(std::string text) {
    if (text.empty()) {
        return text;
    }
    std::size_t length = 0;
    const char32_t first = [&] {
        const core::support::Utf8Char c = core::support::decode_utf8_at(text, 0);
        length = c.length;
        return c.code_point;
    }();
    std::string upper;
    if (first < 0x80) {
        upper.push_back(static_cast<char>(first >= U'a' && first <= U'z' ? first - 0x20 : first));
    } else {
        UChar source[2];
        int32_t source_length = 0;
        if (first > 0xFFFF) {
            source[0] = static_cast<UChar>(0xD7C0 + (first >> 10));
            source[1] = static_cast<UChar>(0xDC00 | (first & 0x3FF));
            source_length = 2;
        } else {
            source[0] = static_cast<UChar>(first);
            source_length = 1;
        }
        UChar mapped[8];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t mapped_length = u_strToUpper(mapped, 8, source, source_length, "", &status);
        if (U_FAILURE(status)) {
            upper = text.substr(0, length);
        } else {
            std::u32string chars;
            for (int32_t i = 0; i < mapped_length; ++i) {
                char32_t c = mapped[i];
                if (c >= 0xD800 && c < 0xDC00 && i + 1 < mapped_length) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (mapped[++i] - 0xDC00);
                }
                chars.push_back(c);
            }
            upper = core::support::to_utf8(chars);
        }
    }
    text.replace(0, length, upper);
    static constexpr std::array<std::string_view, 4> endings{".", "!", "?", "\u2026"};
    if (std::ranges::none_of(endings, [&](std::string_view end) { return text.ends_with(end); })) {
        text.push_back('.');
    }
    return text;
}

namespace {

void log_report(const ErrorReport& report) {
    core::support::logger("quorvane_app::app")->error("{}", error_report_log_line(report));
}

} // namespace

std::string error_report_log_line(const ErrorReport& report) {
    const std::string& tail = report.details ? *report.details : report.cause ? *report.cause : std::string{};
    return fmt::format("{} : {}", report.title, tail);
}

std::string error_report_toast_text(const ErrorReport& report) {
    if (!report.cause) {
        return report.title;
    }
    return tr_args("toast-error", {{"title", report.title}, {"cause", *report.cause}});
}

void report_error_with_buttons(
    app::App& app, const ErrorReport& report, std::vector<app::ToastButton> front, bool sticky) {
    log_report(report);
    app::Toast toast{
        .text = error_report_toast_text(report),
        .kind = app::ToastKind::Error,
        .sticky = sticky,
        .duration = error_toast_seconds};
    std::size_t slot = 0;
    for (app::ToastButton& button : front) {
        if (slot < 2) {
            toast.buttons[slot++] = std::move(button);
        }
    }
    // The details window shows the whole report: its details, else its cause.
    toast.buttons[slot] = app::ToastButton{
        .label = copy(tr("error-details")),
        .action = app::ToastAction{
            .kind = app::ToastAction::Kind::ErrorDetails,
            .details = report.details ? *report.details : report.cause.value_or(report.title)}};
    app::push_toast(app.toasts, std::move(toast));
}

void report_error(app::App& app, ErrorReport report) {
    report_error_with_buttons(app, report, {}, false);
}

void report_error_with_button(app::App& app, const ErrorReport& report, app::ToastButton button) {
    report_error_with_buttons(app, report, {std::move(button)}, false);
}

std::string_view core_error_cause_text(const ce::CoreError& error) {
    return std::visit(
        [](const auto& e) -> std::string_view {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, ce::PdfiumNotFound>) {
                return tr("cause-library");
            } else if constexpr (std::is_same_v<E, ce::NotPdf>) {
                return tr("cause-not-pdf");
            } else if constexpr (std::is_same_v<E, ce::TruncatedPdf>) {
                return tr("cause-truncated");
            } else if constexpr (std::is_same_v<E, ce::FileAccess>) {
                return file_access_cause(e);
            } else if constexpr (std::is_same_v<E, ce::PasswordRequired>) {
                return tr("cause-password");
            } else if constexpr (std::is_same_v<E, ce::OfficeConversion>) {
                return office_cause(e.error);
            } else if constexpr (
                std::is_same_v<E, ce::PageOutOfRange> || std::is_same_v<E, ce::InvalidParameter> ||
                std::is_same_v<E, ce::NoSavePath> || std::is_same_v<E, ce::FieldNotFound>) {
                return tr("cause-invalid");
            } else if constexpr (std::is_same_v<E, ce::InvalidPageSize>) {
                return tr("cause-page-size");
            } else if constexpr (std::is_same_v<E, ce::EngineFailure>) {
                return engine_cause(e.error);
            } else if constexpr (std::is_same_v<E, ce::DamagedStructure>) {
                return tr("cause-structure");
            } else if constexpr (std::is_same_v<E, ce::FieldReadOnly>) {
                return tr("cause-field-read-only");
            } else if constexpr (std::is_same_v<E, ce::FieldTooLong>) {
                return tr("cause-field-too-long");
            } else if constexpr (std::is_same_v<E, ce::FieldValueInvalid>) {
                return tr("cause-field-invalid");
            } else if constexpr (std::is_same_v<E, ce::FieldValueRejected>) {
                return tr("cause-field-rejected");
            } else if constexpr (std::is_same_v<E, ce::FieldDesign>) {
                return tr("cause-field-design");
            } else if constexpr (std::is_same_v<E, ce::DynamicXfaForm>) {
                return tr("cause-xfa");
            } else if constexpr (std::is_same_v<E, ce::OwnerPasswordRequired>) {
                return tr("cause-owner-password");
            } else if constexpr (std::is_same_v<E, ce::PrintingUnavailable>) {
                return tr("cause-printing-unavailable");
            } else if constexpr (std::is_same_v<E, ce::PrintingForbidden>) {
                return tr("cause-printing-forbidden");
            } else if constexpr (std::is_same_v<E, ce::PrintingFailed>) {
                return tr("cause-printing");
            } else if constexpr (std::is_same_v<E, ce::TextNotEditable>) {
                return tr("cause-text-not-editable");
            } else if constexpr (std::is_same_v<E, ce::TextBlockChanged>) {
                return tr("cause-text-stale");
            } else if constexpr (std::is_same_v<E, ce::FontUnavailable>) {
                return tr("cause-font-unavailable");
            } else if constexpr (std::is_same_v<E, ce::ImageNotEditable>) {
                return tr("cause-image-not-editable");
            } else if constexpr (std::is_same_v<E, ce::ImageFile>) {
                return tr("cause-image-file");
            } else if constexpr (std::is_same_v<E, ce::Interrupted>) {
                return tr("cause-interrupted");
            } else if constexpr (std::is_same_v<E, ce::Cancelled>) {
                return tr("cause-cancelled");
            } else if constexpr (std::is_same_v<E, ce::OcrFailed>) {
                return tr("cause-ocr");
            } else if constexpr (std::is_same_v<E, ce::UnsupportedFile>) {
                return tr("cause-unsupported-file");
            } else if constexpr (std::is_same_v<E, ce::ConversionRefused>) {
                return tr("cause-conversion-refused");
            } else if constexpr (std::is_same_v<E, ce::SigningFailed>) {
                return tr("cause-signing");
            } else if constexpr (std::is_same_v<E, ce::TimestampFailed>) {
                return timestamp_cause(e.failure);
            } else if constexpr (std::is_same_v<E, ce::CertificateRevoked>) {
                return tr("cause-revoked");
            } else if constexpr (std::is_same_v<E, ce::SignatureLocked>) {
                return tr("cause-signature-locked");
            } else if constexpr (std::is_same_v<E, ce::VisibleSignatureLocked>) {
                return tr("cause-visible-signature-locked");
            } else {
                static_assert(std::is_same_v<E, ce::UnsafeWrite>);
                return tr("cause-unsafe-write");
            }
        },
        error.value);
}

std::string localize_core_error(const ce::CoreError& error) {
    if (const auto* e = error.get_if<ce::TruncatedPdf>()) {
        return tr_args("cause-truncated-pages", {{"count", static_cast<double>(e->recoverable_pages)}});
    }
    if (const auto* e = error.get_if<ce::FieldValueRejected>()) {
        return field_value_rejection(e->problem);
    }
    if (const auto* e = error.get_if<ce::FieldDesign>()) {
        return field_design_rejection(e->problem);
    }
    if (const auto* e = error.get_if<ce::ImageFile>()) {
        return error_sentence(edit::image_issue_text(e->problem));
    }
    if (const auto* e = error.get_if<ce::CertificateRevoked>()) {
        const std::string_view source = e->source == ce::RevocationSource::Ocsp ? tr("revocation-source-ocsp")
                                                                                : tr("revocation-source-crl");
        return tr_args(
            "cause-revoked-at",
            {{"date", i18n::localized_date_text(e->revoked_since, i18n::thread_language())},
             {"source", std::string(source)}});
    }
    return copy(core_error_cause_text(error));
}

std::string core_error_display_text(const ce::CoreError& error) {
    if (const auto* e = error.get_if<ce::TimestampFailed>();
        e && i18n::thread_language() != i18n::UiLanguage::French) {
        const TimestampReason& reason = timestamp_reasons[static_cast<std::size_t>(e->failure.reason) % timestamp_reasons.size()];
        return tr_args("timestamp-report", {{"code", std::string(reason.code)}, {"reason", copy(tr(reason.id))}});
    }
    return ce::to_string(error);
}

ErrorReport error_report_from_core_error(std::string title, const ce::CoreError& error) {
    return ErrorReport{
        .title = std::move(title), .cause = localize_core_error(error), .details = core_error_display_text(error)};
}

} // namespace quorvane::app::document_actions
