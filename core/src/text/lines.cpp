#include "core/src/text/lines.hpp"

#include "core/src/support/nan_order.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

namespace quorvane::core::text {

namespace {

using engine::PdfiumFunctions;

using support::nan_max;
using support::nan_min;

bool valid_box(const TextBox& box) {
    return box.left < box.right && box.top < box.bottom;
}

bool is_line_break(char32_t c) {
    return c == U'\r' || c == U'\n';
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool horizontal_reading(std::uint8_t rotation) {
    return rotation % 2 == 0;
}

struct Interval {
    float low = 0;
    float high = 0;
};

Interval cross_interval(const TextBox& box, std::uint8_t rotation) {
    return horizontal_reading(rotation) ? Interval{box.top, box.bottom}
                                        : Interval{box.left, box.right};
}

float cross_extent(const TextBox& box, std::uint8_t rotation) {
    return horizontal_reading(rotation) ? box.bottom - box.top : box.right - box.left;
}

// The cross intervals overlap by at least 40% of the smaller cross extent.
bool cross_overlap(const TextBox& a, const TextBox& b, std::uint8_t rotation) {
    const Interval x = cross_interval(a, rotation);
    const Interval y = cross_interval(b, rotation);
    const float overlap = nan_min(x.high, y.high) - nan_max(x.low, y.low);
    return overlap >= 0.4f * nan_min(cross_extent(a, rotation), cross_extent(b, rotation));
}

// The cross intervals overlap by less than 40% of the smaller cross extent.
bool cross_overlap_short(const TextBox& a, const TextBox& b, std::uint8_t rotation) {
    const Interval x = cross_interval(a, rotation);
    const Interval y = cross_interval(b, rotation);
    const float overlap = nan_min(x.high, y.high) - nan_max(x.low, y.low);
    return overlap < 0.4f * nan_min(cross_extent(a, rotation), cross_extent(b, rotation));
}

float projection(float x, float y, std::uint8_t rotation) {
    switch (rotation & 3U) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return -x;
    default:
        return -y;
    }
}

float cross_coordinate(float x, float y, std::uint8_t rotation) {
    return horizontal_reading(rotation) ? y : x;
}

float baseline(const RawPageChar& c) {
    return cross_coordinate(c.origin->x, c.origin->y, c.rotation);
}

// The total order of floats: -NaN, -inf, negatives, -0, +0, positives, +inf, NaN.
bool total_less(float a, float b) {
    const auto key = [](float v) {
        std::int32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return bits ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 31) >> 1);
    };
    return key(a) < key(b);
}

bool space_position_between(
    const RawPageChar& p,
    const RawPageChar& c,
    float length,
    const std::vector<ViewPoint>& positions) {
    const float pad = 0.1f * length;
    const float low = nan_min(p.origin->x, c.origin->x) - pad;
    const float high = nan_max(p.origin->x, c.origin->x) + pad;
    const std::uint8_t r = c.rotation;
    const float p_projection = projection(p.origin->x, p.origin->y, r);
    const float c_projection = projection(c.origin->x, c.origin->y, r);
    auto first = std::partition_point(
        positions.begin(), positions.end(), [&](const ViewPoint& q) { return q.x < low; });
    for (; first != positions.end() && first->x <= high; ++first) {
        const float a = projection(first->x, first->y, r);
        if (a > p_projection && c_projection - a >= 0.05f * length &&
            std::abs(cross_coordinate(first->x, first->y, r) - baseline(p)) < pad) {
            return true;
        }
    }
    return false;
}

bool needs_word_space(
    const RawPageChar& p, const RawPageChar& c, const std::vector<ViewPoint>& positions) {
    if (p.generated || c.generated || is_white_space(p.code_point) ||
        is_white_space(c.code_point) || !valid_box(p.box) || !valid_box(c.box) ||
        p.rotation != c.rotation || !p.origin || !c.origin) {
        return false;
    }
    const float length = std::min(std::abs(p.origin->size), std::abs(c.origin->size));
    if (!(length > 0) || !(std::abs(baseline(p) - baseline(c)) < 0.1f * length)) {
        return false;
    }
    return cross_overlap(p.box, c.box, c.rotation) &&
           space_position_between(p, c, length, positions);
}

