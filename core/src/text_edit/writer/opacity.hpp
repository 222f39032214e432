// The graphics states through which written text sets its fill opacity: the
// opacities a block's lines need, and one ExtGState resource per opacity in
// the resources the block is read against, reusing the program's own earlier
// ones ("Tavik…" names holding exactly /Type, /ca and /CA) whenever they match.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/layout/compose.hpp"
#include "core/src/text_edit/layout/layout_model.hpp"
#include "core/src/text_edit/writer/content_edits.hpp"
#include "core/src/text_edit/writer/emit/emit.hpp"
#include "core/src/text_edit/writer/journal.hpp"

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

namespace quorvane::core::text_edit::writer {

// The opacities (thousandths, ascending, no repeats) that the given lines
// need, the starting one included; empty when all equal the starting one.
[[nodiscard]] std::vector<std::uint32_t> collect_block_opacities(
    const layout::StyleTable& styles,
    std::span<const layout::ComposedLine> lines,
    std::span<const std::size_t> line_indices,
    float starting_opacity);

// One ExtGState per opacity in the target's resources, in input order.
[[nodiscard]] std::expected<std::vector<emit::OpacityGState>, error::CoreError> ensure_opacity_gstates(
    pdf::Document& document,
    ObjectEditJournal& journal,
    pdf::ObjectId page,
    const ContentSource& target,
    std::span<const std::uint32_t> opacities);

} // namespace quorvane::core::text_edit::writer
