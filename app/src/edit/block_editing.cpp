#include "app/src/edit/block_editing.hpp"

#include "app/src/document_actions/error_report.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/layout/layout_model.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/src/document/edit_outcome.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/text_edit/api/commands.hpp"
#include "core/src/text_edit/api/document.hpp"
#include "core/src/text_edit/writer/transaction.hpp"

namespace quorvane::app::edit {

std::expected<std::shared_ptr<BlockEditing>, core::error::CoreError>
open_block_editing(const core::engine::OpenDocumentCore& document, const BlockRef& block) {
    auto editor = core::text_edit::api::open_page_text_editing(
        document, core::text_edit::api::TextBlockRef{block.page, block.block, block.revision});
    if (!editor) {
        return std::unexpected(std::move(editor.error()));
    }
    auto editing = std::make_shared<BlockEditing>();
    editing->original = core::text_edit::layout::glyphs_to_string(editor->content.glyphs);
    editing->text = editing->original;
    editing->block = block;
    editing->editor = std::move(*editor);
    return editing;
}

std::expected<void, core::error::CoreError>
write_block_text(core::document::OpenDocument& document, const BlockEditing& editing) {
    core::text_edit::api::TextEditor editor = editing.editor;
    const auto replaced = core::text_edit::api::apply_text_edit_command(
        editor, core::text_edit::api::command::ReplaceRange{
                    .text = editing.text, .start = 0, .end = editor.content.glyphs.size()});
    if (!replaced) {
        return std::unexpected(replaced.error());
    }
    auto written = core::text_edit::writer::write_text_edit_to_document(document, editor);
    if (!written) {
        return std::unexpected(std::move(written.error()));
    }
    auto installed = core::document::install_edit_outcome(document, std::move(*written));
    if (!installed) {
        return std::unexpected(std::move(installed.error()));
    }
    return {};
}

void record_block_edit_step(BlockEditing& editing, std::string before) {
    editing.undo_steps.push_back(std::move(before));
    editing.redo_steps.clear();
}

} // namespace quorvane::app::edit

namespace quorvane::app::edit {

namespace {

// The characters of `text`, one UTF-8 text each.
std::vector<std::string> split_characters(std::string_view text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        (void)core::support::next_code_point(text, pos);
        out.emplace_back(text.substr(start, pos - start));
    }
    return out;
}

float dot(std::array<float, 2> a, std::array<float, 2> b) {
    return a[0] * b[0] + a[1] * b[1];
}

LineCaretStops line_caret_stops(const core::text_edit::api::DisplayLine& line) {
    LineCaretStops stops;
    stops.first = line.first_glyph;
    stops.last = std::max(line.end_glyph, line.first_glyph);
    stops.origin = line.origin;
    stops.bounds = line.bounds;
    if (!line.items.empty()) {
        stops.direction = line.items.front().direction;
    }
    const auto d = stops.direction;
    const float unknown = std::numeric_limits<float>::quiet_NaN();
    stops.offsets.assign(stops.last - stops.first + 1, unknown);
    const auto slot = [&](std::uint64_t index) -> float* {
        return index >= stops.first && index <= stops.last ? &stops.offsets[index - stops.first] : nullptr;
    };
    for (const auto& run : line.items) {
        float t = dot({run.view_position[0] - line.origin[0], run.view_position[1] - line.origin[1]}, d);
        std::uint64_t index = run.first_glyph;
        for (std::size_t i = 0; index < run.end_glyph; ++i, ++index) {
            if (float* entry = slot(index)) {
                *entry = t;
            }
            t += i < run.advances.size() ? run.advances[i] : 0.0f;
        }
        if (float* entry = slot(run.end_glyph); entry && std::isnan(*entry)) {
            *entry = t;
        }
    }
    float known = 0.0f;
    for (float& entry : stops.offsets) {
        if (std::isnan(entry)) {
            entry = known;
        } else {
            known = entry;
        }
    }
    const std::array<float, 2> normal{d[1], -d[0]};
    float highest = 0.0f;
    float lowest = 0.0f;
    for (const float x : {line.bounds[0], line.bounds[2]}) {
        for (const float y : {line.bounds[1], line.bounds[3]}) {
            const float projection = dot({x - line.origin[0], y - line.origin[1]}, normal);
            highest = std::max(highest, projection);
            lowest = std::min(lowest, projection);
        }
    }
    stops.extents = {highest, -lowest};
    return stops;
}

// Rebuilds what is derived from the editor after a change.
void rebuild_views(BlockEditing& block) {
    const auto& editor = block.editor;
    block.text = core::text_edit::layout::glyphs_to_string(editor.content.glyphs);
    block.characters = split_characters(block.text);
    block.display = core::text_edit::api::build_editor_display_list(editor);
    block.placement = core::text_edit::api::text_block_view_placement(editor);
    block.caret_stops = build_line_caret_stops(block.display.lines);
    block.missing_chars = core::text_edit::writer::chars_missing_from_font(editor);
    const std::uint64_t count = block.characters.size();
    block.caret = std::min(block.caret, count);
    block.anchor = std::min(block.anchor, count);
}

} // namespace

std::vector<LineCaretStops> build_line_caret_stops(const std::vector<core::text_edit::api::DisplayLine>& lines) {
    std::vector<LineCaretStops> out;
    out.reserve(lines.size());
    for (const auto& line : lines) {
        out.push_back(line_caret_stops(line));
    }
    return out;
}

std::string report_text_edit_failure(const core::error::CoreError& error) {
    if (error.is<core::error::InvalidParameter>() || error.is<core::error::DamagedStructure>()) {
        core::support::logger("quorvane_app::edit::tool")->warn("modification du texte refusée : {}", error);
        return fmt::format("{} {}", i18n::tr("edit-apply-failed"), i18n::tr("edit-apply-failed-hint"));
    }
    return std::string(document_actions::core_error_cause_text(error));
}

std::optional<TextEditChange> apply_command_to_open_block(
    EditSession& session, core::text_edit::api::TextEditCommand command, double now) {
    if (!session.editing) {
        return std::nullopt;
    }
    BlockEditing& block = *session.editing;
    auto applied = core::text_edit::api::apply_text_edit_command(block.editor, command);
    if (!applied) {
        block.refusal = report_text_edit_failure(applied.error());
        return std::nullopt;
    }
    ++block.change_counter;
    block.applied.push_back(std::move(command));
    block.style_summary.reset();
    rebuild_views(block);
    block.last_change_at = now;
    return *applied;
}

} // namespace quorvane::app::edit
