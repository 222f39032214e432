#include "app/src/widgets/number_field.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/input.hpp"
#include "app/src/ui/memory.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/stock/text_edit.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/edited_text.hpp"
#include "app/src/widgets/text_field.hpp"
#include "core/src/support/ascii_case.hpp"
#include "core/src/support/utf8.hpp"

#include <algorithm>
#include <limits>

namespace quorvane::app::widgets {

namespace {

std::optional<std::uint64_t> label_number(std::string_view entry, std::span<const std::string> labels) {
    for (const bool exact : {true, false}) {
        for (std::size_t i = 0; i < labels.size(); ++i) {
            if (labels[i].empty()) {
                continue;
            }
            if (exact ? labels[i] == entry : core::support::equal_ignoring_ascii_case(labels[i], entry)) {
                return i + 1;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::size_t decimal_digits(std::uint64_t value) {
    std::size_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

NumberEntry
read_number_entry(std::string_view text, std::span<const std::string> labels, std::uint64_t min, std::uint64_t max) {
    const std::string_view entry = core::support::trim_unicode_white_space(text);
    if (entry.empty()) {
        return {};
    }
    if (const auto number = label_number(entry, labels)) {
        const bool inside = *number >= min && *number <= max;
        return {inside ? NumberEntry::Kind::Number : NumberEntry::Kind::OutOfRange, *number};
    }
    std::string_view digits = entry;
    bool negative = false;
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return {};
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        const auto d = static_cast<std::uint64_t>(c - '0');
        value = value > (std::numeric_limits<std::uint64_t>::max() - d) / 10 ? std::numeric_limits<std::uint64_t>::max()
                                                                              : value * 10 + d;
    }
    if (negative && value != 0) {
        return {NumberEntry::Kind::OutOfRange, 0};
    }
    const bool inside = value >= min && value <= max;
    return {inside ? NumberEntry::Kind::Number : NumberEntry::Kind::OutOfRange, value};
}

NumberFieldOutput add_number_field(ui::Ui& ui, const NumberFieldParams& params, ui::Response* response) {
    ui::Context& ctx = ui.ctx();
    const ui::Id id = ui::Id::from_value(params.id);
    const ui::Id state_key = id.with("number-field-state");
    EditedTextState state = ctx.memory().get_temp<EditedTextState>(state_key) != nullptr
                                ? *ctx.memory().get_temp<EditedTextState>(state_key)
                                : EditedTextState{};
    mirror_value(state, static_cast<std::int64_t>(params.value), std::to_string(params.value));
    const ui::InputState& input = ctx.input();
    const bool enter = input.key_pressed(ui::Key::Enter);
    const bool escape = input.key_pressed(ui::Key::Escape);
    const ui::Response field = add_text_field(
        ui,
        TextFieldParams{
            .label = params.description,
            .id = params.id,
            .text = &state.text,
            .width = params.size.x,
            .height = params.size.y,
        });
    const std::string typed = state.text;
    const EditedTextEvents events = field_events(field, enter, escape);
    select_all_on_arrival(ctx, field.id, state, events);
    const EditEnd end = settle_edited_text(state, events);
    ctx.memory().insert_temp(state_key, state);
    if (response != nullptr) {
        *response = field;
    }
    NumberFieldOutput out;
    if (end != EditEnd::Commit) {
        return out;
    }
    const NumberEntry entry = read_number_entry(typed, params.labels, params.min, params.max);
    if (entry.kind == NumberEntry::Kind::Number) {
        out.committed = entry.number;
    } else if (entry.kind == NumberEntry::Kind::OutOfRange) {
        out.out_of_range = true;
    }
    return out;
}

} // namespace quorvane::app::widgets
