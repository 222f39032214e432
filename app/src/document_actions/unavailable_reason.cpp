#include "app/src/document_actions/unavailable_reason.hpp"

#include "app/src/i18n/translate.hpp"

namespace quorvane::app::document_actions {

namespace {

constexpr std::array<std::string_view, last_unavailable_reason + 1> reason_ids{
    "reason-restricted-print",
    "reason-restricted-copy",
    "reason-restricted-modify",
    "reason-restricted-annotate",
    "reason-restricted-fill",
    "reason-restricted-fields",
    "reason-restricted-assemble",
    "reason-quorvane",
    "reason-engine",
    "reason-no-document",
    "reason-on-screen",
    "reason-no-pages",
    "reason-saving",
    "reason-not-modified",
    "reason-writing",
    "reason-ocr",
    "reason-nothing-to-undo",
    "reason-nothing-to-redo",
    "reason-one-tab",
    "reason-gone",
    "reason-no-matches",
    "reason-nothing-selected",
    "reason-first-page",
    "reason-last-page",
    "reason-no-back",
    "reason-no-forward",
    "reason-no-signatures",
    "reason-rail-pages-grid",
    "reason-rail-no-comments",
    "reason-view-rotation-grid",
    "reason-not-rotated",
    "reason-no-fields",
    "reason-no-fillable-fields",
    "reason-all-fields-read-only",
    "reason-no-object-selected",
    "reason-clipboard-empty",
    "reason-distribute-three",
    "reason-fields-two",
    "reason-fields-three",
    "reason-same-size-two-images",
    "reason-no-split-point",
    "reason-merge-texts",
    "reason-printing",
    "reason-merge-running",
    "reason-no-redaction-marks",
    "reason-objects-in-edit",
    "reason-no-annotation-selected",
    "reason-document-without-fields",
    "reason-largest-scale",
    "reason-smallest-scale",
};

} // namespace

std::string_view unavailable_reason_id(std::uint8_t reason) {
    return reason < reason_ids.size() ? reason_ids[reason] : std::string_view{};
}

std::string_view unavailable_reason_text(UnavailableReason reason) {
    return i18n::tr(unavailable_reason_id(reason));
}

} // namespace quorvane::app::document_actions
