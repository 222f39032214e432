// Text blocks: a page's lines attached one after another to open blocks by
// geometry, size, font, list markers and the program's own block marks, each
// finished block with its alignment, line spacing, first-line indent, width,
// bounds and reading direction.
#pragma once

#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/layout/block_lock.hpp"
#include "core/src/text_edit/layout/interpreted_run.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace quorvane::core::text_edit::layout {

struct BlockSegment {
    std::uint64_t run = 0;
    std::uint64_t first_glyph = 0;
    std::uint64_t end_glyph = 0;
    friend bool operator==(const BlockSegment&, const BlockSegment&) = default;
};

// The same glyph range as a segment, in a run that draws that segment's run
// again at the same place.
struct OverprintSegment {
    std::uint64_t first_glyph = 0;
    std::uint64_t end_glyph = 0;
    std::uint64_t run = 0;
    std::uint64_t repeated_run = 0;
    friend bool operator==(const OverprintSegment&, const OverprintSegment&) = default;
};

struct BlockLine {
    std::vector<BlockSegment> segments{};
    std::vector<OverprintSegment> overprint_segments{};
    std::array<float, 2> origin{0, 0};
    float extent = 0;
};

struct TextBlock {
    std::vector<BlockLine> lines{};
    std::array<float, 4> bounds{0, 0, 0, 0}; // min x, min y, max x, max y
    float width = 0;
    float line_spacing = 0;
    float first_line_indent = 0;
    bool right_to_left = false;
    std::uint8_t alignment = 0; // 0 left, 1 centred, 2 right, 3 justified
};

// The page's blocks in the order they were opened; none for no lines.
[[nodiscard]] std::vector<TextBlock> build_text_blocks(std::span<const InterpretedRun> runs);

// Whether a form XObject can be reached from a page other than `page`.
using ReachableFromOtherPage = std::function<bool(pdf::ObjectId form, pdf::ObjectId page)>;

// Shared when the form can also be reached from another page, else Repeated
// when this page draws it two or more times (`draw_count`), else none.
[[nodiscard]] std::optional<BlockLockReason> form_xobject_verdict(
    const ReachableFromOtherPage& reachable,
    std::uint64_t draw_count,
    pdf::ObjectId form,
    pdf::ObjectId page);

} // namespace quorvane::core::text_edit::layout
