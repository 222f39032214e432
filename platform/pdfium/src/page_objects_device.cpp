// The recording device of the page capture: MuPDF's interpreter draws a
// page onto it and it notes, for the object being drawn, its geometry,
// glyphs and colours, and keeps the stack of clips in force.
//
// Every MuPDF call made here runs inside mu_try and no C++ exception leaves
// a callback, so nothing unwinds through these frames.
#include "platform/pdfium/src/page_objects_capture.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace quorvane::platform::pdfium::capture {

namespace {

struct RecordingDevice {
    fz_device super;
    Capture* capture;
};

Capture& capture_of(fz_device* dev) {
    return *reinterpret_cast<RecordingDevice*>(dev)->capture;
}

std::uint8_t to_byte(float v) {
    if (!(v > 0)) {
        return 0;
    }
    if (v >= 1) {
        return 255;
    }
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

std::optional<Rgba> to_rgba(
    fz_context* ctx, fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
    if (cs == nullptr || color == nullptr) {
        return std::nullopt;
    }
    float rgb[3] = {0, 0, 0};
    if (!mu_try(ctx, [&] {
            fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), rgb, nullptr, params);
        })) {
        return std::nullopt;
    }
    return Rgba{to_byte(rgb[0]), to_byte(rgb[1]), to_byte(rgb[2]), to_byte(alpha)};
}

// ---- clips -----------------------------------------------------------------

struct PathWalk {
    fz_matrix ctm;
    std::vector<qv_segment>* out;
    bool failed;
};

void walk_point(void* arg, float x, float y, int type) noexcept {
    auto* walk = static_cast<PathWalk*>(arg);
    const fz_point p = fz_transform_point(fz_make_point(x, y), walk->ctm);
    try {
        walk->out->push_back(qv_segment{p.x, p.y, type, false});
    } catch (...) {
        walk->failed = true;
    }
}

void walk_moveto(fz_context*, void* arg, float x, float y) {
    walk_point(arg, x, y, FPDF_SEGMENT_MOVETO);
}

void walk_lineto(fz_context*, void* arg, float x, float y) {
    walk_point(arg, x, y, FPDF_SEGMENT_LINETO);
}

void walk_curveto(
    fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3) {
    walk_point(arg, x1, y1, FPDF_SEGMENT_BEZIERTO);
    walk_point(arg, x2, y2, FPDF_SEGMENT_BEZIERTO);
    walk_point(arg, x3, y3, FPDF_SEGMENT_BEZIERTO);
}

void walk_closepath(fz_context*, void* arg) {
    auto* walk = static_cast<PathWalk*>(arg);
    if (!walk->out->empty()) {
        walk->out->back().close = true;
    }
}

void push_clip(Capture& cap, bool is_path) noexcept {
    try {
        cap.clips.push_back(ClipEntry{is_path, {}});
    } catch (...) {
        cap.failed = true;
    }
    ++cap.clip_version;
}

void push_path_clip(fz_context* ctx, Capture& cap, const fz_path* path, fz_matrix ctm) noexcept {
    push_clip(cap, true);
    if (cap.clips.empty()) {
        return;
    }
    static const fz_path_walker walker = {
        walk_moveto, walk_lineto, walk_curveto, walk_closepath, nullptr, nullptr, nullptr, nullptr};
    PathWalk walk{ctm, &cap.clips.back().points, false};
    if (!mu_try(ctx, [&] { fz_walk_path(ctx, path, &walker, &walk); }) || walk.failed) {
        cap.failed = true;
    }
}

// ---- device: paths ---------------------------------------------------------

fz_rect path_space_bounds(fz_context* ctx, const fz_path* path) {
    fz_rect r = fz_empty_rect;
    if (!mu_try(ctx, [&] { r = fz_bound_path(ctx, path, nullptr, fz_identity); }) || r.x0 > r.x1 ||
        r.y0 > r.y1) {
        return fz_rect{0, 0, 0, 0};
    }
    return r;
}

void record_path(
    fz_context* ctx,
    qv_pageobject* object,
    const fz_path* path,
    const fz_stroke_state* stroke,
    fz_matrix ctm) {
    if (object->drawn == nullptr) {
        object->drawn = path;
        object->has_geometry = true;
        object->page_matrix = ctm;
        object->local_rect = path_space_bounds(ctx, path);
    }
    if (stroke != nullptr && object->drawn == path) {
        // Half the line width beyond the path, whatever the joins: MuPDF's
        // own stroke bounds allow for the longest miter and are far wider.
        const float half = std::fabs(stroke->linewidth) / 2;
        fz_rect& r = object->local_rect;
        r = path_space_bounds(ctx, path);
        r.x0 -= half;
        r.y0 -= half;
        r.x1 += half;
        r.y1 += half;
    }
}

