#include "app/src/app/form_fields_panel/edit_host.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::app::form_fields_panel {

namespace {

constexpr std::uint8_t edit_group = 2;

std::vector<std::string_view> objects_hint(const EditHintInputs& in) {
    if (!in.image_tool) {
        if (!in.text_edit_open && !in.objects_selected) {
            return {};
        }
        return {"objects-hint"};
    }
    if ((in.objects_selected && !in.text_edit_open) || in.image_selected) {
        return {"objects-hint", "edit-panel-pan-hint"};
    }
    return {};
}

std::array<float, 2> sorted_axis(float a, float b) {
    if (std::isnan(a)) {
        a = b;
    }
    if (std::isnan(b)) {
        b = a;
    }
    return {std::min(a, b), std::max(a, b)};
}

} // namespace

EditPanelPage edit_panel_page(const EditPageInputs& in) {
    if (in.group == edit_group) {
        switch (in.panel) {
        case 1:
            return EditPanelPage::AddText;
        case 2:
            return EditPanelPage::FindReplace;
        case 4:
            return EditPanelPage::Links;
        default:
            break;
        }
    }
    if (in.links_panel_open && !in.organize_mode && in.has_document) {
        return EditPanelPage::Links;
    }
    return in.add_text_active ? EditPanelPage::AddText : EditPanelPage::Objects;
}

std::vector<std::string_view> edit_panel_hint_ids(const EditHintInputs& in) {
    const bool late_page = in.page == EditPanelPage::Links || in.page == EditPanelPage::FindReplace;
    if (in.text_edit_open && in.text_edit_changed) {
        if (late_page) {
            return {};
        }
        return {"tool-bar-text-editing"};
    }
    if (in.typing) {
        if (late_page) {
            return {};
        }
        if (!in.typing->empty()) {
            return {"tool-bar-text-editing"};
        }
        if (in.page == EditPanelPage::AddText) {
            return {};
        }
        return objects_hint(in);
    }
    return in.page == EditPanelPage::Objects ? objects_hint(in) : std::vector<std::string_view>{};
}

ReplaceOneDecision replace_one_decision(const ReplaceOneInputs& in) {
    if (in.run_under_way) {
        return {};
    }
    if (!in.has_document || !in.tab_idle) {
        return {.reason_id = "replace-one-reason-read-only"};
    }
    if (!in.current) {
        return {.reason_id = "replace-one-reason-none"};
    }
    if (in.current_locked && *in.current < in.match_count) {
        return {.reason_id = "replace-current-locked"};
    }
    return {.enabled = true};
}

std::optional<std::uint64_t> step_match(std::optional<std::uint64_t> current, std::uint64_t count, bool forward) {
    if (count == 0) {
        return std::nullopt;
    }
    if (forward) {
        return current ? (*current + 1) % count : 0;
    }
    return current ? (*current + count - 1) % count : count - 1;
}

std::array<float, 4> normalized_area(const std::array<float, 4>& rect) {
    const auto [x0, x1] = sorted_axis(rect[0], rect[2]);
    const auto [y0, y1] = sorted_axis(rect[1], rect[3]);
    return {x0, y0, x1, y1};
}

float task_panel_width(float available_width) {
    return std::clamp(0.45f * available_width, 232.0f, 300.0f);
}

} // namespace quorvane::app::app::form_fields_panel
