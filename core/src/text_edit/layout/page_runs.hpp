// A page's content interpreted for text editing: every shown text becomes an
// InterpretedRun with its style, glyph positions and locks.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/text_edit/content/content.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/src/text_edit/layout/decorate.hpp"
#include "core/src/text_edit/layout/interpreted_run.hpp"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvane::core::text_edit::layout {

struct InterpretedPageText {
    std::vector<InterpretedRun> runs{}; // in content order
    std::vector<DecorationCandidate> decorations{}; // filled rectangles, in content order
    // How many times the page's content draws each form XObject.
    std::unordered_map<pdf::ObjectId, std::uint64_t, pdf::ObjectIdHash> form_draw_counts{};
};

// Interprets `contents` (the page's /Contents streams joined, with where each
// one lies, so that an operator split across two streams is noted) with
// `resources` (none: no resources), loading fonts through `cache`. Text and
// shapes of layers that are off by default are left out. A run inside a form
// XObject the page draws two or more times that has no lock text yet gets
// "XObject de formulaire dessiné plusieurs fois sur la page". Never fails.
// Filled rectangles and stroked straight segments are offered as decoration
// candidates. Runs of the program's own blocks carry the layout saved in the
// block's mark and their paragraph index.
[[nodiscard]] InterpretedPageText interpret_page_text_runs(
    const pdf::Document& document,
    const content::PageContents& contents,
    const pdf::Dictionary* resources,
    fonts::FontCache& cache);

} // namespace quorvane::core::text_edit::layout
