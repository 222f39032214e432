#include "app/src/app/field_design/field_arrangement.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/field_design/field_design_actions.hpp"
#include "app/src/app/hand/distribution.hpp"

#include <algorithm>

namespace quorvane::app::app::field_design {

namespace {

FieldRect aligned(const FieldRect& r, const FieldRect& ref, std::uint8_t mode) {
    const float w = r[2] - r[0];
    const float h = r[3] - r[1];
    switch (mode) {
    case 0:
        return {ref[0], r[1], ref[0] + w, r[3]};
    case 1:
        return {ref[2] - w, r[1], ref[2], r[3]};
    case 2:
        return {r[0], ref[1], r[2], ref[1] + h};
    case 3:
        return {r[0], ref[3] - h, r[2], ref[3]};
    case 4: {
        const float c = (ref[0] + ref[2]) * 0.5F;
        return {c - w * 0.5F, r[1], c + w * 0.5F, r[3]};
    }
    case 5: {
        const float c = (ref[1] + ref[3]) * 0.5F;
        return {r[0], c - h * 0.5F, r[2], c + h * 0.5F};
    }
    case 6:
        return {r[0], r[1], r[0] + (ref[2] - ref[0]), r[3]};
    case 7:
        return {r[0], r[1], r[2], r[1] + (ref[3] - ref[1])};
    default:
        return r;
    }
}

const std::vector<core::forms::FormFieldInfo>& listed_fields(tabs::Tab& tab) {
    form_filling::keep_form_filling_current(tab.form_filling, tab.document.get(), tab.document_serial);
    return *tab.form_filling.fields;
}

std::vector<ResolvedWidget> resolved_selection(App& app) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return {};
    }
    return resolve_field_selection(tab.form_design.selection, listed_fields(tab));
}

void send_moves(App& app, std::vector<FieldWidgetMove> moves) {
    apply_field_design_command(app, MoveField{std::move(moves)});
}

} // namespace

std::vector<ResolvedWidget> resolve_field_selection(
    std::span<const FieldWidgetRef> selection, std::span<const core::forms::FormFieldInfo> fields) {
    std::vector<ResolvedWidget> resolved;
    for (const FieldWidgetRef& ref : selection) {
        const core::forms::FormFieldInfo* field = find_field_info(fields, ref.name);
        if (field != nullptr && ref.widget < field->widgets.size()) {
            resolved.push_back({ref, field->widgets[static_cast<std::size_t>(ref.widget)].rect});
        }
    }
    return resolved;
}

std::vector<FieldWidgetMove> aligned_widget_moves(std::span<const ResolvedWidget> widgets, std::uint8_t mode) {
    std::vector<FieldWidgetMove> moves;
    if (widgets.empty()) {
        return moves;
    }
    const FieldRect& reference = widgets.front().rect;
    for (const ResolvedWidget& w : widgets) {
        moves.push_back({w.widget, aligned(w.rect, reference, mode)});
    }
    return moves;
}

std::vector<FieldWidgetMove> distributed_widget_moves(std::span<const ResolvedWidget> widgets, std::uint8_t axis) {
    std::vector<std::array<float, 4>> normalised;
    for (const ResolvedWidget& w : widgets) {
        const FieldRect& r = w.rect;
        normalised.push_back({std::min(r[0], r[2]), std::min(r[1], r[3]), std::max(r[0], r[2]), std::max(r[1], r[3])});
    }
    const auto offsets = hand::compute_distribution(normalised, axis);
    std::vector<FieldWidgetMove> moves;
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const auto [dx, dy] = offsets[i];
        const FieldRect& r = widgets[i].rect;
        moves.push_back({widgets[i].widget, {r[0] + dx, r[1] + dy, r[2] + dx, r[3] + dy}});
    }
    return moves;
}

std::vector<FieldWidgetMove> same_size_widget_moves(std::span<const ResolvedWidget> widgets) {
    std::vector<FieldWidgetMove> moves;
    if (widgets.empty()) {
        return moves;
    }
    const FieldRect& ref = widgets.front().rect;
    for (const ResolvedWidget& w : widgets) {
        const FieldRect& r = w.rect;
        moves.push_back({w.widget, {r[0], r[1], r[0] + (ref[2] - ref[0]), r[1] + (ref[3] - ref[1])}});
    }
    return moves;
}

std::optional<std::uint8_t> alignment_mode_of_choice(std::uint8_t choice) {
    constexpr std::array<std::uint8_t, 6> modes{0, 4, 1, 2, 5, 3};
    if (choice >= modes.size()) {
        return std::nullopt;
    }
    return modes[choice];
}

void align_form_fields(App& app, std::uint8_t mode) {
    send_moves(app, aligned_widget_moves(resolved_selection(app), mode));
}

void arrange_form_fields(App& app, std::uint8_t kind, std::uint8_t choice) {
    switch (kind) {
    case 6:
        if (const auto mode = alignment_mode_of_choice(choice)) {
            align_form_fields(app, *mode);
        }
        return;
    case 7:
        send_moves(app, distributed_widget_moves(resolved_selection(app), static_cast<std::uint8_t>(choice & 1U)));
        return;
    case 8:
        if (choice == 0 || choice == 1) {
            align_form_fields(app, static_cast<std::uint8_t>(6 + choice));
        } else {
            send_moves(app, same_size_widget_moves(resolved_selection(app)));
        }
        return;
    default:
        return;
    }
}

} // namespace quorvane::app::app::field_design