void dev_fill_path(
    fz_context* ctx,
    fz_device* dev,
    const fz_path* path,
    int,
    fz_matrix ctm,
    fz_colorspace* cs,
    const float* color,
    float alpha,
    fz_color_params params) {
    Capture& cap = capture_of(dev);
    if (qv_pageobject* object = receiver(cap, FPDF_PAGEOBJ_PATH)) {
        record_path(ctx, object, path, nullptr, ctm);
        if (object->drawn == path) {
            object->fill = to_rgba(ctx, cs, color, alpha, params);
        }
    }
}

void dev_stroke_path(
    fz_context* ctx,
    fz_device* dev,
    const fz_path* path,
    const fz_stroke_state* stroke,
    fz_matrix ctm,
    fz_colorspace* cs,
    const float* color,
    float alpha,
    fz_color_params params) {
    Capture& cap = capture_of(dev);
    if (qv_pageobject* object = receiver(cap, FPDF_PAGEOBJ_PATH)) {
        record_path(ctx, object, path, stroke, ctm);
        if (object->drawn == path) {
            object->stroke = to_rgba(ctx, cs, color, alpha, params);
        }
    }
}

void dev_clip_path(
    fz_context* ctx, fz_device* dev, const fz_path* path, int, fz_matrix ctm, fz_rect) {
    Capture& cap = capture_of(dev);
    // A path painted with a pattern or shading is drawn as a clip.
    if (qv_pageobject* object = receiver(cap, FPDF_PAGEOBJ_PATH)) {
        record_path(ctx, object, path, nullptr, ctm);
    }
    push_path_clip(ctx, cap, path, ctm);
}

void dev_clip_stroke_path(
    fz_context* ctx,
    fz_device* dev,
    const fz_path* path,
    const fz_stroke_state* stroke,
    fz_matrix ctm,
    fz_rect) {
    Capture& cap = capture_of(dev);
    if (qv_pageobject* object = receiver(cap, FPDF_PAGEOBJ_PATH)) {
        record_path(ctx, object, path, stroke, ctm);
    }
    push_clip(cap, false);
}

// ---- device: text ----------------------------------------------------------

// Ink box and advance of one glyph, MuPDF calls only.
GlyphFacts read_glyph_facts(
    fz_context* ctx, fz_font* font, int gid, int wmode, const int* cid, pdf_font_desc* desc) {
    GlyphFacts facts;
    mu_try(ctx, [&] {
        facts.ink = fz_bound_glyph(ctx, font, gid, fz_identity);
        if (cid != nullptr && desc != nullptr) {
            facts.advance = static_cast<float>(pdf_lookup_hmtx(ctx, desc, *cid).w) / 1000.0f;
        } else {
            facts.advance = fz_advance_glyph(ctx, font, gid, wmode);
        }
    });
    if (fz_is_empty_rect(facts.ink) || !std::isfinite(facts.ink.x0) ||
        !std::isfinite(facts.ink.x1)) {
        facts.ink = fz_rect{0, 0, 0, 0}; // no ink: the origin stands for the glyph
    }
    return facts;
}

// Glyph ids from here on are read each time: no table grows that far.
constexpr int cached_glyph_limit = 65536;

// The table of a font, made (and the font kept) on first use; null when
// the font cannot be kept.
FontGlyphFacts*
font_glyph_facts(fz_context* ctx, GlyphFactsCache& cache, fz_font* font, const pdf_font_desc* desc, int wmode) {
    const auto matches = [&](const FontGlyphFacts& t) {
        return t.font == font && t.desc == desc && t.wmode == wmode;
    };
    if (cache.last < cache.fonts.size() && matches(cache.fonts[cache.last])) {
        return &cache.fonts[cache.last];
    }
    for (std::size_t i = 0; i < cache.fonts.size(); ++i) {
        if (matches(cache.fonts[i])) {
            cache.last = i;
            return &cache.fonts[i];
        }
    }
    if (std::find(cache.kept_fonts.begin(), cache.kept_fonts.end(), font) == cache.kept_fonts.end()) {
        cache.kept_fonts.reserve(cache.kept_fonts.size() + 1);
        if (!mu_try(ctx, [&] { fz_keep_font(ctx, font); })) {
            return nullptr;
        }
        cache.kept_fonts.push_back(font);
    }
    cache.fonts.push_back(FontGlyphFacts{font, desc, wmode, {}});
    cache.last = cache.fonts.size() - 1;
    return &cache.fonts.back();
}

