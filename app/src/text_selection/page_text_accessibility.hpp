// The text of the drawn pages for screen readers: one accessibility node per
// text line of a page, and under it text-run nodes that give the characters
// and the word starts a screen reader needs to read by character and by word.
// The lines of a page are worked out once while the page stays drawn; the
// nodes are made again every frame, and only while an assistive client is
// connected.
#pragma once

#include "app/src/ui/id.hpp"
#include "core/src/text/page_text.hpp"
#include "core/src/text/text_range.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::text_selection {

struct PageGeometry;

// One line of a page that holds more than white space.
struct AccessibleLine {
    std::string text{};              // as the selection copies it
    core::text::RangeRect bounds{}; // page space, points from the top-left corner
    bool vertical = false;
};

using AccessibleLines = std::shared_ptr<const std::vector<AccessibleLine>>;

// The lines of `text` in order, those made of white space only left out.
[[nodiscard]] std::vector<AccessibleLine> accessible_lines(const core::text::PageText& text);

// One text run of a line: at most 255 characters.
struct TextRun {
    std::string text{};
    std::vector<std::uint8_t> character_lengths{}; // UTF-8 bytes of each character
    std::vector<std::uint8_t> word_starts{};       // positions of the characters that begin a word
};

inline constexpr std::size_t max_run_characters = 255;

// The line's characters with a line feed appended, cut into runs. A word
// starts at a word character whose previous character in the run is not
// one; the first character of the first run never counts as a start, the
// first character of a later run does when it is a word character.
[[nodiscard]] std::vector<TextRun> split_text_runs(std::string_view line_text);

// Publishes the lines of one drawn page under the page's node: a label node
// per line with its text and its screen box, and its text runs under it.
void publish_page_text_nodes(
    ui::Context& ctx, ui::Id page_node, const std::vector<AccessibleLine>& lines, const PageGeometry& geometry);

} // namespace quorvane::app::text_selection