// The generated run between `p` and `c` is a separator PDFium put before a
// superscript or subscript touching `p`.
bool superscript_separator(const RawPageChar* p, const RawPageChar& c) {
    if (!valid_box(c.box) || p == nullptr || p->rotation != c.rotation ||
        !cross_overlap(p->box, c.box, c.rotation)) {
        return false;
    }
    float h = 0;
    float r = 0;
    switch (c.rotation & 3U) {
    case 0:
        h = p->box.right, r = c.box.left;
        break;
    case 1:
        h = p->box.bottom, r = c.box.top;
        break;
    case 2:
        h = -p->box.left, r = -c.box.right;
        break;
    default:
        h = -p->box.top, r = -c.box.bottom;
    }
    const float extent = std::min(
        std::abs(cross_extent(p->box, c.rotation)), std::abs(cross_extent(c.box, c.rotation)));
    if (!(std::abs(r - h) <= 0.08f * extent) || !p->origin || !c.origin) {
        return false;
    }
    const float length = std::min(std::abs(p->origin->size), std::abs(c.origin->size));
    return length > 0 && std::abs(baseline(*p) - baseline(c)) >= 0.1f * length;
}

// Works in place: what is kept moves towards the front, never past where it
// is read from.
std::vector<RawPageChar> drop_superscript_separators(std::vector<RawPageChar> chars) {
    std::size_t kept = 0;
    std::size_t pending_start = 0; // the run of generated characters waiting
    std::size_t pending_count = 0;
    std::optional<std::size_t> reference; // index into the kept prefix
    const auto keep = [&](std::size_t from) {
        if (from != kept) {
            chars[kept] = std::move(chars[from]);
        }
        ++kept;
    };
    const auto keep_pending = [&] {
        for (std::size_t i = 0; i < pending_count; ++i) {
            keep(pending_start + i);
        }
        pending_count = 0;
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].generated) {
            if (pending_count == 0) {
                pending_start = i;
            }
            ++pending_count;
            continue;
        }
        if (pending_count > 0) {
            if (superscript_separator(reference ? &chars[*reference] : nullptr, chars[i])) {
                pending_count = 0;
            } else {
                keep_pending();
            }
        }
        keep(i);
        if (valid_box(chars[kept - 1].box)) {
            reference = kept - 1;
        }
    }
    keep_pending();
    chars.resize(kept);
    return chars;
}

TextBox box_union(const TextBox& a, const TextBox& b) {
    return TextBox{
        std::min(a.left, b.left),
        std::min(a.top, b.top),
        std::max(a.right, b.right),
        std::max(a.bottom, b.bottom)};
}

} // namespace

std::vector<ViewPoint> collect_page_text_objects(
    const engine::PdfiumBindings& bindings, FPDF_PAGE page, const PageGeometry& geometry) {
    std::vector<ViewPoint> positions;
    const int count = std::max(0, bindings.call<&PdfiumFunctions::FPDFPage_CountObjects>(page));
    for (int i = 0; i < count; ++i) {
        FPDF_PAGEOBJECT object = bindings.call<&PdfiumFunctions::FPDFPage_GetObject>(page, i);
        if (object == nullptr ||
            bindings.call<&PdfiumFunctions::FPDFPageObj_GetType>(object) != FPDF_PAGEOBJ_TEXT) {
            continue;
        }
        FS_QUADPOINTSF quad{};
        if (bindings.call<&PdfiumFunctions::FPDFPageObj_GetRotatedBounds>(object, &quad) == 0) {
            continue;
        }
        const float xs[4] = {quad.x1, quad.x2, quad.x3, quad.x4};
        const auto [min_x, max_x] = std::minmax_element(std::begin(xs), std::end(xs));
        const float span = *max_x - *min_x;
        if (!(span >= 0.01f)) {
            FS_MATRIX matrix{};
            if (bindings.call<&PdfiumFunctions::FPDFPageObj_GetMatrix>(object, &matrix) == 0) {
                matrix = FS_MATRIX{};
            }
            positions.push_back(to_view(geometry, matrix.e, matrix.f));
        }
    }
    std::ranges::stable_sort(
        positions, [](const ViewPoint& a, const ViewPoint& b) { return total_less(a.x, b.x); });
    return positions;
}