// The same through the capture's cache.
GlyphFacts glyph_facts(
    fz_context* ctx,
    GlyphFactsCache& cache,
    fz_font* font,
    int gid,
    int wmode,
    const int* cid,
    pdf_font_desc* desc) {
    if (gid < 0 || gid >= cached_glyph_limit) {
        return read_glyph_facts(ctx, font, gid, wmode, cid, desc);
    }
    FontGlyphFacts* table = font_glyph_facts(ctx, cache, font, cid != nullptr ? desc : nullptr, wmode);
    if (table == nullptr) {
        return read_glyph_facts(ctx, font, gid, wmode, cid, desc);
    }
    const auto index = static_cast<std::size_t>(gid);
    if (index >= table->by_gid.size()) {
        table->by_gid.resize(std::max(index + 1, 2 * table->by_gid.size()));
    }
    FontGlyphFacts::Entry& entry = table->by_gid[index];
    const int wanted_cid = cid != nullptr ? *cid : -1;
    if (!entry.known || entry.cid != wanted_cid) {
        entry = FontGlyphFacts::Entry{true, wanted_cid, read_glyph_facts(ctx, font, gid, wmode, cid, desc)};
    }
    return entry.facts;
}

std::size_t count_drawn_glyphs(const fz_text* text) {
    std::size_t n = 0;
    for (const fz_text_span* span = text->head; span != nullptr; span = span->next) {
        for (int i = 0; i < span->len; ++i) {
            n += span->items[i].gid >= 0 ? 1 : 0;
        }
    }
    return n;
}

// The text object's matrix from its first glyph: the text matrix with the
// horizontal scaling, without the font size, times the CTM; translated to
// where the text starts.
fz_matrix
text_object_matrix(const fz_text_span& span, const fz_text_item& item, fz_matrix ctm, float size) {
    fz_matrix m = fz_make_matrix(ctm.a, ctm.b, ctm.c, ctm.d, 0, 0);
    if (size != 0) {
        const fz_matrix scaled = fz_make_matrix(
            span.trm.a / size, span.trm.b / size, span.trm.c / size, span.trm.d / size, 0, 0);
        m = fz_concat(scaled, m);
    }
    const fz_point origin = fz_transform_point(fz_make_point(item.x, item.y), ctm);
    m.e = origin.x;
    m.f = origin.y;
    return m;
}

void record_text(
    fz_context* ctx,
    Capture& cap,
    qv_pageobject* object,
    const fz_text* text,
    fz_matrix ctm) noexcept {
    object->drawn = text;
    const fz_text_item* first = nullptr;
    for (const fz_text_span* span = text->head; span != nullptr && first == nullptr;
         span = span->next) {
        for (int i = 0; i < span->len && first == nullptr; ++i) {
            if (span->items[i].gid >= 0) {
                first = &span->items[i];
                object->page_matrix = text_object_matrix(*span, *first, ctm, object->font_size);
            }
        }
    }
    if (first == nullptr) {
        return; // nothing drawn
    }
    object->has_geometry = true;
    const fz_matrix to_object = fz_concat(ctm, inverse_or_identity(object->page_matrix));
    // The widths of the shown character ids when they pair up one to one
    // with the drawn glyphs; MuPDF's own advances otherwise.
    const bool use_cids = count_drawn_glyphs(text) == cap.shown_cids.size();
    pdf_font_desc* desc = object->font != nullptr ? object->font->desc : nullptr;
    const qv_font* font = object->font;
    std::size_t next_cid = 0;
    bool have_rect = false;
    fz_rect rect{};
    try {
        object->first_glyph = cap.model->glyphs.size();
        for (const fz_text_span* span = text->head; span != nullptr; span = span->next) {
            for (int i = 0; i < span->len; ++i) {
                const fz_text_item& item = span->items[i];
                CapturedGlyph g;
                g.object = object;
                g.unicode = item.ucs;
                g.continues = item.gid < 0;
                fz_matrix trm = span->trm;
                trm.e = item.x;
                trm.f = item.y;
                g.matrix = fz_concat(trm, ctm);
                if (font != nullptr) {
                    g.ascent = font->ascent;
                    g.descent = font->descent;
                    g.space_width = font->space_width;
                }
                if (item.gid >= 0) {
                    const int* cid = use_cids ? &cap.shown_cids[next_cid++] : nullptr;
                    const GlyphFacts facts = glyph_facts(
                        ctx, cap.glyph_facts, span->font, item.gid, span->wmode, cid, desc);
                    g.advance = facts.advance;
                    const fz_rect box = mapped_bounds(facts.ink, fz_concat(trm, to_object));
                    if (!have_rect) {
                        rect = box;
                        have_rect = true;
                    } else {
                        rect.x0 = std::min(rect.x0, box.x0);
                        rect.y0 = std::min(rect.y0, box.y0);
                        rect.x1 = std::max(rect.x1, box.x1);
                        rect.y1 = std::max(rect.y1, box.y1);
                    }
                }
                cap.model->glyphs.push_back(g);
            }
        }
        object->glyph_count = cap.model->glyphs.size() - object->first_glyph;
    } catch (...) {
        cap.failed = true;
    }
    object->local_rect = rect;
}

