#include "app/src/app/tool_commands/execute_command.hpp"

#include "app/src/app/annotations.hpp"
#include "app/src/app/app_state.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/page_commands/page_actions.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/app/tool_commands/apply_tool_spec.hpp"
#include "app/src/diagnostics/journal_action.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/document/page_caches/page_boxes.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/support/logging.hpp"

#include <type_traits>

namespace quorvane::app::app {

namespace {

using annotate::AnnotationOp;
using annotate::AnnotationOpKind;
using core::document::page_caches::PageBox;

// A tool of the image, stamp or typing subsystems that this version does
// not have: the user is told, nothing changes.
void tool_command_not_ready(App& app, std::string_view what) {
    core::support::logger("quorvane_app::app")->warn("commande d’outil indisponible : {}", what);
    toast_unavailable_reason(app, document_actions::command_not_ready_id);
}

void restyle_selection(App& app, const annotate::AnnotationToolStyle& style) {
    annotate::AnnotationToolDefaults& tools = app.active_tab->annotation_tools;
    const auto selection = annotate::annotation_tool_style_for_selection(tools);
    if (!selection) {
        return;
    }
    const annotate::SelectedAnnotation& selected = *tools.selected;
    auto ops = annotate::annotation_restyle_ops(
        tools,
        annotate::RestyleTarget{
            .tool = selection->tool, .current = selection->style, .annotation = std::pair(selected.page, selected.id)},
        style);
    if (!ops.empty()) {
        submit_annotation_ops(app, std::move(ops));
    }
}

void set_mark_overlay_text(App& app, std::string text) {
    annotate::AnnotationToolDefaults& tools = app.active_tab->annotation_tools;
    if (tools.selected && tools.selected->redaction_mark) {
        const annotate::SelectedAnnotation& mark = *tools.selected;
        if (mark.overlay_text == text) {
            return;
        }
        std::vector<annotate::Quad> zones = mark.quads;
        if (zones.empty()) {
            zones.push_back(annotate::rectangle_zone(mark.rect));
        }
        const bool multi = mark.multi_zone.value_or(annotate::zones_exceed_one_rectangle(mark.quads));
        submit_annotation_ops(
            app,
            {AnnotationOp{
                .kind = AnnotationOpKind::SetOverlayText,
                .page = mark.page,
                .annotation = mark.id,
                .overlay_text = std::move(text),
                .zones = std::move(zones),
                .multi_zone = multi}});
        return;
    }
    tools.redaction_overlay_text = std::move(text);
    submit_annotation_ops(app, {annotate::style_notice()});
}

void set_tool_default_style(App& app, annotate::AnnotationToolStyle style, std::uint8_t tool) {
    // Every tool's slot, the redaction tool's included, takes the style.
    annotate::AnnotationToolStyle& slot = app.active_tab->annotation_tools.styles.at(annotate::tool_style_slot(tool));
    annotate::bring_style_into_range(style);
    if (!annotate::annotation_styles_equal(slot, style)) {
        slot = style;
        submit_annotation_ops(app, {annotate::style_notice()});
    }
}

void set_measuring_scale(App& app, const annotate::MeasureScale& scale) {
    annotate::AnnotationToolDefaults& tools = app.active_tab->annotation_tools;
    tools.measure_scale = scale;
    std::vector<AnnotationOp> batch{annotate::style_notice()};
    if (tools.selected && tools.selected->measure_scale) {
        batch.push_back(AnnotationOp{
            .kind = AnnotationOpKind::SetMeasureScale,
            .page = tools.selected->page,
            .annotation = tools.selected->id,
            .scale = scale});
    }
    submit_annotation_ops(app, std::move(batch));
}

std::optional<PageBox> crop_kept_box(const core::document::OpenDocument& document, std::uint64_t page,
                                const std::array<float, 4>& margins) {
    auto whole = core::document::page_caches::page_box(document, page);
    if (!whole) {
        return std::nullopt;
    }
    return PageBox{whole->x0 + margins[3], whole->y0 + margins[0], whole->x1 - margins[1], whole->y1 - margins[2]};
}

void apply_crop_margins(App& app) {
    tabs::Tab& tab = *app.active_tab;
    if (!crop_button_enabled(tab)) {
        return;
    }
    const tabs::CropToolState crop = *tab.organize.crop_tool;
    std::vector<CropEntry> entries;
    for (const std::uint64_t page : crop_page_indices(tab)) {
        if (auto box = crop_kept_box(*tab.document, page, crop.margins)) {
            entries.push_back(CropEntry{page, *box});
        }
    }
    edit_job_crop(app, std::move(entries));
    tabs::Tab& after = *app.active_tab;
    if (after.page_tool == static_cast<std::uint8_t>(catalogue::PageToolKind::Crop) && after.organize.crop_tool) {
        after.organize.crop_tool->page = crop.page;
        after.organize.crop_tool->pending_change = false;
    }
}

void run_crop_command(App& app, CropCommand command) {
    tabs::Tab& tab = *app.active_tab;
    switch (command.kind) {
    case CropCommand::Kind::SetMargins:
        if (tab.organize.crop_tool) {
            tab.organize.crop_tool->margins = command.margins;
            tab.organize.crop_tool->pending_change = true;
        }
        break;
    case CropCommand::Kind::UnknownUnit:
        apply_page_action(app, page_action::UnknownUnit{std::move(command.typed_text)});
        break;
    case CropCommand::Kind::Apply: apply_crop_margins(app); break;
    case CropCommand::Kind::SetScope: tab.organize.crop_scope = command.scope; break;
    case CropCommand::Kind::Reset: {
        std::vector<std::uint64_t> pages = crop_page_indices(tab);
        tab.page_tool = 255;
        tab.organize.crop_tool.reset();
        tab.organize.crop_scope = 0;
        if (!pages.empty()) {
            edit_job_reset_crop(app, std::move(pages));
        }
        break;
    }
    }
}

void run_image_command(App& app, const ImageCommand& command) {
    switch (command.kind) {
    case ImageCommand::Kind::Insert: tool_command_not_ready(app, "Image(Insert)"); break;
    case ImageCommand::Kind::Replace: tool_command_not_ready(app, "Image(Replace)"); break;
    case ImageCommand::Kind::Export: tool_command_not_ready(app, "Image(Export)"); break;
    case ImageCommand::Kind::Order: tool_command_not_ready(app, "Image(Order)"); break;
    case ImageCommand::Kind::Opacity: tool_command_not_ready(app, "Image(Opacity)"); break;
    }
}

void execute_tool_command(App& app, ToolCommand command, ui::Context& ctx) {
    std::visit(
        [&](auto&& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, ToolCommand::Annotation>) {
                submit_annotation_ops(app, {std::move(c.op)});
            } else if constexpr (std::is_same_v<C, ToolCommand::Restyle>) {
                restyle_selection(app, c.style);
            } else if constexpr (std::is_same_v<C, ToolCommand::SetRedactionText>) {
                set_mark_overlay_text(app, std::move(c.text));
            } else if constexpr (std::is_same_v<C, ToolCommand::SetToolStyle>) {
                set_tool_default_style(app, c.style, c.tool);
            } else if constexpr (std::is_same_v<C, ToolCommand::SetDefaultRedactionText>) {
                app.active_tab->annotation_tools.redaction_overlay_text = std::move(c.text);
                submit_annotation_ops(app, {annotate::style_notice()});
            } else if constexpr (std::is_same_v<C, ToolCommand::SetMeasureScale>) {
                set_measuring_scale(app, c.scale);
            } else if constexpr (std::is_same_v<C, ToolCommand::StripAction>) {
                tool_command_not_ready(app, "StripAction");
            } else if constexpr (std::is_same_v<C, ToolCommand::RotateImageRight>) {
                tool_command_not_ready(app, "RotateImageRight");
            } else if constexpr (std::is_same_v<C, ToolCommand::ToggleImageCrop>) {
                tool_command_not_ready(app, "ToggleImageCrop");
            } else if constexpr (std::is_same_v<C, ToolCommand::Stamp>) {
                tool_command_not_ready(app, "Stamp");
            } else if constexpr (std::is_same_v<C, ToolCommand::Crop>) {
                run_crop_command(app, std::move(c.command));
            } else if constexpr (std::is_same_v<C, ToolCommand::Image>) {
                run_image_command(app, c.command);
            } else if constexpr (std::is_same_v<C, ToolCommand::Catalog>) {
                run_catalog_command(app, c.command, document_actions::CommandOrigin::ToolBar, ctx);
            } else if constexpr (std::is_same_v<C, ToolCommand::SwitchTypingTarget>) {
                tool_command_not_ready(app, "SwitchTypingTarget");
            }
        },
        std::move(command.value));
}

} // namespace

std::vector<std::uint64_t> crop_page_indices(const tabs::Tab& tab) {
    if (!tab.document) {
        return {};
    }
    if (tab.organize.crop_scope == 0) {
        const std::uint64_t count = core::engine::document_page_count(*tab.document);
        std::vector<std::uint64_t> all(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            all[i] = i;
        }
        return all;
    }
    return selected_page_indices(tab);
}

bool crop_button_enabled(const tabs::Tab& tab) {
    if (!tab.document || !tab.organize.crop_tool) {
        return false;
    }
    const std::vector<std::uint64_t> pages = crop_page_indices(tab);
    if (pages.empty()) {
        return false;
    }
    for (const std::uint64_t page : pages) {
        const auto box = crop_kept_box(*tab.document, page, tab.organize.crop_tool->margins);
        if (!box || box->width() < core::document::page_caches::min_crop_side ||
            box->height() < core::document::page_caches::min_crop_side) {
            return false;
        }
    }
    return true;
}

void execute_command(App& app, ToolCommands commands, ui::Context& ctx) {
    for (ToolCommand& command : commands) {
        execute_tool_command(app, std::move(command), ctx);
    }
}

} // namespace quorvane::app::app
