// Why an action cannot run now: one byte naming the obstacle, shown as the
// tip of a disabled entry or, for an action started anyway, as a toast.
// Values 0 to 6 say that the document's permissions forbid the action; each
// value has exactly one message id.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::app::document_actions {

// The permissions a restricted document grants or withholds, in the order of
// the restricted reasons.
enum class DocumentPermission : std::uint8_t {
    Print = 0,
    Copy,
    Modify,
    Annotate,
    Fill,
    Fields,
    Assemble,
};

enum class UnavailableReason : std::uint8_t {
    RestrictedPrint = 0,
    RestrictedCopy = 1,
    RestrictedModify = 2,
    RestrictedAnnotate = 3,
    RestrictedFill = 4,
    RestrictedFields = 5,
    RestrictedAssemble = 6,
    QuestionOpen = 7, // a blocking dialog waits for an answer
    Engine = 8,
    NoDocument = 9,
    OnScreen = 10,
    NoPages = 11,
    Saving = 12,
    NotModified = 13,
    Writing = 14,
    Ocr = 15,
    NothingToUndo = 16,
    NothingToRedo = 17,
    OneTab = 18,
    Gone = 19,
    NoMatches = 20,
    NothingSelected = 21,
    FirstPage = 22,
    LastPage = 23,
    NoBack = 24,
    NoForward = 25,
    NoSignatures = 26,
    RailPagesGrid = 27,
    RailNoComments = 28,
    ViewRotationGrid = 29,
    NotRotated = 30,
    NoFields = 31,
    NoFillableFields = 32,
    AllFieldsReadOnly = 33,
    NoObjectSelected = 34,
    ClipboardEmpty = 35,
    DistributeThree = 36,
    FieldsTwo = 37,
    FieldsThree = 38,
    SameSizeTwoImages = 39,
    NoSplitPoint = 40,
    MergeTexts = 41,
    Printing = 42,
    MergeRunning = 43,
    NoRedactionMarks = 44,
    ObjectsInEdit = 45,
    NoAnnotationSelected = 46,
    DocumentWithoutFields = 47,
    LargestScale = 48,
    SmallestScale = 49,
};
inline constexpr std::uint8_t last_unavailable_reason = 49;

// The restricted reason that names `permission`.
[[nodiscard]] constexpr UnavailableReason restricted_reason(DocumentPermission permission) {
    return static_cast<UnavailableReason>(permission);
}

// Whether the reason says that the document's permissions forbid the action.
[[nodiscard]] constexpr bool is_restricted(UnavailableReason reason) {
    return static_cast<std::uint8_t>(reason) <= static_cast<std::uint8_t>(UnavailableReason::RestrictedAssemble);
}

// "reason-restricted-print" … "reason-smallest-scale"; empty beyond 49.
[[nodiscard]] std::string_view unavailable_reason_id(std::uint8_t reason);
[[nodiscard]] inline std::string_view unavailable_reason_id(UnavailableReason reason) {
    return unavailable_reason_id(static_cast<std::uint8_t>(reason));
}

// The reason in the interface language (a text that stays valid).
[[nodiscard]] std::string_view unavailable_reason_text(UnavailableReason reason);

} // namespace quorvane::app::document_actions
