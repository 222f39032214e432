#include "core/src/text_edit/api/editor_records.hpp"

#include <atomic>

namespace quorvane::core::text_edit::api {

std::uint64_t next_editor_serial() {
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

float editor_user_unit(const TextEditor& editor) {
    return editor.blocks ? editor.blocks->user_unit : 1.0F;
}

layout::ViewPlacement editor_page_placement(const TextEditor& editor) {
    return editor.blocks ? editor.blocks->placement : layout::ViewPlacement{};
}

const LineLayout& compute_line_layout(const TextEditor& editor) {
    if (!editor.line_layout) {
        editor.line_layout = std::make_shared<const LineLayout>(layout::compose_with_fit(
            editor.content,
            editor.fit_hint ? 1U : 0U,
            editor.fit_hint.value_or(1.0F),
            editor.placement));
    }
    return *editor.line_layout;
}

void drop_line_layout(TextEditor& editor) {
    if (editor.line_layout) {
        const float scale = editor.line_layout->composed.scale;
        editor.fit_hint = scale < 1.0F ? std::optional<float>(scale) : std::nullopt;
        editor.line_layout.reset();
    }
}

} // namespace quorvane::core::text_edit::api
