// The fonts editing uses on a page: each distinct document font wrapped in a
// ForwardingFont that knows the codes the page already shows for each text
// and, when the font cannot encode a space, a space width learned from how
// the page spaces its words.
#pragma once

#include "core/src/text_edit/api/forwarding_font.hpp"
#include "core/src/text_edit/layout/interpreted_run.hpp"
#include "core/src/text_edit/layout/text_blocks.hpp"

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvane::core::text_edit::api {

using FontIdentity = const fonts::PdfFont*;
using CodeByText = std::unordered_map<std::string, std::string>;

// Per font, each glyph text the page shows with the code bytes first used for
// it (texts with control characters left out).
[[nodiscard]] std::unordered_map<FontIdentity, CodeByText>
build_code_by_text_tables(std::span<const layout::InterpretedRun> runs);

// Per font, the tenth percentile of the gaps between words that the page
// leaves without a space glyph, in thousandths of the size.
[[nodiscard]] std::unordered_map<FontIdentity, float> estimate_word_gaps(
    std::span<const layout::TextBlock> blocks, std::span<const layout::InterpretedRun> runs);

// Wraps every run's font (once per distinct font) and puts the wrapper in the
// run's style. A font that cannot encode " " gets the gap estimate as space
// width, else the space of the built-in face of its class, else 278.
void wrap_page_fonts(
    std::vector<layout::InterpretedRun>& runs,
    std::unordered_map<FontIdentity, CodeByText> tables,
    const std::unordered_map<FontIdentity, float>& gaps);

} // namespace quorvane::core::text_edit::api
