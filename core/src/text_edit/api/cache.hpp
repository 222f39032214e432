// The text-editing layout of one page: its runs with fonts wrapped for
// re-encoding, its blocks, an editable layout per block, whether each block
// may be edited and why not, and each block's geometry in view coordinates.
// Built once per page and shared read-only.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/src/text_edit/layout/block_layout.hpp"
#include "core/src/text_edit/layout/block_lock.hpp"
#include "core/src/text_edit/layout/decorate.hpp"
#include "core/src/text_edit/layout/interpreted_run.hpp"
#include "core/src/text_edit/layout/text_blocks.hpp"
#include "core/src/text_edit/layout/view_placement.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::api {

struct BlockInfo {
    std::vector<std::array<float, 4>> line_rects{}; // view coordinates, one per line
    std::string key_text{};
    std::optional<layout::BlockLockReason> lock{};
    std::uint64_t page_index = 0;
    std::uint64_t block_index = 0;
    std::uint64_t generation = 0;
    std::array<float, 4> bounds{0, 0, 0, 0};
    std::optional<float> max_height{};
    float angle = 0;
    float fit_scale = 1;
    std::uint8_t fit_allowed = 0;
};

struct PageTextLayout {
    std::vector<layout::InterpretedRun> runs{};
    std::vector<layout::TextBlock> blocks{};
    std::vector<std::optional<layout::BlockLayout>> layouts{};
    std::vector<BlockInfo> block_infos{};
    std::vector<std::vector<layout::DecorationSource>> decoration_sources{};
    pdf::ObjectId page_object{};
    layout::ViewPlacement placement{};
    float user_unit = 1;
};

// The only error: the page dictionary cannot be read ("page (n, g) illisible : …").
[[nodiscard]] std::expected<PageTextLayout, error::CoreError> build_page_text_layout(
    const pdf::Document& document,
    fonts::FontCache& font_cache,
    std::uint64_t page_index,
    pdf::ObjectId page_object,
    float user_unit,
    std::uint64_t generation,
    const layout::ViewPlacement& placement,
    const layout::ReachableFromOtherPage& reachable_from_other_page);

// The lock of a block from its runs and glyphs (right-to-left text, missing
// glyphs, locked runs, font problems, invisible text, unreadable glyphs,
// degenerate frame), before form XObjects are considered.
[[nodiscard]] std::optional<layout::BlockLockReason>
block_lock_from_runs(const layout::TextBlock& block, std::span<const layout::InterpretedRun> runs);

} // namespace quorvane::core::text_edit::api
