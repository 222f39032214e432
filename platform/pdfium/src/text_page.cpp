// The text page: the characters of a page in content order, built from the
// glyphs its text objects drew (form contents included, every rendering
// mode, hidden optional content too), with generated characters where the
// drawing implies them: a space where two glyphs on one line stand apart
// by a word gap, a CR LF pair where the next text object starts a new line.
// Each line lists its characters in content order, right-to-left runs
// reversed, as PDFium does.
//
// Text objects whose bounds have no width (a lone space drawn on its own)
// contribute no characters, and the characters keep pointing at the very
// object handles the page's object list hands out.
#include "platform/pdfium/src/bidi.hpp"
#include "platform/pdfium/src/page_objects.hpp"

#include <cmath>
#include <numbers>

struct qv_textpage {
    struct Char {
        unsigned int unicode = 0;
        bool generated = false;
        qv_pageobject* object = nullptr; // null for generated characters
        fz_rect box{};                   // loose box, page space
        fz_point origin{};
        float font_size = 0;
        fz_matrix text_matrix = fz_identity; // the text object's matrix, page space
        float angle = 0;                     // of text_matrix, radians in [0, 2 pi)
    };
    std::vector<Char> chars;
};

namespace quorvane::platform::pdfium {

namespace {

using Char = qv_textpage::Char;

// Text objects narrower than this have no width.
constexpr float zero_width = 1e-4f;
// Objects shorter than this have no height to compare.
constexpr float no_height = 1e-4f;
// Minimum cosine between two baselines of one line.
constexpr float same_direction = 0.95f;
// Word gap for fonts without a usable space width, in em.
constexpr float default_word_gap = 0.15f;
// Text matrices turned or skewed less than this count as upright.
constexpr float upright_skew = 0.1f;

bool is_white_space(int c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

enum class Separator { none, space, line };

float word_gap(const CapturedGlyph& g) {
    // Half a space, as long as the font's space looks like one.
    if (g.space_width > 0 && g.space_width < 0.5f) {
        return g.space_width * 0.5f;
    }
    return default_word_gap;
}

// The text object drawn before the current one: its first and last glyphs
// that carry characters, and how many glyphs it drew.
struct PreviousObject {
    const qv_pageobject* object = nullptr;
    const CapturedGlyph* first = nullptr;
    std::size_t glyphs = 0;
};

fz_point origin_of(const CapturedGlyph& g) {
    return fz_make_point(g.matrix.e, g.matrix.f);
}

bool upright(const fz_matrix& m) {
    return m.a > 0 && m.d > 0 && std::fabs(m.b) < upright_skew && std::fabs(m.c) < upright_skew;
}

bool within_height(fz_point p, const fz_rect& r) {
    return p.x >= 0 && p.x <= 1000 && p.y >= r.y0 && p.y <= r.y1;
}

// Whether the text object starting with glyph `c` starts a new line after
// the previous object, whose last glyph is `p`; PDFium's rule: objects that
// do not overlap vertically are on different lines, and so are objects
// whose start lies above half, or below three quarters, of the wider
// glyph's width from the previous baseline, unless that start still lies
// within the height of a previous object written left to right (raised and
// lowered letters such as exponents, indices and the TeX logo's E).
bool new_line_between_objects(
    const PreviousObject& previous, const CapturedGlyph& p, const CapturedGlyph& c) {
    const qv_pageobject& prev = *previous.object;
    const qv_pageobject& self = *c.object;
    const fz_rect& a = self.page_bounds;
    const fz_rect& b = prev.page_bounds;
    const bool both_upright = upright(prev.page_matrix) && upright(self.page_matrix);
    if (both_upright && a.y1 - a.y0 > no_height && b.y1 - b.y0 > no_height &&
        std::max(a.y0, b.y0) >= std::min(a.y1, b.y1)) {
        return true;
    }
    fz_matrix reverse;
    if (fz_try_invert_matrix(&reverse, prev.page_matrix) != 0) {
        return false;
    }
    const fz_point pos = fz_transform_point(origin_of(c), reverse);
    const float last_width = std::fabs(p.advance * prev.font_size);
    const float this_width = std::fabs(c.advance * self.font_size);
    float threshold = std::max(last_width, this_width) / 4;
    if (threshold <= 0) {
        threshold = std::max(std::fabs(prev.font_size), std::fabs(self.font_size)) / 8;
    }
    const bool off_baseline = (pos.y > threshold * 2 || pos.y < threshold * -3) &&
                              (std::fabs(pos.y) >= 1 || std::fabs(pos.y) > std::fabs(pos.x));
    if (!off_baseline) {
        return false;
    }
    if (previous.glyphs > 1 && both_upright && previous.first != nullptr) {
        const fz_point first = fz_transform_point(origin_of(*previous.first), reverse);
        const fz_point last = fz_transform_point(origin_of(p), reverse);
        if (last.x > first.x &&
            (within_height(origin_of(c), b) || within_height(origin_of(*previous.first), a))) {
            return false;
        }
    }
    return true;
}

// PDFium's share of the wider glyph's width that counts as a word gap.
float normalised_gap(float width_thousandths) {
    if (width_thousandths < 300) {
        return width_thousandths / 2;
    }
    if (width_thousandths < 400) {
        return width_thousandths / 4;
    }
    if (width_thousandths < 700) {
        return width_thousandths / 5;
    }
    if (width_thousandths < 800) {
        return width_thousandths / 6;
    }
    return width_thousandths / 7;
}

// Whether the text object starting with glyph `c`, on the line of the
// previous object, stands a word apart from it (PDFium's rule, in the
// previous object's text space).
bool word_gap_between_objects(
    const PreviousObject& previous, const CapturedGlyph& p, const CapturedGlyph& c) {
    const qv_pageobject& prev = *previous.object;
    const qv_pageobject& self = *c.object;
    fz_matrix reverse;
    if (fz_try_invert_matrix(&reverse, prev.page_matrix) != 0) {
        return false;
    }
    const fz_point pos = fz_transform_point(origin_of(c), reverse);
    const float last_pos = fz_transform_point(origin_of(p), reverse).x;
    const float last_width = std::fabs(p.advance * prev.font_size);
    const float this_width = std::fabs(c.advance * self.font_size);
    const bool previous_wider = std::fabs(p.advance) >= std::fabs(c.advance);
    const float threshold =
        normalised_gap(std::max(std::fabs(p.advance), std::fabs(c.advance)) * 1000) *
        std::fabs(previous_wider ? prev.font_size : self.font_size) / 1000;
    if (std::fabs(last_pos + last_width - pos.x) <= threshold) {
        return false;
    }
    const float threshold_pos = threshold + last_width;
    const float difference = pos.x - last_pos;
    if (std::fabs(difference) > threshold_pos) {
        return true;
    }
    if (pos.x < 0 && -threshold_pos > difference) {
        return true;
    }
    return difference > this_width + last_width;
}

// What stands between glyph `p` and the glyph `c` drawn after it; `previous`
// is set when `c` starts a text object of its own. Within one object the
// baseline never breaks.
Separator
separator(const CapturedGlyph& p, const CapturedGlyph& c, const PreviousObject* previous) {
    // Glyphs drawn flat (a zero size or scale) have no direction to compare.
    fz_matrix inverse;
    const double pa = std::hypot(p.matrix.a, p.matrix.b);
    const double ca = std::hypot(c.matrix.a, c.matrix.b);
    if (fz_try_invert_matrix(&inverse, p.matrix) != 0 || pa == 0 || ca == 0) {
        return Separator::none;
    }
    if ((p.matrix.a * c.matrix.a + p.matrix.b * c.matrix.b) / (pa * ca) < same_direction) {
        return Separator::line;
    }
    if (previous != nullptr) {
        if (new_line_between_objects(*previous, p, c)) {
            return Separator::line;
        }
        return !is_white_space(p.unicode) && !is_white_space(c.unicode) &&
                       word_gap_between_objects(*previous, p, c)
                   ? Separator::space
                   : Separator::none;
    }
    // Where c starts, in p's glyph space: x along p's baseline in em.
    const fz_point d = fz_transform_point(origin_of(c), inverse);
    if (d.x - p.advance > word_gap(p) && !is_white_space(p.unicode) && !is_white_space(c.unicode)) {
        return Separator::space;
    }
    return Separator::none;
}

fz_rect loose_box(const CapturedGlyph& g) {
    return mapped_bounds(fz_rect{0, g.descent, g.advance, g.ascent}, g.matrix);
}

Char drawn_char(const CapturedGlyph& g, int unicode) {
    Char c;
    c.unicode = static_cast<unsigned int>(unicode);
    c.object = g.object;
    c.box = loose_box(g);
    c.origin = fz_make_point(g.matrix.e, g.matrix.f);
    c.font_size = g.object->font_size;
    c.text_matrix = g.object->page_matrix;
    return c;
}

// A generated character sits where the glyph before it ends.
Char generated_char(const CapturedGlyph& before, unsigned int unicode) {
    Char c;
    c.unicode = unicode;
    c.generated = true;
    const fz_point end = fz_transform_point(fz_make_point(before.advance, 0), before.matrix);
    c.box = fz_rect{end.x, end.y, end.x, end.y};
    c.origin = end;
    c.font_size = before.object->font_size;
    c.text_matrix = before.object->page_matrix;
    return c;
}

void collect_text_objects(
    const std::vector<qv_pageobject*>& list, std::vector<const qv_pageobject*>& out) {
    for (const qv_pageobject* object : list) {
        if (object->type == FPDF_PAGEOBJ_TEXT) {
            out.push_back(object);
        } else if (object->type == FPDF_PAGEOBJ_FORM) {
            collect_text_objects(object->children, out);
        }
    }
}

void add_separator(std::vector<Char>& chars, Separator separator, const CapturedGlyph& before) {
    switch (separator) {
    case Separator::space:
        chars.push_back(generated_char(before, 0x20));
        break;
    case Separator::line:
        chars.push_back(generated_char(before, 0x0D));
        chars.push_back(generated_char(before, 0x0A));
        break;
    case Separator::none:
        break;
    }
}

// Puts the characters of every line (between generated line breaks) in the
// order PDFium lists them, right-to-left runs reversed.
void order_lines(std::vector<Char>& chars) {
    const auto is_break = [](const Char& c) {
        return c.generated && (c.unicode == 0x0D || c.unicode == 0x0A);
    };
    std::vector<unsigned int> codes;
    std::vector<Char> line;
    for (std::size_t start = 0; start < chars.size();) {
        std::size_t end = start;
        while (end < chars.size() && !is_break(chars[end])) {
            ++end;
        }
        // No character below the first right-to-left block turns a run:
        // such a line keeps its order.
        const bool may_turn = std::any_of(
            chars.begin() + static_cast<std::ptrdiff_t>(start),
            chars.begin() + static_cast<std::ptrdiff_t>(end),
            [](const Char& c) { return c.unicode >= first_right_to_left; });
        if (may_turn) {
            codes.clear();
            for (std::size_t i = start; i < end; ++i) {
                codes.push_back(chars[i].unicode);
            }
            const std::vector<std::size_t> order = text_page_line_order(codes);
            line.assign(
                chars.begin() + static_cast<std::ptrdiff_t>(start),
                chars.begin() + static_cast<std::ptrdiff_t>(end));
            for (std::size_t i = 0; i < order.size(); ++i) {
                chars[start + i] = line[order[i]];
            }
        }
        start = end;
        while (start < chars.size() && is_break(chars[start])) {
            ++start;
        }
    }
}

float angle_of(const fz_matrix& m) {
    float angle = std::atan2(m.b, m.a);
    if (angle < 0) {
        angle += 2 * std::numbers::pi_v<float>;
    }
    return angle < 2 * std::numbers::pi_v<float> ? angle : 0.0f;
}

// Each character's angle, worked out once for every run of characters that
// share their text object's matrix (most of a page).
void fill_angles(std::vector<Char>& chars) {
    const Char* previous = nullptr;
    for (Char& c : chars) {
        if (previous != nullptr && previous->text_matrix.a == c.text_matrix.a &&
            previous->text_matrix.b == c.text_matrix.b) {
            c.angle = previous->angle;
        } else {
            c.angle = angle_of(c.text_matrix);
        }
        previous = &c;
    }
}

// The first and last glyphs of an object that are drawn (not the further
// characters of a ligature); null when there is none.
const CapturedGlyph* first_drawn(const PageModel& model, const qv_pageobject& object) {
    for (std::size_t i = 0; i < object.glyph_count; ++i) {
        const CapturedGlyph& g = model.glyphs[object.first_glyph + i];
        if (!g.continues) {
            return &g;
        }
    }
    return nullptr;
}

const CapturedGlyph* last_drawn(const PageModel& model, const qv_pageobject& object) {
    for (std::size_t i = object.glyph_count; i > 0; --i) {
        const CapturedGlyph& g = model.glyphs[object.first_glyph + i - 1];
        if (!g.continues) {
            return &g;
        }
    }
    return nullptr;
}

float page_width_of(const CapturedGlyph& g) {
    return std::fabs(g.advance) * static_cast<float>(std::hypot(g.matrix.a, g.matrix.b));
}

// The text objects in the order PDFium reads them: objects whose starts lie
// on one baseline (within half the wider glyph's width) are read from left
// to right along that baseline; a start off the baseline ends the group.
std::vector<const qv_pageobject*>
reading_order(const PageModel& model, const std::vector<const qv_pageobject*>& objects) {
    std::vector<const qv_pageobject*> out;
    out.reserve(objects.size());
    std::vector<const qv_pageobject*> group;
    fz_point along{1, 0}; // the group's baseline direction, page space
    for (const qv_pageobject* object : objects) {
        const CapturedGlyph* first = first_drawn(model, *object);
        if (first == nullptr) {
            continue;
        }
        const fz_point start = origin_of(*first);
        if (!group.empty()) {
            const CapturedGlyph* last = last_drawn(model, *group.back());
            const fz_point prev = origin_of(*first_drawn(model, *group.back()));
            const float threshold = std::max(page_width_of(*last), page_width_of(*first)) / 4;
            const float across = (start.y - prev.y) * along.x - (start.x - prev.x) * along.y;
            if (std::fabs(across) > threshold * 2) {
                out.insert(out.end(), group.begin(), group.end());
                group.clear();
            }
        }
        if (group.empty()) {
            const double length = std::hypot(first->matrix.a, first->matrix.b);
            along = length > 0 ? fz_make_point(
                                     static_cast<float>(first->matrix.a / length),
                                     static_cast<float>(first->matrix.b / length))
                               : fz_make_point(1, 0);
            group.push_back(object);
            continue;
        }
        const float position = start.x * along.x + start.y * along.y;
        auto at = group.end();
        while (at != group.begin()) {
            const fz_point other = origin_of(*first_drawn(model, **(at - 1)));
            if (position >= other.x * along.x + other.y * along.y) {
                break;
            }
            --at;
        }
        group.insert(at, object);
    }
    out.insert(out.end(), group.begin(), group.end());
    return out;
}

std::vector<Char> build_chars(const PageModel& model) {
    std::vector<const qv_pageobject*> collected;
    collect_text_objects(model.top, collected);
    std::vector<const qv_pageobject*> wide;
    for (const qv_pageobject* object : collected) {
        if (object->page_bounds.x1 - object->page_bounds.x0 >= zero_width) {
            wide.push_back(object);
        }
    }
    const std::vector<const qv_pageobject*> objects = reading_order(model, wide);
    std::vector<Char> chars;
    // The drawn characters and a share for generated spaces and line breaks.
    chars.reserve(model.glyphs.size() + model.glyphs.size() / 4 + 16);
    const CapturedGlyph* previous = nullptr;
    PreviousObject previous_object;
    for (const qv_pageobject* object : objects) {
        PreviousObject current{object, nullptr, 0};
        for (std::size_t i = 0; i < object->glyph_count; ++i) {
            const CapturedGlyph& g = model.glyphs[object->first_glyph + i];
            if (g.continues) {
                // A further character of the glyph before (a ligature):
                // same place, same box.
                if (previous != nullptr && !chars.empty() && g.unicode >= 0) {
                    Char c = chars.back();
                    c.unicode = static_cast<unsigned int>(g.unicode);
                    chars.push_back(c);
                }
                continue;
            }
            ++current.glyphs;
            if (g.unicode < 0) {
                continue;
            }
            if (previous != nullptr) {
                const bool starts_object = previous->object != object;
                add_separator(
                    chars,
                    separator(*previous, g, starts_object ? &previous_object : nullptr),
                    *previous);
            }
            if (current.first == nullptr) {
                current.first = &g;
            }
            chars.push_back(drawn_char(g, g.unicode));
            previous = &g;
        }
        if (current.first != nullptr) {
            previous_object = current;
        }
    }
    order_lines(chars);
    fill_angles(chars);
    return chars;
}

const Char* char_at(FPDF_TEXTPAGE text_page, int index) {
    if (text_page == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= text_page->chars.size()) {
        return nullptr;
    }
    return &text_page->chars[static_cast<std::size_t>(index)];
}

} // namespace

} // namespace quorvane::platform::pdfium

using namespace quorvane::platform::pdfium;

extern "C" {

QV_PDFIUM_EXPORT FPDF_TEXTPAGE FPDFText_LoadPage(FPDF_PAGE page) {
    return entry(FPDF_TEXTPAGE{}, [&](fz_context* ctx) -> FPDF_TEXTPAGE {
        if (page == nullptr) {
            return nullptr;
        }
        auto text_page = std::make_unique<qv_textpage>();
        text_page->chars = build_chars(*page_model(ctx, *page));
        return text_page.release();
    });
}

QV_PDFIUM_EXPORT void FPDFText_ClosePage(FPDF_TEXTPAGE text_page) {
    entry_void([&](fz_context*) { const std::unique_ptr<qv_textpage> owned(text_page); });
}

QV_PDFIUM_EXPORT int FPDFText_CountChars(FPDF_TEXTPAGE text_page) {
    return read_entry(-1, [&]() {
        return text_page != nullptr ? static_cast<int>(text_page->chars.size()) : -1;
    });
}

QV_PDFIUM_EXPORT unsigned int FPDFText_GetUnicode(FPDF_TEXTPAGE text_page, int index) {
    return read_entry(0u, [&]() {
        const Char* c = char_at(text_page, index);
        return c != nullptr ? c->unicode : 0u;
    });
}

QV_PDFIUM_EXPORT int FPDFText_IsGenerated(FPDF_TEXTPAGE text_page, int index) {
    return read_entry(-1, [&]() {
        const Char* c = char_at(text_page, index);
        return c == nullptr ? -1 : c->generated ? 1 : 0;
    });
}

QV_PDFIUM_EXPORT FPDF_PAGEOBJECT FPDFText_GetTextObject(FPDF_TEXTPAGE text_page, int index) {
    return read_entry(FPDF_PAGEOBJECT{}, [&]() -> FPDF_PAGEOBJECT {
        const Char* c = char_at(text_page, index);
        return c != nullptr ? c->object : nullptr;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL
FPDFText_GetLooseCharBox(FPDF_TEXTPAGE text_page, int index, FS_RECTF* rect) {
    return read_entry(FPDF_BOOL{0}, [&]() -> FPDF_BOOL {
        const Char* c = char_at(text_page, index);
        if (c == nullptr || rect == nullptr) {
            return 0;
        }
        *rect = FS_RECTF{c->box.x0, c->box.y1, c->box.x1, c->box.y0};
        return 1;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL
FPDFText_GetCharOrigin(FPDF_TEXTPAGE text_page, int index, double* x, double* y) {
    return read_entry(FPDF_BOOL{0}, [&]() -> FPDF_BOOL {
        const Char* c = char_at(text_page, index);
        if (c == nullptr || c->generated || x == nullptr || y == nullptr) {
            return 0;
        }
        *x = c->origin.x;
        *y = c->origin.y;
        return 1;
    });
}

QV_PDFIUM_EXPORT float FPDFText_GetCharAngle(FPDF_TEXTPAGE text_page, int index) {
    return read_entry(-1.0f, [&]() {
        const Char* c = char_at(text_page, index);
        return c != nullptr ? c->angle : -1.0f;
    });
}

QV_PDFIUM_EXPORT double FPDFText_GetFontSize(FPDF_TEXTPAGE text_page, int index) {
    return read_entry(0.0, [&]() {
        const Char* c = char_at(text_page, index);
        return c != nullptr ? static_cast<double>(c->font_size) : 0.0;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL
FPDFText_GetMatrix(FPDF_TEXTPAGE text_page, int index, FS_MATRIX* matrix) {
    return read_entry(FPDF_BOOL{0}, [&]() -> FPDF_BOOL {
        const Char* c = char_at(text_page, index);
        if (c == nullptr || matrix == nullptr) {
            return 0;
        }
        const fz_matrix& m = c->text_matrix;
        *matrix = FS_MATRIX{m.a, m.b, m.c, m.d, m.e, m.f};
        return 1;
    });
}

QV_PDFIUM_EXPORT int
FPDFText_GetText(FPDF_TEXTPAGE text_page, int start_index, int count, unsigned short* result) {
    return read_entry(0, [&]() {
        if (text_page == nullptr || result == nullptr || start_index < 0 || count < 0 ||
            static_cast<std::size_t>(start_index) > text_page->chars.size()) {
            return 0;
        }
        const std::size_t room = static_cast<std::size_t>(count);
        const std::size_t end =
            std::min(text_page->chars.size(), static_cast<std::size_t>(start_index) + room);
        std::size_t written = 0;
        for (std::size_t i = static_cast<std::size_t>(start_index); i < end && written < room; ++i) {
            const unsigned int value = text_page->chars[i].unicode;
            if (value < 0x10000) {
                result[written++] = static_cast<unsigned short>(value);
                continue;
            }
            if (value > 0x10FFFF) {
                result[written++] = 0xFFFD;
                continue;
            }
            if (room - written < 2) {
                break;
            }
            const unsigned int v = value - 0x10000;
            result[written++] = static_cast<unsigned short>(0xD800 + (v >> 10));
            result[written++] = static_cast<unsigned short>(0xDC00 + (v & 0x3FF));
        }
        result[written++] = 0;
        return static_cast<int>(written);
    });
}

} // extern "C"
