// Why the form-script engine or its host refused to parse or run a script,
// or refused one of its requests. Values order by variant (declaration
// order), then by their contents, texts bytewise.
#pragma once

#include "core/src/form_script/ui_effects.hpp"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::core::form_script {

enum class ScriptErrorVariant : std::uint8_t {
    UnterminatedComment,
    UnterminatedString,
    InvalidNumber,
    InvalidEscape,
    Unexpected,
    UnclosedBlock,
    ElseWithoutIf,
    NotAVariable,
    LoopControl,
    InvalidAssignment,
    TooLong,
    TooDeep,
    RunTooLong,
    StringTooLong,
    ArrayTooLarge,
    KeywordUnsupported,
    ForInOf,
    CommaOperator,
    ObjectLiteral,
    RegularExpression,
    UnknownName,
    UnknownField,
    UnknownFunction,
    UnknownMethod,
    UnknownProperty,
    ReadOnlyProperty,
    UnknownOperation,
    UnknownFormat,
    IndexedAssignment,
    IndexedAccess,
    NotAFunction,
    ArrayLength,
    ResetForm,
    DecimalsOutOfRange,
    RegexConstruct,
    RegexTooLarge,
    InvalidRegularExpression,
    EscapeInName,
    Label,
    ForOf,
    ArrayHole,
    Accessor,
    RunTimeExceeded,
    MemoryExceeded,
    RunTooDeep,
    CallsTooDeep,
    OperatorUnsupported,
    ObjectTooLarge,
    UncaughtException,
    InternalError,
    DocumentStatements,
    RefusedAction,
    FieldWriteInEvent,
    ExpectedKind,
    TooManyReplacements,
    TooManyFieldWrites,
    CalculationCycle,
    SignedDocument,
    ActionNeedsUserEvent,
    UnsafeAddress,
    CalculationPassTimeExceeded,
    ButtonActionRefused,
    UnsupportedFieldProperty,
    AddedFieldProperty,
    QuestionPending,
    QuestionNeedsUserEvent,
    TooManyQuestions,
    MaskedResponse,
};

inline constexpr std::size_t script_error_variant_count = 68;

// The kind of token the parser did not expect.
enum class UnexpectedToken : std::uint8_t { End, Number, Text, Word, Symbol };

struct ScriptErrorKind {
    ScriptErrorVariant variant = ScriptErrorVariant::InternalError;
    // The carried text: a name, an action, an address, a message, the fields
    // of a cycle, or the text of an unexpected token; empty for the others.
    std::string text{};
    UnexpectedToken token = UnexpectedToken::End; // Unexpected only
    std::optional<ScriptQuestion> question{};      // QuestionPending only

    friend bool operator==(const ScriptErrorKind&, const ScriptErrorKind&) = default;
    friend std::strong_ordering operator<=>(const ScriptErrorKind& a, const ScriptErrorKind& b) {
        if (const auto v = a.variant <=> b.variant; v != 0) {
            return v;
        }
        if (const auto t = a.token <=> b.token; t != 0) {
            return t;
        }
        if (const auto c = std::string_view(a.text).compare(b.text); c != 0) {
            return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
        }
        const std::string qa = a.question ? a.question->title + '\n' + a.question->text : std::string();
        const std::string qb = b.question ? b.question->title + '\n' + b.question->text : std::string();
        const auto q = qa.compare(qb);
        return q < 0 ? std::strong_ordering::less : q > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }
};

// The variant's name as declared ("ForInOf").
[[nodiscard]] std::string_view script_error_variant_name(ScriptErrorVariant variant);

// A kind that carries a text (name, action, address …).
[[nodiscard]] inline ScriptErrorKind script_error(ScriptErrorVariant variant, std::string text = {}) {
    return ScriptErrorKind{.variant = variant, .text = std::move(text)};
}

} // namespace quorvane::core::form_script
