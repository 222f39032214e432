// A field for a whole number within bounds that also takes the labels of
// the numbers (the page field: "iv" stands for the page labelled so). It
// shows the value until the user edits it; Enter or leaving the field
// commits the typed entry, Escape gives it up.
#pragma once

#include "app/src/ui/types.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvane::app::ui {
class Ui;
class Response;
} // namespace quorvane::app::ui

namespace quorvane::app::widgets {

// A typed entry read against labels (label i names number i + 1) and the
// bounds: a number within them, one outside them, or nothing usable.
struct NumberEntry {
    enum class Kind : std::uint8_t { Nothing, Number, OutOfRange };
    Kind kind = Kind::Nothing;
    std::uint64_t number = 0;
    friend bool operator==(const NumberEntry&, const NumberEntry&) = default;
};

// The entry trimmed: a label equal to it (exactly, else ignoring ASCII
// letter case) gives its number; else a decimal integer with an optional
// sign, out of range when below `min` or above `max` (negative and
// oversized numbers included); anything else is nothing.
[[nodiscard]] NumberEntry
read_number_entry(std::string_view text, std::span<const std::string> labels, std::uint64_t min, std::uint64_t max);

struct NumberFieldParams {
    std::string_view description{}; // accessible name
    std::span<const std::string> labels{};
    std::uint64_t value = 1;
    std::uint64_t id = 0; // the field's fixed identity
    std::uint64_t min = 1;
    std::uint64_t max = 1;
    ui::Vec2 size{48.0f, 24.0f};
};

struct NumberFieldOutput {
    std::optional<std::uint64_t> committed{};
    bool out_of_range = false;
};

// Draws the field; `response` receives the field's response.
NumberFieldOutput add_number_field(ui::Ui& ui, const NumberFieldParams& params, ui::Response* response = nullptr);

// The characters the number `value` takes in decimal.
[[nodiscard]] std::size_t decimal_digits(std::uint64_t value);

} // namespace quorvane::app::widgets