void on_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    Capture& cap = capture_of(dev);
    if (qv_pageobject* object = receiver(cap, FPDF_PAGEOBJ_TEXT)) {
        if (object->drawn == nullptr) {
            record_text(ctx, cap, object, text, ctm);
        }
    }
}

qv_pageobject* text_receiver(Capture& cap, const fz_text* text) {
    qv_pageobject* object = receiver(cap, FPDF_PAGEOBJ_TEXT);
    return object != nullptr && object->drawn == text ? object : nullptr;
}

void dev_fill_text(
    fz_context* ctx,
    fz_device* dev,
    const fz_text* text,
    fz_matrix ctm,
    fz_colorspace* cs,
    const float* color,
    float alpha,
    fz_color_params params) {
    on_text(ctx, dev, text, ctm);
    if (qv_pageobject* object = text_receiver(capture_of(dev), text)) {
        object->fill = to_rgba(ctx, cs, color, alpha, params);
    }
}

void dev_stroke_text(
    fz_context* ctx,
    fz_device* dev,
    const fz_text* text,
    const fz_stroke_state*,
    fz_matrix ctm,
    fz_colorspace* cs,
    const float* color,
    float alpha,
    fz_color_params params) {
    on_text(ctx, dev, text, ctm);
    if (qv_pageobject* object = text_receiver(capture_of(dev), text)) {
        object->stroke = to_rgba(ctx, cs, color, alpha, params);
    }
}

void dev_clip_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect) {
    on_text(ctx, dev, text, ctm);
    push_clip(capture_of(dev), false);
}

void dev_clip_stroke_text(
    fz_context* ctx,
    fz_device* dev,
    const fz_text* text,
    const fz_stroke_state*,
    fz_matrix ctm,
    fz_rect) {
    on_text(ctx, dev, text, ctm);
    push_clip(capture_of(dev), false);
}

void dev_ignore_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    on_text(ctx, dev, text, ctm);
}

// ---- device: images and shadings --------------------------------------

void record_image(Capture& cap, fz_image* image, fz_matrix ctm) {
    qv_pageobject* object = receiver(cap, FPDF_PAGEOBJ_IMAGE);
    if (object == nullptr || object->drawn != nullptr) {
        return;
    }
    object->drawn = image;
    object->has_geometry = true;
    // MuPDF turns images upside down before drawing them (its image space
    // has y down): undo that to get the CTM that maps the unit square.
    object->page_matrix =
        fz_make_matrix(ctm.a, ctm.b, -ctm.c, -ctm.d, ctm.e + ctm.c, ctm.f + ctm.d);
    object->local_rect = fz_unit_rect;
    object->image_width = image->w;
    object->image_height = image->h;
}

void dev_fill_image(
    fz_context*, fz_device* dev, fz_image* image, fz_matrix ctm, float, fz_color_params) {
    record_image(capture_of(dev), image, ctm);
}

void dev_fill_image_mask(
    fz_context* ctx,
    fz_device* dev,
    fz_image* image,
    fz_matrix ctm,
    fz_colorspace* cs,
    const float* color,
    float alpha,
    fz_color_params params) {
    Capture& cap = capture_of(dev);
    record_image(cap, image, ctm);
    qv_pageobject* object = receiver(cap, FPDF_PAGEOBJ_IMAGE);
    if (object != nullptr && object->drawn == image) {
        object->fill = to_rgba(ctx, cs, color, alpha, params);
    }
}

