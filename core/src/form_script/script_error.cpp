#include "core/src/form_script/script_error.hpp"

#include <array>

namespace quorvane::core::form_script {

namespace {

constexpr std::array<std::string_view, script_error_variant_count> variant_names = {
        "UnterminatedComment",
        "UnterminatedString",
        "InvalidNumber",
        "InvalidEscape",
        "Unexpected",
        "UnclosedBlock",
        "ElseWithoutIf",
        "NotAVariable",
        "LoopControl",
        "InvalidAssignment",
        "TooLong",
        "TooDeep",
        "RunTooLong",
        "StringTooLong",
        "ArrayTooLarge",
        "KeywordUnsupported",
        "ForInOf",
        "CommaOperator",
        "ObjectLiteral",
        "RegularExpression",
        "UnknownName",
        "UnknownField",
        "UnknownFunction",
        "UnknownMethod",
        "UnknownProperty",
        "ReadOnlyProperty",
        "UnknownOperation",
        "UnknownFormat",
        "IndexedAssignment",
        "IndexedAccess",
        "NotAFunction",
        "ArrayLength",
        "ResetForm",
        "DecimalsOutOfRange",
        "RegexConstruct",
        "RegexTooLarge",
        "InvalidRegularExpression",
        "EscapeInName",
        "Label",
        "ForOf",
        "ArrayHole",
        "Accessor",
        "RunTimeExceeded",
        "MemoryExceeded",
        "RunTooDeep",
        "CallsTooDeep",
        "OperatorUnsupported",
        "ObjectTooLarge",
        "UncaughtException",
        "InternalError",
        "DocumentStatements",
        "RefusedAction",
        "FieldWriteInEvent",
        "ExpectedKind",
        "TooManyReplacements",
        "TooManyFieldWrites",
        "CalculationCycle",
        "SignedDocument",
        "ActionNeedsUserEvent",
        "UnsafeAddress",
        "CalculationPassTimeExceeded",
        "ButtonActionRefused",
        "UnsupportedFieldProperty",
        "AddedFieldProperty",
        "QuestionPending",
        "QuestionNeedsUserEvent",
        "TooManyQuestions",
        "MaskedResponse",
};

} // namespace

std::string_view script_error_variant_name(ScriptErrorVariant variant) {
    const auto index = static_cast<std::size_t>(variant);
    return index < variant_names.size() ? variant_names[index] : std::string_view{};
}

} // namespace quorvane::core::form_script
