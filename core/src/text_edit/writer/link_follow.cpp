#include "core/src/text_edit/writer/link_follow.hpp"

#include "core/src/text_edit/api/editor.hpp"
#include "core/src/text_edit/content/content.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>
#include <set>

namespace quorvane::core::text_edit::writer {

namespace {

using Point = std::array<float, 2>;

Point to_frame(const BlockFrameAxes& f, Point p) {
    const float dx = p[0] - f.origin[0];
    const float dy = p[1] - f.origin[1];
    return {dx * f.u[0] + dy * f.u[1], dx * f.v[0] + dy * f.v[1]};
}

Point to_page(const BlockFrameAxes& f, float x, float y) {
    return {f.origin[0] + x * f.u[0] + y * f.v[0], f.origin[1] + x * f.u[1] + y * f.v[1]};
}

// One character of the block's text before the edit, in the block frame.
struct OldCharBox {
    std::uint64_t run = 0;
    std::uint64_t glyph = 0;
    float centre_x = 0;
    float reference_y = 0;
    float min_x = 0;
    float max_x = 0;
    float baseline = 0;
};

// The height of the run's characters across its advance direction.
float character_height(const content::ShownText& run) {
    const content::Matrix m = content::multiply_matrices(run.text_matrix_before, run.ctm);
    const float n = std::hypot(m[0], m[1]);
    if (!std::isfinite(n) || n < 1e-6F) {
        return 0;
    }
    const float across = std::fabs((m[0] * m[3] - m[1] * m[2]) / n);
    if (!std::isfinite(across) || across < 1e-6F) {
        return 0;
    }
    return std::max(std::fabs(across * run.font_size), 0.1F);
}

std::vector<OldCharBox> old_char_boxes(
    const layout::TextBlock& block,
    std::span<const content::ShownText> runs,
    const BlockFrameAxes& frame) {
    std::vector<OldCharBox> out;
    for (const layout::BlockLine& line : block.lines) {
        for (const layout::BlockSegment& piece : line.segments) {
            if (piece.run >= runs.size()) {
                continue;
            }
            const content::ShownText& run = runs[piece.run];
            const float h = character_height(run);
            for (std::uint64_t c = piece.first_glyph; c < piece.end_glyph && c < run.glyphs.size();
                 ++c) {
                const content::ShownGlyph& glyph = run.glyphs[c];
                if (glyph.text.empty() || fonts::is_white_space_text(glyph.text)) {
                    continue;
                }
                const Point at = to_frame(frame, glyph.position);
                const float end = at[0] + glyph.advance;
                out.push_back(OldCharBox{
                    piece.run,
                    c,
                    (at[0] + end) / 2,
                    at[1] + 0.3F * h,
                    std::min(at[0], end),
                    std::max(at[0], end),
                    at[1]});
            }
        }
    }
    return out;
}

std::optional<float> number_of(const pdf::Document& document, const pdf::Object& item) {
    const auto resolved = document.dereference(item);
    if (!resolved) {
        return std::nullopt;
    }
    const auto number = resolved->object->as_number();
    return number ? std::optional<float>(*number) : std::nullopt;
}

// The new shape of one link: its quadrilaterals in page space.
struct LinkShape {
    std::vector<std::array<Point, 4>> quads{};
};

std::optional<LinkShape> reshaped_link(
    const LinkAnnotationPlacement& link,
    std::span<const OldCharBox> boxes,
    const api::LineLayout& layout,
    const layout::LayoutModel& content,
    const BlockFrameAxes& frame,
    bool& removed) {
    removed = false;
    std::vector<const OldCharBox*> inside;
    for (const OldCharBox& box : boxes) {
        if (box.centre_x >= link.box[0] && box.centre_x <= link.box[2] &&
            box.reference_y >= link.box[1] && box.reference_y <= link.box[3]) {
            inside.push_back(&box);
        }
    }
    if (inside.empty()) {
        return std::nullopt;
    }
    const OldCharBox* leftmost = inside.front();
    const OldCharBox* rightmost = inside.front();
    for (const OldCharBox* box : inside) {
        if (std::is_lt(std::strong_order(box->min_x, leftmost->min_x))) {
            leftmost = box;
        }
        if (!std::is_lt(std::strong_order(box->max_x, rightmost->max_x))) {
            rightmost = box;
        }
    }
    const float left = leftmost->min_x - link.box[0];
    const float right = link.box[2] - rightmost->max_x;
    const float top = link.box[3] - leftmost->baseline;
    const float bottom = leftmost->baseline - link.box[1];

    std::set<std::pair<std::uint64_t, std::uint64_t>> chars;
    for (const OldCharBox* box : inside) {
        chars.emplace(box->run, box->glyph);
    }
    std::optional<std::size_t> first;
    std::size_t last = 0;
    for (std::size_t g = 0; g < content.glyphs.size(); ++g) {
        const layout::LayoutGlyph& glyph = content.glyphs[g];
        if (glyph.source_line && chars.contains({glyph.source_run, glyph.source_glyph})) {
            first = first.value_or(g);
            last = g;
        }
    }
    if (!first) {
        removed = true;
        return std::nullopt;
    }
    struct Extent {
        float min_x;
        float max_x;
        float baseline;
    };
    std::vector<Extent> extents;
    for (const layout::ComposedLine& line : layout.composed.lines) {
        std::optional<Extent> extent;
        for (const layout::ComposedRun& run : line.runs) {
            float x = run.x;
            for (std::uint64_t g = run.first_glyph; g < run.end_glyph; ++g) {
                const std::size_t k = g - run.first_glyph;
                const float advance = k < run.advances.size() ? run.advances[k] : 0;
                if (g >= *first && g <= last && g < content.glyphs.size() &&
                    !fonts::is_white_space_char(content.glyphs[g].code_point)) {
                    if (!extent) {
                        extent = Extent{x, x + advance, line.baseline};
                    } else {
                        extent->min_x = std::min(extent->min_x, x);
                        extent->max_x = std::max(extent->max_x, x + advance);
                    }
                }
                x += advance;
            }
        }
        if (extent) {
            extents.push_back(*extent);
        }
    }
    LinkShape shape;
    for (std::size_t e = 0; e < extents.size(); ++e) {
        const float l = extents[e].min_x - (e == 0 ? left : 0);
        const float r = extents[e].max_x + (e + 1 == extents.size() ? right : 0);
        const float t = extents[e].baseline + top;
        const float b = extents[e].baseline - bottom;
        shape.quads.push_back(
            {to_page(frame, l, t),
             to_page(frame, r, t),
             to_page(frame, l, b),
             to_page(frame, r, b)});
    }
    return shape;
}

pdf::Array reals(std::span<const float> values) {
    pdf::Array out;
    for (const float v : values) {
        out.items.emplace_back(v);
    }
    return out;
}

std::expected<void, error::CoreError> apply_shape(
    pdf::Document& document,
    ObjectEditJournal& journal,
    const LinkAnnotationPlacement& link,
    const LinkShape& shape) {
    if (shape.quads.empty()) {
        return {};
    }
    float min_x = std::numeric_limits<float>::infinity();
    float min_y = min_x;
    float max_x = -min_x;
    float max_y = -min_x;
    for (const auto& quad : shape.quads) {
        for (const Point& p : quad) {
            min_x = std::min(min_x, p[0]);
            min_y = std::min(min_y, p[1]);
            max_x = std::max(max_x, p[0]);
            max_y = std::max(max_y, p[1]);
        }
    }
    const std::array<float, 4> now{min_x, min_y, max_x, max_y};
    const std::array<float, 4> old = read_annotation_rect(document, link.id).value_or(now);
    bool moved = shape.quads.size() > 1;
    for (std::size_t i = 0; i < 4; ++i) {
        moved = moved || std::fabs(now[i] - old[i]) > 0.01F;
    }
    if (!moved) {
        return {};
    }
    record_original_object(journal, document, link.id);
    auto dict = document.get_dictionary_mut(link.id);
    if (!dict) {
        return std::unexpected(error::core_error_damaged_structure("annotation de lien illisible"));
    }
    (*dict)->set("Rect", reals(now));
    if (shape.quads.size() > 1 || link.has_quad_points) {
        std::vector<float> points;
        for (const auto& quad : shape.quads) {
            for (const Point& p : quad) {
                points.push_back(p[0]);
                points.push_back(p[1]);
            }
        }
        (*dict)->set("QuadPoints", reals(points));
    }
    return {};
}

std::expected<void, error::CoreError> remove_links(
    pdf::Document& document,
    ObjectEditJournal& journal,
    pdf::ObjectId page,
    std::span<const pdf::Object> entries,
    const std::set<std::uint64_t>& positions) {
    pdf::Array kept;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!positions.contains(i)) {
            kept.items.push_back(entries[i]);
        }
    }
    const auto dict = document.get_dictionary(page);
    const pdf::Object* annots = dict ? (*dict)->get("Annots") : nullptr;
    if (annots != nullptr) {
        if (const auto id = annots->as_reference()) {
            record_original_object(journal, document, *id);
            if (pdf::Object* target = document.find_mut(*id);
                target != nullptr && target->as_array_mut()) {
                *target = std::move(kept);
            }
            return {};
        }
    }
    record_original_object(journal, document, page);
    auto writable = document.get_dictionary_mut(page);
    if (!writable) {
        return std::unexpected(error::core_error_damaged_structure("page illisible"));
    }
    (*writable)->set("Annots", std::move(kept));
    return {};
}

} // namespace

