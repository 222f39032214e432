// A widget of a form field named by the field's full name and its place in
// the field's widget list, and a rectangle for it in page space (points,
// origin at the top-left corner of the page as shown, y growing downwards;
// (x0, y0) and (x1, y1) opposite corners in any order).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quorvane::core::forms {

using FieldRect = std::array<float, 4>;

struct FieldWidgetRef {
    std::string name{};
    std::uint64_t widget = 0;
    friend bool operator==(const FieldWidgetRef&, const FieldWidgetRef&) = default;
};

// A widget and the rectangle it is to take.
struct FieldWidgetMove {
    FieldWidgetRef widget{};
    FieldRect rect{};
    friend bool operator==(const FieldWidgetMove&, const FieldWidgetMove&) = default;
};

} // namespace quorvane::core::forms
