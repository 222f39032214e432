// The editable layout of one text block: its LayoutModel and the BlockFrame
// that places it, restored from the settings the program saved with a block it
// wrote, or inferred from the page's geometry (space widths, leading and word
// spacing of justified lines, usable width, forced line ends). Also the block
// frame alone, the on-screen angle of a frame, and the form-XObject locks.
#pragma once

#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/layout/block_lock.hpp"
#include "core/src/text_edit/layout/compose.hpp"
#include "core/src/text_edit/layout/interpreted_run.hpp"
#include "core/src/text_edit/layout/text_blocks.hpp"
#include "core/src/text_edit/layout/view_placement.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace quorvane::core::text_edit::layout {

struct BlockLayout {
    LayoutModel model{};
    std::uint32_t shrink_to_fit = 0;
    float fit_scale = 1;
    BlockFrame frame{};
};

// `measurements` (may be null) lends its font level to measuring; one cache
// may serve every block of a page. `advances` (may be null) receives the
// advance of each glyph of an inferred layout's model, as it was measured,
// so that later line breaking need not measure again; it is left empty for a
// restored layout.
[[nodiscard]] std::optional<BlockLayout> build_block_layout(
    const TextBlock& block,
    std::span<const InterpretedRun> runs,
    MeasurementCache* measurements = nullptr,
    std::vector<float>* advances = nullptr);

[[nodiscard]] std::optional<BlockFrame>
compute_block_frame(const TextBlock& block, std::span<const InterpretedRun> runs);

// Degrees, counter-clockwise as seen, in (−180, 180].
[[nodiscard]] float page_direction_angle(
    const ViewPlacement& placement,
    std::array<float, 2> origin,
    std::array<float, 2> x_axis,
    std::array<float, 2> y_axis);

using FormLocks =
    std::unordered_map<pdf::ObjectId, std::optional<BlockLockReason>, pdf::ObjectIdHash>;

// None outside a form XObject; Shared for a form missing from `locks`.
[[nodiscard]] std::optional<BlockLockReason>
form_lock_of_run(const FormLocks& locks, std::span<const InterpretedRun> runs, std::uint64_t run);

// One step of the fold over a block's runs: Shared wins over anything.
[[nodiscard]] std::optional<BlockLockReason> merge_form_lock(
    std::optional<BlockLockReason> accumulated,
    const FormLocks& locks,
    std::span<const InterpretedRun> runs,
    std::uint64_t run);

} // namespace quorvane::core::text_edit::layout