std::optional<std::vector<pdf::Object>>
page_annotation_entries(const pdf::Document& document, pdf::ObjectId page) {
    const auto dict = document.get_dictionary(page);
    if (!dict) {
        return std::nullopt;
    }
    const pdf::Object* annots = (*dict)->get("Annots");
    if (annots == nullptr) {
        return std::nullopt;
    }
    const auto resolved = document.dereference(*annots);
    if (!resolved) {
        return std::nullopt;
    }
    const auto array = resolved->object->as_array();
    if (!array) {
        return std::nullopt;
    }
    return (*array)->items;
}

std::optional<std::array<float, 4>>
read_annotation_rect(const pdf::Document& document, pdf::ObjectId annotation) {
    const auto dict = document.get_dictionary(annotation);
    const pdf::Object* rect = dict ? (*dict)->get("Rect") : nullptr;
    if (rect == nullptr) {
        return std::nullopt;
    }
    const auto resolved = document.dereference(*rect);
    const auto array =
        resolved ? resolved->object->as_array() : std::unexpected(pdf::ObjectError{});
    if (!array) {
        return std::nullopt;
    }
    std::vector<float> numbers;
    for (const pdf::Object& item : (*array)->items) {
        if (const auto n = number_of(document, item)) {
            numbers.push_back(*n);
        }
    }
    if (numbers.size() != 4) {
        return std::nullopt;
    }
    return std::array<float, 4>{
        std::min(numbers[0], numbers[2]),
        std::min(numbers[1], numbers[3]),
        std::max(numbers[0], numbers[2]),
        std::max(numbers[1], numbers[3])};
}