std::vector<RawPageChar>
insert_word_spaces(std::vector<RawPageChar> chars, const std::vector<ViewPoint>& positions) {
    if (positions.empty() || chars.size() < 2) {
        return chars;
    }
    std::vector<RawPageChar> out;
    out.reserve(chars.size() + 4);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i > 0 && needs_word_space(chars[i - 1], chars[i], positions)) {
            out.push_back(RawPageChar{
                .origin = std::nullopt,
                .code_point = U' ',
                .box = {},
                .generated = true,
                .hidden = false,
                .rotation = chars[i].rotation,
                .reading_number = std::nullopt,
            });
        }
        out.push_back(chars[i]);
    }
    return out;
}

PageText group_chars_into_lines(
    std::uint64_t page_index,
    const PageGeometry& geometry,
    std::vector<RawPageChar> chars,
    float width,
    float height,
    std::vector<std::optional<std::uint64_t>>* reading_numbers) {
    const std::vector<RawPageChar> emitted = drop_superscript_separators(std::move(chars));
    PageText text;
    text.page_index = page_index;
    text.width = width;
    text.height = height;
    text.geometry = geometry;
    text.chars.reserve(emitted.size());
    if (reading_numbers != nullptr) {
        reading_numbers->clear();
        reading_numbers->reserve(emitted.size());
    }

    std::size_t line_start = 0;
    std::optional<TextBox> line_box;
    std::optional<std::uint8_t> line_rotation;
    std::optional<std::size_t> reference;
    const auto close_line = [&](std::size_t end) {
        text.lines.push_back(PageTextLine{
            .start = line_start,
            .end = end,
            .box = line_box.value_or(TextBox{}),
            .rotation = line_rotation.value_or(0),
            .vertical = line_rotation.value_or(0) % 2 == 1,
        });
        line_start = end;
        line_box.reset();
        line_rotation.reset();
        reference.reset();
    };
    for (std::size_t i = 0; i < emitted.size(); ++i) {
        const RawPageChar& c = emitted[i];
        const bool breaking = is_line_break(c.code_point);
        if (i > line_start && !breaking) {
            bool starts = is_line_break(emitted[i - 1].code_point);
            if (!starts && reference && valid_box(c.box)) {
                const std::uint8_t axis = line_rotation.value_or(c.rotation);
                starts = cross_overlap_short(emitted[*reference].box, c.box, axis);
            }
            if (starts) {
                close_line(i);
            }
        }
        if (!breaking && valid_box(c.box)) {
            line_box = line_box ? box_union(*line_box, c.box) : c.box;
            if (!line_rotation) {
                line_rotation = c.rotation;
            }
            reference = i;
        }
        text.chars.push_back(PageTextChar{
            .box = c.box,
            .line = text.lines.size(),
            .code_point = c.code_point,
            .generated = c.generated,
            .hidden = c.hidden,
        });
        if (reading_numbers != nullptr) {
            reading_numbers->push_back(c.reading_number);
        }
    }
    if (emitted.size() > line_start) {
        close_line(emitted.size());
    }
    hide_generated_after_hidden(text);
    return text;
}

void hide_generated_after_hidden(PageText& text) {
    bool carried = false;
    for (PageTextChar& c : text.chars) {
        if (c.generated) {
            c.hidden = carried;
        } else {
            carried = c.hidden;
        }
    }
}

} // namespace quorvane::core::text
