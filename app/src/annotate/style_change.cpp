#include "app/src/annotate/style_change.hpp"

#include "app/src/annotate/tool_defaults.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::annotate {
namespace {

StyleChange whole_style(const AnnotationStyle& style) {
    return StyleChange{style.width, style.opacity, style.font_size, style.colour, style.fill, style.font};
}

} // namespace

std::vector<AnnotationOp> build_annotation_style_edit(
    AnnotationInspectorState& inspector,
    const SelectionStyle& current,
    const AnnotationStyle& requested,
    ToolStyles& tool_styles) {
    std::vector<AnnotationOp> ops;
    tool_styles[current.tool] = requested;
    AnnotationOp tool_op;
    tool_op.kind = AnnotationOpKind::SetToolStyle;
    tool_op.tool = current.tool;
    tool_op.change = whole_style(requested);
    ops.push_back(std::move(tool_op));
    if (current.kind == 1) {
        AnnotationOp modify;
        modify.kind = AnnotationOpKind::ModifyStyle;
        modify.page = current.page;
        modify.annotation = current.annotation;
        modify.change = style_differences(current.style, requested);
        ops.push_back(std::move(modify));
    }
    inspector.cached_style = requested;
    return ops;
}

std::vector<AnnotationOp> annotation_style_change_ops(
    AnnotationInspectorState& inspector,
    const SelectionStyle& current,
    AnnotationStyle& requested,
    ToolStyles& tool_styles) {
    bring_style_into_range(requested);
    if (annotation_styles_equal(requested, current.style)) {
        return {};
    }
    inspector.selection_marker.reset();
    return build_annotation_style_edit(inspector, current, requested, tool_styles);
}

void dispatch_next_annotation_op(
    TabAnnotationState& state,
    const std::shared_ptr<core::document::OpenDocument>& document,
    bool may_dispatch) {
    if (!may_dispatch || state.in_flight) {
        return;
    }
    if (state.queue.empty() || !state.executor) {
        // Without an executor the operation stays queued for the one the
        // frame update creates.
        return;
    }
    AnnotationOp op = std::move(state.queue.front());
    state.queue.pop_front();
    ExecutorMessage message;
    message.request = op; // a full copy travels; the queued one is dropped
    message.document = document;
    message.kind = executor_annotation_request;
    std::uint64_t id = 0;
    {
        std::lock_guard guard(state.executor->lock);
        id = ++state.executor->request_counter;
        message.id = id;
        state.executor->requests.push_back(std::move(message));
    }
    state.executor->wake.notify_all();
    for (auto& edit : state.pending_edits) {
        if (!edit.carried_by && annotation_ops_equal(edit.op, op)) {
            edit.carried_by = id;
            break;
        }
    }
    state.in_flight = id;
}

} // namespace quorvane::app::annotate