std::vector<LinkAnnotationPlacement> link_annotation_placements(
    const pdf::Document& document,
    std::span<const pdf::Object> entries,
    const BlockFrameAxes& frame) {
    std::vector<LinkAnnotationPlacement> out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto id = entries[i].as_reference();
        if (!id) {
            continue;
        }
        const auto dict = document.get_dictionary(*id);
        if (!dict) {
            continue;
        }
        const pdf::Object* subtype = (*dict)->get("Subtype");
        if (subtype == nullptr || subtype->as_name().value_or("") != "Link") {
            continue;
        }
        const auto rect = read_annotation_rect(document, *id);
        if (!rect) {
            continue;
        }
        const auto& r = *rect;
        float min_x = std::numeric_limits<float>::infinity();
        float min_y = min_x;
        float max_x = -min_x;
        float max_y = -min_x;
        for (const Point corner :
             {Point{r[0], r[1]}, Point{r[2], r[1]}, Point{r[0], r[3]}, Point{r[2], r[3]}}) {
            const Point p = to_frame(frame, corner);
            min_x = std::min(min_x, p[0]);
            min_y = std::min(min_y, p[1]);
            max_x = std::max(max_x, p[0]);
            max_y = std::max(max_y, p[1]);
        }
        out.push_back(LinkAnnotationPlacement{
            *id, i, {min_x, min_y, max_x, max_y}, (*dict)->get("QuadPoints") != nullptr});
    }
    return out;
}

std::expected<void, error::CoreError> links_follow_text(
    pdf::Document& document,
    ObjectEditJournal& journal,
    const api::TextEditor& editor,
    std::span<const content::ShownText> runs) {
    const api::PageTextBlocks& blocks = *editor.blocks;
    const pdf::ObjectId page = blocks.page_object;
    const auto entries = page_annotation_entries(document, page);
    if (!entries || editor.block_ref.block >= blocks.blocks.size()) {
        return {};
    }
    const api::LineLayout& layout = api::compute_line_layout(editor);
    const BlockFrameAxes frame{
        layout.composed.origin, layout.composed.x_axis, layout.composed.y_axis};
    const std::vector<LinkAnnotationPlacement> links =
        link_annotation_placements(document, *entries, frame);
    if (links.empty()) {
        return {};
    }
    const std::vector<OldCharBox> boxes =
        old_char_boxes(blocks.blocks[editor.block_ref.block], runs, frame);
    const layout::LayoutModel& content =
        layout.scaled_model ? *layout.scaled_model : editor.content;
    std::set<std::uint64_t> removals;
    for (const LinkAnnotationPlacement& link : links) {
        bool removed = false;
        const auto shape = reshaped_link(link, boxes, layout, content, frame, removed);
        if (removed) {
            removals.insert(link.position);
        } else if (shape) {
            if (auto applied = apply_shape(document, journal, link, *shape); !applied) {
                return applied;
            }
        }
    }
    if (removals.empty()) {
        return {};
    }
    return remove_links(document, journal, page, *entries, removals);
}

} // namespace quorvane::core::text_edit::writer
