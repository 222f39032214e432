// The text page: the characters of a page in content order, built from the
// glyphs its text objects drew (form contents included, every rendering
// mode, hidden optional content too), with generated characters where the
// drawing implies them: a space where two glyphs on one line stand apart
// by a word gap, a CR LF pair where the next glyph starts a new line.
//
// Text objects whose bounds have no width (a lone space drawn on its own)
// contribute no characters, and the characters keep pointing at the very
// object handles the page's object list hands out.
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
    };
    std::vector<Char> chars;
};

namespace quorvane::platform::pdfium {

namespace {

using Char = qv_textpage::Char;

// Text objects narrower than this have no width.
constexpr float zero_width = 1e-4f;
// Baselines further apart than this part of an em are different lines;
// superscripts and subscripts therefore start lines of their own.
constexpr float line_offset = 0.2f;
// A glyph starting this far (em) before the previous one's origin goes back
// to the start of a new line.
constexpr float backwards = 0.5f;
// Minimum cosine between two baselines of one line.
constexpr float same_direction = 0.95f;
// Word gap for fonts without a usable space width, in em.
constexpr float default_word_gap = 0.15f;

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

// What stands between glyph `p` and the glyph `c` drawn after it.
Separator separator(const CapturedGlyph& p, const CapturedGlyph& c) {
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
    // Where c starts, in p's glyph space: x along p's baseline in em, y
    // across it.
    const fz_point d = fz_transform_point(fz_make_point(c.matrix.e, c.matrix.f), inverse);
    if (std::fabs(d.y) > line_offset || d.x < -backwards) {
        return Separator::line;
    }
    if (d.x - p.advance > word_gap(p) && !is_white_space(p.unicode) && !is_white_space(c.unicode)) {
        return Separator::space;
    }
    return Separator::none;
}

fz_rect loose_box(const CapturedGlyph& g) {
    const fz_rect em{0, g.descent, g.advance, g.ascent};
    const auto corners = transform_corners(em, g.matrix);
    return bounds_of(corners.data(), corners.size());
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

std::vector<Char> build_chars(const PageModel& model) {
    std::vector<const qv_pageobject*> objects;
    collect_text_objects(model.top, objects);
    std::vector<Char> chars;
    const CapturedGlyph* previous = nullptr;
    for (const qv_pageobject* object : objects) {
        if (object->page_bounds.x1 - object->page_bounds.x0 < zero_width) {
            continue;
        }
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
            if (g.unicode < 0) {
                continue;
            }
            if (previous != nullptr) {
                switch (separator(*previous, g)) {
                case Separator::space:
                    chars.push_back(generated_char(*previous, 0x20));
                    break;
                case Separator::line:
                    chars.push_back(generated_char(*previous, 0x0D));
                    chars.push_back(generated_char(*previous, 0x0A));
                    break;
                case Separator::none:
                    break;
                }
            }
            chars.push_back(drawn_char(g, g.unicode));
            previous = &g;
        }
    }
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
    return entry(-1, [&](fz_context*) {
        return text_page != nullptr ? static_cast<int>(text_page->chars.size()) : -1;
    });
}

QV_PDFIUM_EXPORT unsigned int FPDFText_GetUnicode(FPDF_TEXTPAGE text_page, int index) {
    return entry(0u, [&](fz_context*) {
        const Char* c = char_at(text_page, index);
        return c != nullptr ? c->unicode : 0u;
    });
}

QV_PDFIUM_EXPORT int FPDFText_IsGenerated(FPDF_TEXTPAGE text_page, int index) {
    return entry(-1, [&](fz_context*) {
        const Char* c = char_at(text_page, index);
        return c == nullptr ? -1 : c->generated ? 1 : 0;
    });
}

QV_PDFIUM_EXPORT FPDF_PAGEOBJECT FPDFText_GetTextObject(FPDF_TEXTPAGE text_page, int index) {
    return entry(FPDF_PAGEOBJECT{}, [&](fz_context*) -> FPDF_PAGEOBJECT {
        const Char* c = char_at(text_page, index);
        return c != nullptr ? c->object : nullptr;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL
FPDFText_GetLooseCharBox(FPDF_TEXTPAGE text_page, int index, FS_RECTF* rect) {
    return entry(FPDF_BOOL{0}, [&](fz_context*) -> FPDF_BOOL {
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
    return entry(FPDF_BOOL{0}, [&](fz_context*) -> FPDF_BOOL {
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
    return entry(-1.0f, [&](fz_context*) {
        const Char* c = char_at(text_page, index);
        if (c == nullptr) {
            return -1.0f;
        }
        float angle = std::atan2(c->text_matrix.b, c->text_matrix.a);
        if (angle < 0) {
            angle += 2 * std::numbers::pi_v<float>;
        }
        return angle < 2 * std::numbers::pi_v<float> ? angle : 0.0f;
    });
}

QV_PDFIUM_EXPORT double FPDFText_GetFontSize(FPDF_TEXTPAGE text_page, int index) {
    return entry(0.0, [&](fz_context*) {
        const Char* c = char_at(text_page, index);
        return c != nullptr ? static_cast<double>(c->font_size) : 0.0;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL
FPDFText_GetMatrix(FPDF_TEXTPAGE text_page, int index, FS_MATRIX* matrix) {
    return entry(FPDF_BOOL{0}, [&](fz_context*) -> FPDF_BOOL {
        const Char* c = char_at(text_page, index);
        if (c == nullptr || matrix == nullptr) {
            return 0;
        }
        const fz_matrix& m = c->text_matrix;
        *matrix = FS_MATRIX{m.a, m.b, m.c, m.d, m.e, m.f};
        return 1;
    });
}

} // extern "C"
