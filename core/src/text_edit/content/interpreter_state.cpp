#include "core/src/text_edit/content/interpreter.hpp"

#include <cmath>
#include <utility>

namespace quorvane::core::text_edit::content {

namespace {

std::optional<float> last_number(std::span<const ContentToken> operands) {
    if (operands.empty()) {
        return std::nullopt;
    }
    const float* number = operands.back().number();
    if (number == nullptr || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return *number;
}

// The last `count` operands as finite numbers, or none.
std::optional<std::vector<float>>
last_numbers(std::span<const ContentToken> operands, std::size_t count) {
    if (operands.size() < count) {
        return std::nullopt;
    }
    std::vector<float> numbers;
    numbers.reserve(count);
    for (const ContentToken& token : operands.last(count)) {
        const float* number = token.number();
        if (number == nullptr || !std::isfinite(*number)) {
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    return numbers;
}

std::string_view space_name(const ColourSpaceKind& space) {
    switch (space.family) {
    case ColourSpaceKind::Family::DeviceGray:
        return "DeviceGray";
    case ColourSpaceKind::Family::DeviceRGB:
        return "DeviceRGB";
    case ColourSpaceKind::Family::DeviceCMYK:
        return "DeviceCMYK";
    case ColourSpaceKind::Family::Named:
        break;
    }
    return space.name ? std::string_view(*space.name) : std::string_view();
}

void set_colour(
    GraphicsState& state, bool stroke, ColourSpaceKind space, layout::TextColor colour) {
    (stroke ? state.stroke_space : state.fill_space) = std::move(space);
    (stroke ? state.stroke_color : state.fill_color) = std::move(colour);
}

// SC, SCN, sc, scn: numbers, and a pattern name when the last operand is a name.
void set_colour_components(
    GraphicsState& state, bool stroke, std::span<const ContentToken> operands) {
    std::optional<std::string> pattern;
    std::span<const ContentToken> numbers = operands;
    if (!operands.empty()) {
        if (const ContentName* name = operands.back().name()) {
            pattern = name->bytes;
            numbers = operands.first(operands.size() - 1);
        }
    }
    std::vector<float> components;
    components.reserve(numbers.size());
    for (const ContentToken& token : numbers) {
        const float* number = token.number();
        if (number == nullptr || !std::isfinite(*number)) {
            return;
        }
        components.push_back(*number);
    }
    const ColourSpaceKind& space = stroke ? state.stroke_space : state.fill_space;
    layout::TextColor colour =
        colour_from_components(space_name(space), std::move(components), std::move(pattern));
    (stroke ? state.stroke_color : state.fill_color) = std::move(colour);
}

bool apply_colour_operator(
    GraphicsState& state, std::string_view op, std::span<const ContentToken> operands) {
    if (op == "G" || op == "g") {
        if (const auto level = last_number(operands)) {
            set_colour(
                state, op == "G", ColourSpaceKind{}, layout::TextColor{layout::GrayColor{*level}});
        }
        return true;
    }
    if (op == "RG" || op == "rg") {
        if (const auto v = last_numbers(operands, 3)) {
            set_colour(
                state,
                op == "RG",
                ColourSpaceKind{.family = ColourSpaceKind::Family::DeviceRGB},
                layout::TextColor{layout::RgbColor{(*v)[0], (*v)[1], (*v)[2]}});
        }
        return true;
    }
    if (op == "K" || op == "k") {
        if (const auto v = last_numbers(operands, 4)) {
            set_colour(
                state,
                op == "K",
                ColourSpaceKind{.family = ColourSpaceKind::Family::DeviceCMYK},
                layout::TextColor{layout::CmykColor{(*v)[0], (*v)[1], (*v)[2], (*v)[3]}});
        }
        return true;
    }
    if (op == "CS" || op == "cs") {
        if (!operands.empty()) {
            if (const ContentName* name = operands.back().name()) {
                ColourSpaceKind space = colour_space_kind_from_name(name->bytes);
                layout::TextColor colour = initial_colour_for_space(space);
                set_colour(state, op == "CS", std::move(space), std::move(colour));
            }
        }
        return true;
    }
    if (op == "SC" || op == "SCN" || op == "sc" || op == "scn") {
        set_colour_components(state, op == "SC" || op == "SCN", operands);
        return true;
    }
    return false;
}

bool apply_text_state_operator(
    GraphicsState& state, std::string_view op, std::span<const ContentToken> operands) {
    float* target = op == "Tc"   ? &state.char_spacing
                    : op == "Tw" ? &state.word_spacing
                    : op == "TL" ? &state.leading
                    : op == "Ts" ? &state.rise
                                 : nullptr;
    if (target != nullptr) {
        if (const auto value = last_number(operands)) {
            *target = *value;
        }
        return true;
    }
    if (op == "Tz") {
        if (const auto value = last_number(operands)) {
            state.horizontal_scaling = *value / 100.0f;
        }
        return true;
    }
    if (op == "Tr") {
        if (const auto value = last_number(operands); value && *value >= 0.0f && *value < 8.0f) {
            state.render_mode = static_cast<std::uint8_t>(*value);
        }
        return true;
    }
    return false;
}

} // namespace

void push_graphics_state(const GraphicsState& current, GraphicsStateStack& stack) {
    if (stack.limit && stack.saved.size() >= *stack.limit) {
        return;
    }
    stack.saved.push_back(current);
}

void pop_graphics_state(GraphicsState& current, GraphicsStateStack& stack) {
    if (stack.saved.size() <= stack.floor) {
        return;
    }
    current = std::move(stack.saved.back());
    stack.saved.pop_back();
}

ColourSpaceKind colour_space_kind_from_name(std::string_view name) {
    if (name == "G" || name == "DeviceGray") {
        return ColourSpaceKind{.family = ColourSpaceKind::Family::DeviceGray};
    }
    if (name == "RGB" || name == "DeviceRGB") {
        return ColourSpaceKind{.family = ColourSpaceKind::Family::DeviceRGB};
    }
    if (name == "CMYK" || name == "DeviceCMYK") {
        return ColourSpaceKind{.family = ColourSpaceKind::Family::DeviceCMYK};
    }
    return ColourSpaceKind{
        .family = ColourSpaceKind::Family::Named,
        .name = std::make_shared<const std::string>(name)};
}

layout::TextColor initial_colour_for_space(const ColourSpaceKind& space) {
    switch (space.family) {
    case ColourSpaceKind::Family::DeviceGray:
        return layout::TextColor{layout::GrayColor{0}};
    case ColourSpaceKind::Family::DeviceRGB:
        return layout::TextColor{layout::RgbColor{0, 0, 0}};
    case ColourSpaceKind::Family::DeviceCMYK:
        return layout::TextColor{layout::CmykColor{0, 0, 0, 1}};
    case ColourSpaceKind::Family::Named:
        break;
    }
    return layout::TextColor{layout::NamedColor{.space = space.name ? *space.name : std::string()}};
}

layout::TextColor colour_from_components(
    std::string_view space_name,
    std::vector<float> components,
    std::optional<std::string> pattern) {
    const std::size_t n = components.size();
    if (n == 1 && (space_name == "G" || space_name == "DeviceGray")) {
        return layout::TextColor{layout::GrayColor{components[0]}};
    }
    if (n == 3 && (space_name == "RGB" || space_name == "DeviceRGB")) {
        return layout::TextColor{layout::RgbColor{components[0], components[1], components[2]}};
    }
    if (n == 4 && (space_name == "CMYK" || space_name == "DeviceCMYK")) {
        return layout::TextColor{
            layout::CmykColor{components[0], components[1], components[2], components[3]}};
    }
    return layout::TextColor{layout::NamedColor{
        .space = std::string(space_name),
        .components = std::move(components),
        .pattern = std::move(pattern)}};
}

bool apply_graphics_state_operator(
    GraphicsState& state,
    GraphicsStateStack& stack,
    std::string_view operator_bytes,
    std::span<const ContentToken> operands) {
    if (operator_bytes == "q") {
        push_graphics_state(state, stack);
        return true;
    }
    if (operator_bytes == "Q") {
        pop_graphics_state(state, stack);
        return true;
    }
    if (operator_bytes == "cm") {
        if (const auto matrix = last_six_operands_as_matrix(operands)) {
            state.ctm = multiply_matrices(*matrix, state.ctm);
        }
        return true;
    }
    if (operator_bytes == "w") {
        if (const auto width = last_number(operands)) {
            state.line_width = *width;
        }
        return true;
    }
    return apply_colour_operator(state, operator_bytes, operands) ||
           apply_text_state_operator(state, operator_bytes, operands);
}

} // namespace quorvane::core::text_edit::content
