#include "app/src/app/form_script_effects/reason_text.hpp"

#include "app/src/i18n/translate.hpp"

#include <array>

namespace quorvane::app::app::form_script_effects {

namespace {

using core::form_script::ScriptErrorVariant;
using core::form_script::UnexpectedToken;

constexpr std::array<std::string_view, core::form_script::script_error_variant_count> reason_ids = {
    "script-reason-unterminated-comment",
    "script-reason-unterminated-string",
    "script-reason-invalid-number",
    "script-reason-invalid-escape",
    "script-reason-unexpected",
    "script-reason-unclosed-block",
    "script-reason-else-without-if",
    "script-reason-not-a-variable",
    "script-reason-loop-control",
    "script-reason-invalid-assignment",
    "script-reason-too-long",
    "script-reason-too-deep",
    "script-reason-run-too-long",
    "script-reason-string-too-long",
    "script-reason-array-too-large",
    "script-reason-keyword-unsupported",
    "script-reason-for-in-of",
    "script-reason-comma-operator",
    "script-reason-object-literal",
    "script-reason-regular-expression",
    "script-reason-unknown-name",
    "script-reason-unknown-field",
    "script-reason-unknown-function",
    "script-reason-unknown-method",
    "script-reason-unknown-property",
    "script-reason-read-only-property",
    "script-reason-unknown-operation",
    "script-reason-unknown-format",
    "script-reason-indexed-assignment",
    "script-reason-indexed-access",
    "script-reason-not-a-function",
    "script-reason-array-length",
    "script-reason-reset-form",
    "script-reason-decimals-out-of-range",
    "script-reason-regex-construct",
    "script-reason-regex-too-large",
    "script-reason-invalid-regular-expression",
    "script-reason-escape-in-name",
    "script-reason-label",
    "script-reason-for-of",
    "script-reason-array-hole",
    "script-reason-accessor",
    "script-reason-run-time-exceeded",
    "script-reason-memory-exceeded",
    "script-reason-run-too-deep",
    "script-reason-calls-too-deep",
    "script-reason-operator-unsupported",
    "script-reason-object-too-large",
    "script-reason-uncaught-exception",
    "script-reason-internal-error",
    "script-reason-document-statements",
    "script-reason-refused-action",
    "script-reason-field-write-in-event",
    "script-reason-expected-kind",
    "script-reason-too-many-replacements",
    "script-reason-too-many-field-writes",
    "script-reason-calculation-cycle",
    "script-reason-signed-document",
    "script-reason-action-needs-user-event",
    "script-reason-unsafe-address",
    "script-reason-calculation-pass-time-exceeded",
    "script-reason-button-action-refused",
    "script-reason-unsupported-field-property",
    "script-reason-added-field-property",
    "script-reason-question-pending",
    "script-reason-question-needs-user-event",
    "script-reason-too-many-questions",
    "script-reason-masked-response",
};

// The argument each text-carrying variant passes, none for the others.
std::string_view argument_name(ScriptErrorVariant variant) {
    switch (variant) {
    case ScriptErrorVariant::KeywordUnsupported:
    case ScriptErrorVariant::UnknownName:
    case ScriptErrorVariant::UnknownField:
    case ScriptErrorVariant::UnknownFunction:
    case ScriptErrorVariant::UnknownMethod:
    case ScriptErrorVariant::UnknownProperty:
    case ScriptErrorVariant::ReadOnlyProperty:
    case ScriptErrorVariant::UnknownOperation:
    case ScriptErrorVariant::RegexConstruct:
    case ScriptErrorVariant::OperatorUnsupported:
    case ScriptErrorVariant::RefusedAction:
    case ScriptErrorVariant::FieldWriteInEvent:
    case ScriptErrorVariant::ExpectedKind:
    case ScriptErrorVariant::ActionNeedsUserEvent:
    case ScriptErrorVariant::UnsafeAddress:
    case ScriptErrorVariant::ButtonActionRefused:
    case ScriptErrorVariant::UnsupportedFieldProperty:
    case ScriptErrorVariant::AddedFieldProperty:
    case ScriptErrorVariant::QuestionNeedsUserEvent:
        return "name";
    case ScriptErrorVariant::UncaughtException:
        return "message";
    case ScriptErrorVariant::CalculationCycle:
        return "fields";
    default:
        return {};
    }
}

std::string_view token_kind_text(UnexpectedToken token) {
    switch (token) {
    case UnexpectedToken::End:
        return "end";
    case UnexpectedToken::Number:
        return "number";
    case UnexpectedToken::Text:
        return "text";
    case UnexpectedToken::Word:
        return "word";
    case UnexpectedToken::Symbol:
        return "symbol";
    }
    return "symbol";
}

} // namespace

std::string_view form_script_reason_id(ScriptErrorVariant variant) {
    const auto index = static_cast<std::size_t>(variant);
    return index < reason_ids.size() ? reason_ids[index] : std::string_view("script-reason-internal-error");
}

std::string form_script_reason_text(const core::form_script::ScriptErrorKind& reason) {
    const std::string_view id = form_script_reason_id(reason.variant);
    if (reason.variant == ScriptErrorVariant::Unexpected) {
        // The token's text shows for numbers, words and symbols only.
        const bool shows_text = reason.token != UnexpectedToken::End && reason.token != UnexpectedToken::Text;
        return i18n::tr_args(
            id,
            {{"kind", std::string(token_kind_text(reason.token))},
             {"detail", shows_text ? reason.text : std::string()}});
    }
    const std::string_view argument = argument_name(reason.variant);
    if (argument.empty()) {
        return std::string(i18n::tr(id));
    }
    return i18n::tr_args(id, {{argument, reason.text}});
}

} // namespace quorvane::app::app::form_script_effects
