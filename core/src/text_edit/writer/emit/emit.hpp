// Text operator emission: one laid-out run of an edited line (or a visual
// slice of it) becomes content-stream operators. The text state is written
// only when it changes, every glyph lands where the layout put it (TJ
// adjustments, or Td after glyphs of fractional width), the page's own codes
// are kept where the text was not retyped, and invisible characters,
// synthetic styles and reversed runs are wrapped in the program's own marked
// content so that the interpreter can read the block back.
#pragma once

#include "core/src/text_edit/content/interpreter.hpp"
#include "core/src/text_edit/fonts/pdf_font.hpp"
#include "core/src/text_edit/layout/compose.hpp"
#include "core/src/text_edit/layout/layout_model.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::core::text_edit::writer::emit {

// The font resource that shows one style's text.
struct FontSlot {
    std::optional<std::string> resource_name{}; // none: unresolved
    std::shared_ptr<const fonts::PdfFont> font{};
    bool document_font = false; // the very font of the source text: codes may be copied
};

// An ExtGState resource that sets the fill opacity (thousandths).
struct OpacityGState {
    std::uint32_t opacity = 0;
    std::string name{};
};

// What the segments of one block have written so far.
struct EmitState {
    std::string text_state{};
    std::string fill{};
    std::string stroke{};
    std::optional<std::string> line_width{};
    std::optional<std::uint32_t> opacity{};
};

// One glyph item of the page's text before editing.
struct SourceItem {
    std::uint32_t code = 0;
    std::int32_t length = 1;
    std::array<float, 2> position{0, 0};
    std::shared_ptr<const layout::ReplacementText> span{};
};

struct SourceRun {
    std::shared_ptr<const fonts::PdfFont> font{};
    float size = 0;
    content::Matrix matrix = content::identity_matrix; // text matrix × CTM
    std::vector<SourceItem> items{};
};

// The source runs of a page's interpreted text, in the same order.
[[nodiscard]] std::vector<SourceRun> source_runs_of(std::span<const content::ShownText> texts);

struct BlockEmitContext {
    const layout::LayoutModel* model = nullptr;
    std::span<const SourceRun> source_runs{};
    std::vector<FontSlot> slots{};    // one per style index
    std::vector<OpacityGState> opacities{};
    // Layout space (the page space segments and decorations are placed in)
    // → the user space of the stream the block is written into.
    content::Matrix block = content::identity_matrix;
    float initial_opacity = 1;
    float initial_line_width = 1;
    EmitState state{};
    // For whole lines: the block mark's properties text (paragraphs are then
    // marked) and the block's composed lines.
    std::optional<std::string> properties{};
    const layout::ComposedBlock* lines = nullptr;
};

// Appends the operators that show glyphs [start, end) of `segment`. true:
// written; false: nothing to show, nothing written; an error text: refused,
// nothing written ("style de segment inconnu", "police du segment non
// résolue", "matrice de texte dégénérée", "corps ou échelle horizontale
// nuls", "caractère « {} » absent de la police {}"). `reencode_only` never
// copies source codes (labels, closing segments); `reversed` wraps the run in
// ReversedChars. Requires start ≤ end ≤ the segment's glyph count.
[[nodiscard]] std::expected<bool, std::string> emit_text_operators(
    BlockEmitContext& context,
    std::string& out,
    const layout::ComposedRun& segment,
    bool reencode_only,
    std::size_t start,
    std::size_t end,
    bool reversed);

// Whether a line width is due for the style, and its value.
[[nodiscard]] std::pair<bool, float>
stroke_width_for_style(const BlockEmitContext& context, const layout::TextStyle& style);

// Clamped to [0, 1], × 1000, rounded half away from zero (NaN gives 0).
[[nodiscard]] std::uint32_t fill_opacity_thousandths(float opacity);

// The 10 bytes a forwarding font gives for a space it cannot show.
[[nodiscard]] bool is_synthetic_space_code(std::string_view codes);

} // namespace quorvane::core::text_edit::writer::emit
