#include "core/src/reduce/page_attributes.hpp"

#include <cmath>
#include <cstdint>
#include <variant>
#include <vector>

namespace quorvane::core::reduce {

namespace {

constexpr int max_examined = 64;

const pdf::Object* resolve(const pdf::Document& document, const pdf::Object& object) {
    auto resolved = document.dereference(object);
    return resolved ? resolved->object : nullptr;
}

} // namespace

const pdf::Object* get_inherited_page_attribute(
    const pdf::Document& document, const pdf::Dictionary& dictionary, std::string_view key) {
    const pdf::Dictionary* current = &dictionary;
    for (int examined = 0; examined < max_examined; ++examined) {
        if (const pdf::Object* value = current->get(key)) {
            const pdf::Object* resolved = resolve(document, *value);
            if (resolved != nullptr && !resolved->is_null()) {
                return resolved;
            }
        }
        const pdf::Object* parent = current->get("Parent");
        const pdf::Object* resolved = parent != nullptr ? resolve(document, *parent) : nullptr;
        if (resolved == nullptr) {
            return nullptr;
        }
        current = std::get_if<pdf::Dictionary>(&resolved->value);
        if (current == nullptr) {
            return nullptr;
        }
    }
    return nullptr;
}

std::array<float, 6>
read_matrix_array(const pdf::Document& document, const pdf::Dictionary& dictionary) {
    constexpr std::array<float, 6> identity = {1, 0, 0, 1, 0, 0};
    const pdf::Object* entry = dictionary.get("Matrix");
    const pdf::Object* resolved = entry != nullptr ? resolve(document, *entry) : nullptr;
    const auto* array = resolved != nullptr ? std::get_if<pdf::Array>(&resolved->value) : nullptr;
    if (array == nullptr) {
        return identity;
    }
    std::vector<float> numbers;
    for (const pdf::Object& item : array->items) {
        const pdf::Object* value = resolve(document, item);
        if (value == nullptr) {
            continue;
        }
        if (const auto* integer = std::get_if<std::int64_t>(&value->value)) {
            numbers.push_back(static_cast<float>(*integer));
        } else if (const auto* real = std::get_if<float>(&value->value);
                   real && std::isfinite(*real)) {
            numbers.push_back(*real);
        }
        if (numbers.size() > 6) {
            return identity;
        }
    }
    if (numbers.size() != 6) {
        return identity;
    }
    return {numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]};
}

} // namespace quorvane::core::reduce
