#include "app/src/annotate/annotation_op.hpp"

namespace quorvane::app::annotate {

bool font_choice_equal(const FontChoice& a, const FontChoice& b) {
    if (a.variant != b.variant) {
        return false;
    }
    if (a.variant == 3) {
        return a.standard == b.standard;
    }
    if (a.variant == 4) {
        return a.name == b.name;
    }
    return true;
}

bool annotation_ops_equal(const AnnotationOp& a, const AnnotationOp& b) {
    if (a.kind != b.kind) {
        return false;
    }
    switch (a.kind) {
    case AnnotationOpKind::SetToolStyle:
        return a.tool == b.tool && a.change == b.change;
    case AnnotationOpKind::ModifyStyle:
        return a.page == b.page && a.annotation == b.annotation && a.change == b.change;
    case AnnotationOpKind::Remove:
        return a.page == b.page && a.annotation == b.annotation;
    case AnnotationOpKind::SetOverlayText:
        return a.page == b.page && a.annotation == b.annotation && a.overlay_text == b.overlay_text &&
               a.zones == b.zones && a.multi_zone == b.multi_zone;
    case AnnotationOpKind::SetMeasureScale:
        return a.page == b.page && a.annotation == b.annotation && a.scale == b.scale;
    case AnnotationOpKind::StyleNotice:
    case AnnotationOpKind::None:
        return true;
    }
    return false;
}

bool annotation_op_modifies_document(AnnotationOpKind kind) {
    switch (kind) {
    case AnnotationOpKind::ModifyStyle:
    case AnnotationOpKind::Remove:
    case AnnotationOpKind::SetOverlayText:
    case AnnotationOpKind::SetMeasureScale:
        return true;
    default:
        return false;
    }
}

void run_annotation_executor_thread(
    AnnotationExecutor& executor,
    const std::function<bool(const AnnotationOp&, core::document::OpenDocument*)>& apply) {
    for (;;) {
        ExecutorMessage message;
        {
            std::unique_lock guard(executor.lock);
            executor.wake.wait(guard, [&] {
                return executor.stop || !executor.requests.empty() || !executor.second_queue.empty();
            });
            if (executor.stop) {
                return;
            }
            auto& from = !executor.requests.empty() ? executor.requests : executor.second_queue;
            message = std::move(from.front());
            from.pop_front();
            executor.busy = true;
        }
        bool applied = false;
        if (message.kind == executor_annotation_request) {
            applied = apply(message.request, message.document.get());
        }
        {
            std::lock_guard guard(executor.lock);
            executor.busy = false;
            if (message.kind == executor_annotation_request && !executor.stop) {
                executor.results.push_back({message.id, applied});
            }
        }
        executor.message_done.notify_all();
        if (executor.repaint) {
            executor.repaint();
        }
    }
}

} // namespace quorvane::app::annotate
