#include "core/src/image_edit/scan_operands.hpp"

#include <cmath>
#include <variant>

namespace quorvane::core::image_edit {

std::optional<OperandRect>
rect_from_operands(std::span<const text_edit::content::ContentToken> operands) noexcept {
    if (operands.size() < 4) {
        return std::nullopt;
    }
    float values[4] = {};
    const auto last = operands.last(4);
    for (std::size_t i = 0; i < 4; ++i) {
        const float* number = last[i].number();
        if (number == nullptr || !std::isfinite(*number)) {
            return std::nullopt;
        }
        values[i] = *number;
    }
    return OperandRect{values[0], values[1], values[2], values[3]};
}

const pdf::Dictionary*
form_resources_dictionary(const pdf::Document& document, const pdf::Dictionary& form) {
    const pdf::Object* entry = form.get("Resources");
    if (entry == nullptr) {
        return nullptr;
    }
    auto resolved = document.dereference(*entry);
    if (!resolved) {
        return nullptr;
    }
    return std::get_if<pdf::Dictionary>(&resolved->object->value);
}

} // namespace quorvane::core::image_edit
