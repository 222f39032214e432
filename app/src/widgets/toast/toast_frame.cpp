#include "app/src/widgets/toast/toast_frame.hpp"

#include "app/src/i18n/translate.hpp"
#include "app/src/ui/frame.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/src/widgets/icon_button.hpp"
#include "app/src/widgets/icon_glyph.hpp"
#include "app/src/widgets/theme_colors.hpp"

#include <algorithm>
#include <string>
#include <string_view>

namespace quorvane::app::widgets {

namespace {

constexpr std::string_view toast_info_glyph = "\uE2CE";
constexpr std::string_view toast_success_glyph = "\uE184";
constexpr std::string_view toast_warning_glyph = "\uE4E0";
constexpr std::string_view toast_error_glyph = "\uE4F8";
constexpr std::string_view toast_dismiss_glyph = "\uE4F6";

constexpr float toast_one_row_width = 280.0f;
constexpr float toast_icon_size = 18.0f;
constexpr float toast_padding_x = 12.0f;
constexpr float toast_padding_y = 6.0f;

struct KindLook {
    std::string_view glyph;
    std::string_view label_id;
    ui::Color32 color;
};

KindLook kind_look(ToastKind kind, const ToastPalette& palette) {
    switch (kind) {
    case ToastKind::Success:
        return {toast_success_glyph, "toast-success", palette.success};
    case ToastKind::Warning:
        return {toast_warning_glyph, "toast-warning", palette.warning};
    case ToastKind::Error:
        return {toast_error_glyph, "error-icon", palette.error};
    case ToastKind::Info:
        break;
    }
    return {toast_info_glyph, "toast-info", palette.info};
}

void toast_kind_icon(ui::Ui& ui, const KindLook& look) {
    auto [rect, response] = ui.allocate_exact_size({toast_icon_size, toast_icon_size}, ui::Sense::hover());
    response.widget_info(ui::WidgetInfo{.type = ui::WidgetType::Other, .label = std::string(i18n::tr(look.label_id))});
    paint_icon_glyph(ui.painter(), look.glyph, true, look.color, rect.center(), toast_icon_size);
}

// The slug of an action's kind in automation ids.
std::string_view action_slug(ToastAction::Kind kind) {
    switch (kind) {
    case ToastAction::Kind::Undo:
        return "undo";
    case ToastAction::Kind::ErrorDetails:
        return "error-details";
    case ToastAction::Kind::SaveCopy:
        return "save-copy";
    case ToastAction::Kind::RetrySave:
        return "retry-save";
    case ToastAction::Kind::OpenSalvaged:
        return "open-salvaged";
    case ToastAction::Kind::ShowFolder:
        return "show-folder";
    case ToastAction::Kind::AskOwnerPassword:
        return "ask-owner-password";
    case ToastAction::Kind::Command:
        return "command";
    default:
        break;
    }
    return "action";
}

// "toast.<name>", with ".2" or ".3" on the second and third card.
std::string toast_automation_id(std::string_view name, std::size_t index) {
    std::string id = "toast.";
    id += name;
    if (index > 0) {
        id += "." + std::to_string(index + 1);
    }
    return id;
}

// The toast's buttons and its dismiss button; true when one holds focus.
bool toast_buttons(ui::Ui& ui, const Toast& toast, const ToastPalette& palette, std::size_t index, ToastReports& reports) {
    bool focus = false;
    for (const auto& button : toast.buttons) {
        if (!button) {
            continue;
        }
        const ui::Response r = ui.button(button->label, {.text_color = palette.info});
        set_accessibility_author_id(ui.ctx(), r.id.value(), toast_automation_id(action_slug(button->action.kind), index));
        focus = focus || ui.ctx().focus().has(r.id);
        if (r.clicked()) {
            reports.actions.push_back(button->action);
            reports.removals.push_back(toast.id);
        }
    }
    const ui::Response dismiss = add_icon_button(
        ui,
        {.tooltip = i18n::tr("toast-dismiss"),
         .glyph = toast_dismiss_glyph,
         .label = i18n::tr("toast-dismiss"),
         .size = 24.0f,
         .glyph_size = 14.0f});
    set_accessibility_author_id(ui.ctx(), dismiss.id.value(), toast_automation_id("dismiss", index));
    focus = focus || ui.ctx().focus().has(dismiss.id);
    if (dismiss.clicked()) {
        reports.removals.push_back(toast.id);
    }
    return focus;
}

} // namespace

ToastPalette toast_palette(bool dark) {
    return ToastPalette{
        .card = pick(dark, colors::surface),
        .border = pick(dark, colors::border),
        .text = pick(dark, colors::strong_text),
        .info = pick(dark, colors::accent),
        .success = pick(dark, colors::success),
        .warning = pick(dark, colors::warning),
        .error = pick(dark, colors::error),
    };
}

bool show_toast_content(
    ui::Ui& ui,
    const Toast& toast,
    const ToastPalette& palette,
    float width,
    std::size_t index,
    ToastReports& reports) {
    const KindLook look = kind_look(toast.kind, palette);
    const float inner = std::max(width - 2.0f * toast_padding_x, 0.0f);
    ui.set_max_width(inner);
    bool focus = false;
    if (width >= toast_one_row_width) {
        ui.horizontal_centered([&](ui::Ui& row) {
            toast_kind_icon(row, look);
            // The text takes what the buttons leave, at least 120 points.
            const float buttons = 44.0f + 2.0f * row.style().spacing.item_spacing.x +
                                  90.0f * static_cast<float>(std::ranges::count_if(
                                              toast.buttons, [](const auto& b) { return b.has_value(); }));
            row.scope([&](ui::Ui& text) {
                text.set_max_width(std::max(inner - 24.0f - buttons, 120.0f));
                text.label(toast.text, {.color = palette.text, .wrap = ui::stock::LabelOptions::Wrap::Wrap});
            });
            focus = toast_buttons(row, toast, palette, index, reports);
        });
        return focus;
    }
    ui.scope([&](ui::Ui& text) {
        text.set_max_width(std::max(inner - 24.0f, 0.0f));
        text.label(toast.text, {.color = palette.text, .wrap = ui::stock::LabelOptions::Wrap::Wrap});
    });
    ui.horizontal([&](ui::Ui& row) {
        toast_kind_icon(row, look);
        focus = toast_buttons(row, toast, palette, index, reports);
    });
    return focus;
}

ToastFrameResult show_toast_frame(
    ui::Ui& stack,
    const Toast& toast,
    float appear,
    const ToastPalette& palette,
    float width,
    std::size_t index,
    ToastReports& reports) {
    ToastFrameResult out;
    const ui::Id id = ui::Id::of("toast").with(toast.id);
    ui::Ui child(stack.ctx(), stack.layer_id(), id, stack.available_rect(), stack.clip_rect(), stack.layout());
    child.multiply_opacity(std::clamp(appear, 0.0f, 1.0f));
    if (ui::A11yNode* node = child.accessibility_node()) {
        node->role = toast.kind == ToastKind::Error ? ui::Role::Alert : ui::Role::Status;
        node->label = toast.text;
        node->live = toast.kind == ToastKind::Error ? ui::Live::Assertive : ui::Live::Polite;
    }
    ui::Frame frame;
    frame.inner_margin = ui::Margin{toast_padding_x, toast_padding_x, toast_padding_y, toast_padding_y};
    frame.corner_radius = ui::CornerRadius::same(10.0f);
    frame.fill = palette.card;
    frame.stroke = ui::Stroke{1.0f, palette.border};
    frame.shadow = stack.ctx().style().visuals.popup_shadow;
    out.response = frame.show(child, [&](ui::Ui& content) {
        out.focus_inside = show_toast_content(content, toast, palette, width, index, reports);
    });
    stack.allocate_child(child);
    return out;
}

} // namespace quorvane::app::widgets
