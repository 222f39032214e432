#include "app/src/app/form_fields_panel/edit_host.hpp"

#include "core/src/support/nan_order.hpp"

#include <algorithm>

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
    using core::support::nan_max;
    using core::support::nan_min;
    return {nan_min(rect[0], rect[2]), nan_min(rect[1], rect[3]), nan_max(rect[0], rect[2]),
            nan_max(rect[1], rect[3])};
}

float task_panel_width(float available_width) {
    return std::clamp(0.45f * available_width, 232.0f, 300.0f);
}

} // namespace quorvane::app::app::form_fields_panel
