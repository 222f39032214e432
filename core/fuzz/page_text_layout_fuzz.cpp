// Fuzzes page text layout: the input is a PDF file; the text layout of each
// of its first pages is built (content interpretation, blocks, block layouts,
// source line breaks kept), then every block composed again. It must never
// crash, and every composed line must lie inside its block's glyphs.
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/page_listing.hpp"
#include "core/src/text_edit/api/cache.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace quorvane::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto loaded =
        object_io::load_object_document(std::span<const std::uint8_t>(data, size), std::nullopt);
    if (!loaded) {
        return 0;
    }
    const pdf::Document& document = loaded->document;
    const auto pages = object_io::collect_page_tree_object_ids(document);
    if (!pages) {
        return 0;
    }
    text_edit::fonts::FontCache fonts;
    for (std::size_t i = 0; i < pages->size() && i < 4; ++i) {
        const auto layout = text_edit::api::build_page_text_layout(
            document, fonts, i, (*pages)[i], 1.0F, 0, {{0, 0, 612, 792}, 1, 0}, {});
        if (!layout) {
            continue;
        }
        if (layout->layouts.size() != layout->blocks.size()) {
            std::abort();
        }
        for (const auto& block : layout->layouts) {
            if (!block) {
                continue;
            }
            const auto composed =
                text_edit::layout::compose_paragraph_lines(block->model, block->frame);
            for (const auto& line : composed.lines) {
                if (line.first_glyph > line.end_glyph ||
                    line.end_glyph > block->model.glyphs.size()) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