void dev_clip_image_mask(fz_context*, fz_device* dev, fz_image* image, fz_matrix ctm, fz_rect) {
    Capture& cap = capture_of(dev);
    record_image(cap, image, ctm);
    push_clip(cap, false);
}

// The region the clip paths leave open, page space; infinite without any.
fz_rect clip_bounds(const Capture& cap) {
    fz_rect r = fz_infinite_rect;
    for (const ClipEntry& entry : cap.clips) {
        if (entry.is_path && !entry.points.empty()) {
            fz_rect box{};
            box.x0 = box.x1 = entry.points[0].x;
            box.y0 = box.y1 = entry.points[0].y;
            for (const qv_segment& s : entry.points) {
                box.x0 = std::min(box.x0, s.x);
                box.y0 = std::min(box.y0, s.y);
                box.x1 = std::max(box.x1, s.x);
                box.y1 = std::max(box.y1, s.y);
            }
            r.x0 = std::max(r.x0, box.x0);
            r.y0 = std::max(r.y0, box.y0);
            r.x1 = std::min(r.x1, box.x1);
            r.y1 = std::min(r.y1, box.y1);
        }
    }
    return r;
}

void dev_fill_shade(
    fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float, fz_color_params) {
    Capture& cap = capture_of(dev);
    qv_pageobject* object = receiver(cap, FPDF_PAGEOBJ_SHADING);
    if (object == nullptr || object->drawn != nullptr) {
        return;
    }
    object->drawn = shade;
    object->has_geometry = true;
    object->page_matrix = ctm;
    fz_rect extent = fz_infinite_rect;
    mu_try(ctx, [&] { extent = fz_bound_shade(ctx, shade, ctm); });
    // A shading fills whatever the clip leaves open; without a clip, the page.
    fz_rect open = clip_bounds(cap);
    if (fz_is_infinite_rect(open)) {
        open = cap.page_box;
    }
    if (!fz_is_infinite_rect(extent)) {
        open.x0 = std::max(open.x0, extent.x0);
        open.y0 = std::max(open.y0, extent.y0);
        open.x1 = std::min(open.x1, extent.x1);
        open.y1 = std::min(open.y1, extent.y1);
    }
    if (open.x0 > open.x1 || open.y0 > open.y1) {
        open = fz_rect{0, 0, 0, 0};
    }
    object->page_rect = open;
}

// ---- device: clip stack and nesting ------------------------------------

void dev_pop_clip(fz_context*, fz_device* dev) {
    Capture& cap = capture_of(dev);
    if (!cap.clips.empty()) {
        cap.clips.pop_back();
        ++cap.clip_version;
    }
}

void dev_begin_mask(
    fz_context*, fz_device* dev, fz_rect, int, fz_colorspace*, const float*, fz_color_params) {
    ++capture_of(dev).device_nesting;
}

void dev_end_mask(fz_context*, fz_device* dev) {
    Capture& cap = capture_of(dev);
    --cap.device_nesting;
    push_clip(cap, false); // the mask acts as a clip until its pop
}

int dev_begin_tile(fz_context*, fz_device* dev, fz_rect, fz_rect, float, float, fz_matrix, int) {
    ++capture_of(dev).device_nesting;
    return 0; // not cached: MuPDF runs the cell
}

void dev_end_tile(fz_context*, fz_device* dev) {
    --capture_of(dev).device_nesting;
}

} // namespace

void release_glyph_facts(fz_context* ctx, GlyphFactsCache& cache) noexcept {
    for (fz_font* font : cache.kept_fonts) {
        fz_drop_font(ctx, font);
    }
    cache.kept_fonts.clear();
    cache.fonts.clear();
    cache.last = 0;
}

fz_device* new_recording_device(fz_context* ctx, Capture& cap) {
    RecordingDevice* recorder = fz_new_derived_device(ctx, RecordingDevice);
    recorder->capture = &cap;
    fz_device& d = recorder->super;
    d.fill_path = dev_fill_path;
    d.stroke_path = dev_stroke_path;
    d.clip_path = dev_clip_path;
    d.clip_stroke_path = dev_clip_stroke_path;
    d.fill_text = dev_fill_text;
    d.stroke_text = dev_stroke_text;
    d.clip_text = dev_clip_text;
    d.clip_stroke_text = dev_clip_stroke_text;
    d.ignore_text = dev_ignore_text;
    d.fill_shade = dev_fill_shade;
    d.fill_image = dev_fill_image;
    d.fill_image_mask = dev_fill_image_mask;
    d.clip_image_mask = dev_clip_image_mask;
    d.pop_clip = dev_pop_clip;
    d.begin_mask = dev_begin_mask;
    d.end_mask = dev_end_mask;
    d.begin_tile = dev_begin_tile;
    d.end_tile = dev_end_tile;
    return &d;
}

