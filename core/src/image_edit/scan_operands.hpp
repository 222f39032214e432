// Small readers the page scans share with the content interpreter: rectangle
// operands and the resources of form XObjects.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/text_edit/content/lexer.hpp"

#include <optional>
#include <span>

namespace quorvane::core::image_edit {

struct OperandRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    friend bool operator==(const OperandRect&, const OperandRect&) = default;
};

// The last four operands as x, y, width, height when there are at least four
// and each is a finite Number; otherwise nothing.
[[nodiscard]] std::optional<OperandRect>
rect_from_operands(std::span<const text_edit::content::ContentToken> operands) noexcept;

// A form's /Resources resolved through references when it is a dictionary;
// otherwise nothing (a wrong kind is not reported). Borrowed from `document`
// or `form`.
[[nodiscard]] const pdf::Dictionary*
form_resources_dictionary(const pdf::Document& document, const pdf::Dictionary& form);

} // namespace quorvane::core::image_edit
