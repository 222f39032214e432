#include "app/src/text_selection/page_text_accessibility.hpp"

#include "app/src/text_selection/selection_state.hpp"
#include "app/src/ui/context.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text/char_hit.hpp"

#include <algorithm>

namespace quorvane::app::text_selection {

namespace {

bool blank(std::u32string_view text) {
    return std::all_of(text.begin(), text.end(), [](char32_t c) {
        return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C || c == 0x85 ||
               c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
               c == 0x202F || c == 0x205F || c == 0x3000;
    });
}

std::uint8_t utf8_length(char32_t c) {
    if (c < 0x80) {
        return 1;
    }
    if (c < 0x800) {
        return 2;
    }
    return c < 0x10000 ? 3 : 4;
}

} // namespace

std::vector<AccessibleLine> accessible_lines(const core::text::PageText& text) {
    std::vector<AccessibleLine> lines;
    for (const core::text::PageTextLine& line : text.lines) {
        std::string line_text = core::text::page_text_range_to_string(text, line.start, line.end, true);
        if (blank(core::support::decode_utf8(line_text))) {
            continue;
        }
        lines.push_back(AccessibleLine{
            .text = std::move(line_text),
            .bounds = {line.box.left, line.box.top, line.box.right, line.box.bottom},
            .vertical = line.vertical});
    }
    return lines;
}

std::vector<TextRun> split_text_runs(std::string_view line_text) {
    std::u32string chars = core::support::decode_utf8(line_text);
    chars.push_back(U'\n');
    std::vector<TextRun> runs;
    for (std::size_t first = 0; first < chars.size(); first += max_run_characters) {
        const std::size_t end = std::min(chars.size(), first + max_run_characters);
        TextRun run;
        for (std::size_t i = first; i < end; ++i) {
            const char32_t c = chars[i];
            core::support::append_utf8(run.text, c);
            run.character_lengths.push_back(utf8_length(c));
            const bool word = core::text::is_word_code_point(c);
            const bool starts = i == first ? first > 0 && word : word && !core::text::is_word_code_point(chars[i - 1]);
            if (starts) {
                run.word_starts.push_back(static_cast<std::uint8_t>(i - first));
            }
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

void publish_page_text_nodes(
    ui::Context& ctx, ui::Id page_node, const std::vector<AccessibleLine>& lines, const PageGeometry& geometry) {
    if (!ctx.accessibility_active()) {
        return;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const AccessibleLine& line = lines[i];
        const ui::Rect bounds = page_rect_to_view(geometry, line.bounds);
        const ui::Id line_id = page_node.with("ligne").with(i);
        ui::A11yNode* node = ctx.accessibility_child(page_node, line_id);
        if (node == nullptr) {
            return;
        }
        node->role = ui::Role::Label;
        node->value = line.text;
        node->bounds = bounds;
        const std::vector<TextRun> runs = split_text_runs(line.text);
        for (std::size_t k = 0; k < runs.size(); ++k) {
            ui::A11yNode* run_node = ctx.accessibility_child(line_id, line_id.with(k));
            if (run_node == nullptr) {
                return;
            }
            run_node->role = ui::Role::TextRun;
            run_node->text_direction_vertical = line.vertical;
            run_node->bounds = bounds;
            run_node->value = runs[k].text;
            run_node->character_lengths = runs[k].character_lengths;
            run_node->word_starts = runs[k].word_starts;
        }
    }
}

} // namespace quorvane::app::text_selection