int colorspace_from_name(const char* name) {
    static const struct {
        const char* name;
        int kind;
    } names[] = {
        {"DeviceGray", FPDF_COLORSPACE_DEVICEGRAY},
        {"G", FPDF_COLORSPACE_DEVICEGRAY},
        {"DeviceRGB", FPDF_COLORSPACE_DEVICERGB},
        {"RGB", FPDF_COLORSPACE_DEVICERGB},
        {"DeviceCMYK", FPDF_COLORSPACE_DEVICECMYK},
        {"CMYK", FPDF_COLORSPACE_DEVICECMYK},
        {"CalGray", FPDF_COLORSPACE_CALGRAY},
        {"CalRGB", FPDF_COLORSPACE_CALRGB},
        {"Lab", FPDF_COLORSPACE_LAB},
        {"ICCBased", FPDF_COLORSPACE_ICCBASED},
        {"Separation", FPDF_COLORSPACE_SEPARATION},
        {"DeviceN", FPDF_COLORSPACE_DEVICEN},
        {"Indexed", FPDF_COLORSPACE_INDEXED},
        {"I", FPDF_COLORSPACE_INDEXED},
        {"Pattern", FPDF_COLORSPACE_PATTERN},
    };
    if (name == nullptr) {
        return FPDF_COLORSPACE_UNKNOWN;
    }
    for (const auto& n : names) {
        if (std::strcmp(n.name, name) == 0) {
            return n.kind;
        }
    }
    return FPDF_COLORSPACE_UNKNOWN;
}

// The family of a colour space object: a name, an array led by the family
// name, or (once) the name of an entry of the resources' /ColorSpace.
int colorspace_kind(fz_context* ctx, pdf_obj* cs, pdf_obj* resources, bool may_look_up) {
    if (pdf_is_array(ctx, cs)) {
        return colorspace_from_name(pdf_to_name(ctx, pdf_array_get(ctx, cs, 0)));
    }
    if (!pdf_is_name(ctx, cs)) {
        return FPDF_COLORSPACE_UNKNOWN;
    }
    const int kind = colorspace_from_name(pdf_to_name(ctx, cs));
    if (kind != FPDF_COLORSPACE_UNKNOWN || !may_look_up) {
        return kind;
    }
    pdf_obj* named = pdf_dict_get(ctx, pdf_dict_get(ctx, resources, PDF_NAME(ColorSpace)), cs);
    return colorspace_kind(ctx, named, resources, false);
}

void describe_image(fz_context* ctx, qv_pageobject* object, fz_image* image, int colorspace) {
    object->colorspace = colorspace;
    if (image == nullptr) {
        return;
    }
    if (image->imagemask) {
        object->bits_per_pixel = 1;
        object->colorspace = FPDF_COLORSPACE_UNKNOWN;
        return;
    }
    int components = 1;
    mu_try(ctx, [&] {
        if (image->colorspace != nullptr) {
            components = fz_colorspace_n(ctx, image->colorspace);
        }
    });
    // Samples are decoded to at most 8 bits each.
    const int bits = image->bpc == 0 || image->bpc > 8 ? 8 : image->bpc;
    object->bits_per_pixel = components * bits;
    if (object->colorspace == FPDF_COLORSPACE_UNKNOWN && image->colorspace != nullptr) {
        mu_try(ctx, [&] {
            switch (fz_colorspace_type(ctx, image->colorspace)) {
            case FZ_COLORSPACE_GRAY:
                object->colorspace = FPDF_COLORSPACE_DEVICEGRAY;
                break;
            case FZ_COLORSPACE_RGB:
                object->colorspace = FPDF_COLORSPACE_DEVICERGB;
                break;
            case FZ_COLORSPACE_CMYK:
                object->colorspace = FPDF_COLORSPACE_DEVICECMYK;
                break;
            case FZ_COLORSPACE_INDEXED:
                object->colorspace = FPDF_COLORSPACE_INDEXED;
                break;
            case FZ_COLORSPACE_LAB:
                object->colorspace = FPDF_COLORSPACE_LAB;
                break;
            case FZ_COLORSPACE_SEPARATION:
                object->colorspace = FPDF_COLORSPACE_SEPARATION;
                break;
            default:
                break;
            }
        });
    }
}

} // namespace quorvane::platform::pdfium::capture
