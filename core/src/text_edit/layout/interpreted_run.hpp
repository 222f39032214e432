// A page's text as the interpreter read it for editing: runs of glyphs, each
// with the full text state it was shown in, the geometry that places it on the
// page and what the program's own marked content said about it. Block
// building, the glyph model and block layout read these and nothing else of
// the page's content.
#pragma once

#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/layout/layout_model.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::core::text_edit::layout {

// Where an /ActualText string written inline after a BDC tag lies: in piece
// `piece` of the page's /Contents, or in the content of form `form` (reached by
// `form_path`), from the string's opening delimiter to just after its end.
struct ReplacementTextLocation {
    std::size_t piece = 0;
    std::optional<pdf::ObjectId> form{};
    std::vector<std::string> form_path{};
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    friend bool operator==(const ReplacementTextLocation&, const ReplacementTextLocation&) = default;
};

// The /ActualText of the marked-content sequence a glyph lies in, shared by
// all its glyphs: the text and the number of the sequence, and where the
// string lies when it was written inline (not taken from /Properties).
struct ReplacementText {
    std::string text{};
    std::uint64_t sequence = 0;
    std::optional<ReplacementTextLocation> location{};
};

struct InterpretedGlyph {
    std::string text{}; // UTF-8, possibly empty
    std::uint64_t byte_start = 0;
    std::uint64_t byte_end = 0;
    std::uint32_t code = 0;
    std::array<float, 2> position{0, 0}; // the glyph origin on the page
    float advance = 0;                   // along the run's direction, page units
    bool is_word_space = false;          // the single-byte code 32
    std::shared_ptr<const ReplacementText> replacement{};
};

// One paragraph's settings as the program saved them with a block it wrote.
struct SavedParagraph {
    std::optional<float> first_line_indent{};
    std::uint32_t line_spacing_kind = 0;
    float line_spacing = 0;
    float space_before = 0;
    float space_after = 0;
    float left_indent = 0;
    float right_indent = 0;
    std::uint8_t list_kind = 2;
    std::uint8_t list_level = 0;
};

// The layout settings the program saved with a block it wrote, shared by all
// the block's runs.
struct SavedBlockLayout {
    std::vector<SavedParagraph> paragraphs{};
    std::vector<std::uint64_t> line_breaks{};    // visible characters before each
    std::vector<std::uint64_t> removed_spaces{}; // counted the same way
    std::optional<float> max_height{};
    std::uint8_t fit_allowed = 0;
    float fit_scale = 1;
    std::array<float, 2> origin{0, 0};
    float width = 0;
    float line_spacing = 0;
    float reference_size = 0;
    float first_line_indent = 0;
    std::uint8_t alignment = 0;
};

struct InterpretedRun {
    TextStyle style{};
    std::vector<InterpretedGlyph> glyphs{};
    // (glyph position, amount in thousandths of text space): an adjustment at
    // position p stands before glyph p.
    std::vector<std::pair<std::uint64_t, float>> adjustments{};
    std::array<float, 4> matrix{1, 0, 0, 1}; // text matrix × CTM, linear part
    std::array<float, 2> advance_vector{1, 0};
    std::array<float, 2> up_vector{0, 1};
    std::optional<pdf::ObjectId> form_xobject{};
    std::optional<std::string> lock_text{};
    std::optional<std::uint64_t> block_id{};
    std::optional<std::uint64_t> paragraph_index{};
    bool list_label = false;
    std::shared_ptr<const SavedBlockLayout> saved_layout{};
    std::uint64_t text_object = 0; // the same for the runs of one BT … ET
};

// A run's direction on the page: its unit advance direction x, the
// perpendicular scale k (signed) and its up axis y.
struct RunAxes {
    std::array<float, 2> x{1, 0};
    std::array<float, 2> y{0, 1};
    float k = 1;
};

// The axes of a run, or none when the mapped advance is shorter than 1e-6 or
// not finite, or |k| is below 1e-6 or not finite.
[[nodiscard]] std::optional<RunAxes> run_axes(const InterpretedRun& run);
// max(|font size × k|, 0.1).
[[nodiscard]] float run_effective_size(const InterpretedRun& run, const RunAxes& axes);

[[nodiscard]] inline float dot(std::array<float, 2> a, std::array<float, 2> b) {
    return a[0] * b[0] + a[1] * b[1];
}

// An order for sorting measured floats: numbers ascending, NaN last.
[[nodiscard]] inline bool float_total_less(float a, float b) {
    return std::isnan(b) ? !std::isnan(a) : (!std::isnan(a) && a < b);
}

} // namespace quorvane::core::text_edit::layout
