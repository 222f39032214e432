#include "app/src/text_selection/selection_commands.hpp"

#include "app/src/text_selection/copy_job.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/focus.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace quorvane::app::text_selection {

namespace {

// Whether every page of the selection has its text loaded.
bool all_pages_loaded(const TextSelectionState& state) {
    const TextSelection& s = *state.selection;
    std::uint64_t count = 0;
    for (auto it = state.page_data.text.lower_bound(s.first().page);
         it != state.page_data.text.end() && it->first <= s.last().page; ++it) {
        ++count;
    }
    return count == s.last().page - s.first().page + 1;
}

void copy_selection(TextSelectionState& state, ui::Context& ctx, const jobs::DocumentHandle& document) {
    if (state.selection && all_pages_loaded(state)) {
        if (auto text = collect_selected_text(state, copy_at_once_limit + 1);
            text && text->size() <= copy_at_once_limit) {
            ctx.copy_text(std::move(*text));
            return;
        }
    }
    if (!state.selection || state.selection->anchor == state.selection->focus) {
        return;
    }
    if (spawn_text_copy_job(state, document) == CopyStart::Forbidden) {
        core::support::logger("quorvane_app::text_selection")->info("copie refusée : le document l'interdit");
    }
}

} // namespace

void handle_selection_keys(TextSelectionState& state, ui::Context& ctx, const jobs::DocumentHandle& document,
                           std::uint64_t page_count) {
    // A text field or another control with the keyboard focus keeps the keys;
    // a page of the document may hold it.
    if (const std::optional<ui::Id> focused = ctx.focus().focused()) {
        const bool on_page = std::any_of(state.drawn_pages.begin(), state.drawn_pages.end(), [&](const DrawnPage& d) {
            return ui::Id::of("page-text").with(d.page) == *focused;
        });
        if (!on_page) {
            return;
        }
    }
    ui::InputState& input = ctx.input_mut();
    if (input.consume_key(ui::Modifiers::with_ctrl(), ui::Key::A) > 0) {
        select_all_text(state, page_count);
        ctx.request_repaint();
    }
    const std::size_t copies = input.remove_events([](const ui::Event& e) { return e.kind == ui::Event::Kind::Copy; });
    if (copies > 0) {
        copy_selection(state, ctx, document);
    }
    if (input.consume_key(ui::Modifiers::none(), ui::Key::Escape) > 0) {
        clear_page_selection(state);
        state.drag_selecting = false;
        ctx.request_repaint();
    }
}

void finish_copy_job(TextSelectionState& state, ui::Context& ctx) {
    CopyResult result = take_copy_result(state);
    if (!result) {
        if (state.copy_job) {
            ctx.request_repaint_after_secs(0.05);
        }
        return;
    }
    if (*result && !(*result)->empty()) {
        ctx.copy_text(std::move(**result));
    }
}

} // namespace quorvane::app::text_selection
