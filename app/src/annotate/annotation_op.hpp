// The annotation operations a tab queues and hands, one request at a time,
// to its executor thread "annotations", and the style records that a style
// change compares.
// Reduced for now (the annotation tools will complete them):
//  - an operation carries the fields of a style change and of a removal only;
//    the other kinds of the annotation tools are not defined yet;
//  - the executor applies a request through the function it is given; the
//    annotation writer that changes the document is not part of it yet;
//  - the executor's second queue carries no message kind of its own yet.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::document {
class OpenDocument;
}

namespace quorvane::app::annotate {

using Rgb = std::array<std::uint8_t, 3>;

// The font of a text annotation: a variant byte; variant 3 carries a byte,
// variant 4 a font name.
struct FontChoice {
    std::uint8_t variant = 0;
    std::uint8_t standard = 0; // variant 3
    std::string name{};        // variant 4
    friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

// Same variant and, for variants 3 and 4, the same byte or name.
bool font_choice_equal(const FontChoice& a, const FontChoice& b);

struct AnnotationStyle {
    FontChoice font{};
    float width = 1.0f;     // points
    float opacity = 1.0f;   // 0 to 1
    float font_size = 14.0f; // points
    Rgb colour{};
    std::optional<Rgb> fill{};
};

enum class AnnotationOpKind : std::uint8_t {
    // Goes with every change of a tool's default style, default text or
    // measuring scale; it changes nothing by itself.
    StyleNotice = 11,
    SetToolStyle = 20,   // remember a tool's style
    ModifyStyle = 21,    // change attributes of one annotation
    Remove = 22,         // delete one annotation
    SetOverlayText = 23, // the overlay text of a redaction mark, with its zones
    SetMeasureScale = 24, // the scale of a measurement
    None = 255,          // no operation
};

// Which attributes a ModifyStyle operation changes.
struct StyleChange {
    std::optional<float> width{};
    std::optional<float> opacity{};
    std::optional<float> font_size{};
    std::optional<Rgb> colour{};
    std::optional<std::optional<Rgb>> fill{};
    std::optional<FontChoice> font{};
    friend bool operator==(const StyleChange&, const StyleChange&) = default;
};

// The scale of the measuring tools: `document_length` on the page (in
// points) stands for `real_length` of `unit`.
struct MeasureScale {
    float document_length = 72.0f;
    float real_length = 2.54f;
    std::string unit = "cm";
    friend bool operator==(const MeasureScale&, const MeasureScale&) = default;
};

// The zones a redaction mark covers, each as four corners (x, y pairs).
using Quad = std::array<float, 8>;

struct AnnotationOp {
    AnnotationOpKind kind = AnnotationOpKind::None;
    std::uint64_t page = 0;
    std::string annotation{}; // the annotation's id
    std::uint8_t tool = 0;    // SetToolStyle
    StyleChange change{};     // ModifyStyle; SetToolStyle sets every field
    // SetOverlayText: the new text and the mark's zones restated, with
    // whether they are more than one axis-aligned rectangle.
    std::string overlay_text{};
    std::vector<Quad> zones{};
    bool multi_zone = false;
    MeasureScale scale{}; // SetMeasureScale
};

// The kinds that change the document (and so need the annotate permission).
bool annotation_op_modifies_document(AnnotationOpKind kind);

// Same kind and the fields of that kind equal.
bool annotation_ops_equal(const AnnotationOp& a, const AnnotationOp& b);

struct PendingAnnotationEdit {
    std::optional<std::uint64_t> carried_by{}; // the request that carries it
    AnnotationOp op{};
};

struct ExecutorMessage {
    AnnotationOp request{};
    std::shared_ptr<core::document::OpenDocument> document{};
    std::uint64_t id = 0;
    std::uint8_t flag = 0;
    std::uint8_t kind = 255; // 2 = annotation request
};

inline constexpr std::uint8_t executor_annotation_request = 2;

struct AnnotationResult {
    std::uint64_t id = 0;
    bool applied = false;
};

// Shared by the interface thread and the executor thread; everything but the
// callbacks is guarded by `lock`.
struct AnnotationExecutor {
    std::function<void()> repaint{};
    std::mutex lock;
    std::deque<ExecutorMessage> requests{};
    std::deque<ExecutorMessage> second_queue{};
    std::vector<AnnotationResult> results{};
    std::uint64_t request_counter = 0;
    bool busy = false;
    bool stop = false;
    std::condition_variable wake;
    std::condition_variable message_done;
};

// The thread's body: serves `requests` before the second queue, waits on
// `wake`, ends when `stop` is raised; `apply` changes the document.
void run_annotation_executor_thread(
    AnnotationExecutor& executor,
    const std::function<bool(const AnnotationOp&, core::document::OpenDocument*)>& apply);

// A tab's annotation state.
struct TabAnnotationState {
    std::vector<PendingAnnotationEdit> pending_edits{};
    std::optional<std::uint64_t> in_flight{};
    std::deque<AnnotationOp> queue{};
    std::shared_ptr<AnnotationExecutor> executor{};
};

} // namespace quorvane::app::annotate
