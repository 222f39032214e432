// Captures a page's objects by running its content through MuPDF's own
// interpreter: the operators of a run processor are replaced by wrappers
// (the originals are kept and called) and the processor draws onto a
// recording device.
//
// The wrappers decide what an object is: one text object per text-showing
// operator, one path per painting operator, one object per image, shading
// and form XObject. The device reports what each one drew: geometry,
// glyphs, colours and the clips in force. Content MuPDF runs on its own
// while drawing an object (pattern cells, soft masks) passes through
// without making objects.
//
// MuPDF errors unwind with longjmp through these callbacks: no frame that
// can be unwound holds an object with a destructor, MuPDF calls made for
// the model itself run inside mu_try, and no C++ exception leaves a
// callback.
#include "platform/pdfium/src/page_objects.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace quorvane::platform::pdfium {

namespace {

// The parts of the graphics state the model needs, saved and restored with
// q and Q like the state they shadow.
struct Shadow {
    fz_matrix ctm = fz_identity;
    qv_font* font = nullptr;
    pdf_font_desc* desc = nullptr; // borrowed: the font record keeps it
    float font_size = 0;
    int render_mode = 0;
};

// One level of content: the page, then one per form XObject being run.
struct Frame {
    qv_pageobject* form = nullptr;     // null for the page
    fz_matrix from_page = fz_identity; // page space to this level's space
    std::size_t gstate_base = 0;       // first shadow state of this level
    pdf_obj* resources = nullptr;      // borrowed from the document
    std::vector<qv_mark*> marks;       // open marked-content sequences
};

struct ClipEntry {
    bool is_path = false; // a clipping path (W); otherwise a text, image or mask clip
    std::vector<qv_segment> points; // page space
};

struct Capture {
    fz_context* ctx = nullptr;
    qv_document* document = nullptr;
    PageModel* model = nullptr;
    pdf_processor* processor = nullptr;
    pdf_processor original{}; // the run processor's own operators
    fz_rect page_box{};

    std::vector<Shadow> gstates; // never empty while running
    std::vector<Frame> frames;   // never empty while running
    std::vector<ClipEntry> clips;
    std::uint64_t clip_version = 0;

    // The last clip snapshot, reused while neither the clips nor the level
    // change.
    std::uint64_t snapshot_version = std::numeric_limits<std::uint64_t>::max();
    std::size_t snapshot_level = 0;
    const qv_clippath* snapshot = nullptr;

    int busy = 0;           // inside a drawing operator
    int device_nesting = 0; // inside a tile or a soft mask
    qv_pageobject* current = nullptr;
    std::vector<int> shown_cids; // character ids of the current text operator
    bool failed = false;
};

// The capture running on this thread; set only while the content runs.
thread_local Capture* active = nullptr;

struct ActiveScope {
    explicit ActiveScope(Capture& capture) { active = &capture; }
    ActiveScope(const ActiveScope&) = delete;
    ActiveScope& operator=(const ActiveScope&) = delete;
    ~ActiveScope() { active = nullptr; }
};

struct RecordingDevice {
    fz_device super;
    Capture* capture;
};

Capture& capture_of(fz_device* dev) {
    return *reinterpret_cast<RecordingDevice*>(dev)->capture;
}

// Content run by MuPDF while an object is drawn makes no objects.
bool nested(const Capture& cap) {
    return cap.busy > 0 || cap.device_nesting > 0;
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
    fz_context* ctx,
    fz_colorspace* cs,
    const float* color,
    float alpha,
    fz_color_params params) {
    if (cs == nullptr || color == nullptr) {
        return std::nullopt;
    }
    float rgb[3] = {0, 0, 0};
    if (!mu_try(ctx, [&] { fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), rgb, nullptr, params); })) {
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

void walk_curveto(fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3) {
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

// The clip paths in force now, in the current level's space; null when
// there is none.
const qv_clippath* clip_snapshot(Capture& cap) {
    const std::size_t level = cap.frames.size();
    if (cap.snapshot_version == cap.clip_version && cap.snapshot_level == level) {
        return cap.snapshot;
    }
    const fz_matrix to_level = cap.frames.back().from_page;
    auto clip = std::make_unique<qv_clippath>();
    for (const ClipEntry& entry : cap.clips) {
        if (!entry.is_path) {
            continue;
        }
        std::vector<qv_segment> points = entry.points;
        for (qv_segment& s : points) {
            const fz_point p = fz_transform_point(fz_make_point(s.x, s.y), to_level);
            s.x = p.x;
            s.y = p.y;
        }
        clip->paths.push_back(std::move(points));
    }
    const qv_clippath* result = nullptr;
    if (!clip->paths.empty()) {
        cap.model->clips.push_back(std::move(clip));
        result = cap.model->clips.back().get();
    }
    cap.snapshot_version = cap.clip_version;
    cap.snapshot_level = level;
    cap.snapshot = result;
    return result;
}

// ---- objects ---------------------------------------------------------------

// A new object with the marks and clips in force; null when memory ran out.
qv_pageobject* begin_object(Capture& cap, int type) noexcept {
    try {
        auto object = std::make_unique<qv_pageobject>();
        object->type = type;
        object->marks = cap.frames.back().marks;
        object->clip = clip_snapshot(cap);
        cap.model->objects.push_back(std::move(object));
        return cap.model->objects.back().get();
    } catch (...) {
        cap.failed = true;
        return nullptr;
    }
}

void append_to_level(Capture& cap, qv_pageobject* object) noexcept {
    try {
        qv_pageobject* form = cap.frames.back().form;
        (form != nullptr ? form->children : cap.model->top).push_back(object);
    } catch (...) {
        cap.failed = true;
    }
}

// Keeps an object that drew something; forgets one that did not (a text
// operator showing no glyph, a path MuPDF found nothing to paint in).
void end_object(Capture& cap, qv_pageobject* object) noexcept {
    if (object == nullptr) {
        return;
    }
    object->drawn = nullptr;
    if (object->has_geometry) {
        append_to_level(cap, object);
        return;
    }
    auto& objects = cap.model->objects;
    if (!objects.empty() && objects.back().get() == object) {
        objects.pop_back();
    }
}

// Runs one original operator as the drawing of `object`: what the device
// receives meanwhile belongs to it, and content MuPDF runs on its own
// inside makes no objects.
template <class Call>
void run_drawing(fz_context* ctx, Capture& cap, qv_pageobject* object, Call&& call) {
    qv_pageobject* const saved = cap.current;
    cap.current = object;
    ++cap.busy;
    fz_try(ctx) {
        call();
    }
    fz_always(ctx) {
        --cap.busy;
        cap.current = saved;
        end_object(cap, object);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// The object the device's drawing belongs to, when it is of `type`.
qv_pageobject* receiver(Capture& cap, int type) {
    if (cap.device_nesting > 0 || cap.current == nullptr || cap.current->type != type) {
        return nullptr;
    }
    return cap.current;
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

void dev_clip_path(fz_context* ctx, fz_device* dev, const fz_path* path, int, fz_matrix ctm, fz_rect) {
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

struct GlyphFacts {
    fz_rect ink{};     // em, glyph space
    float advance = 0; // em
};

// Ink box and advance of one glyph, MuPDF calls only.
GlyphFacts glyph_facts(fz_context* ctx, fz_font* font, int gid, int wmode, const int* cid, pdf_font_desc* desc) {
    GlyphFacts facts;
    mu_try(ctx, [&] {
        facts.ink = fz_bound_glyph(ctx, font, gid, fz_identity);
        if (cid != nullptr && desc != nullptr) {
            facts.advance = static_cast<float>(pdf_lookup_hmtx(ctx, desc, *cid).w) / 1000.0f;
        } else {
            facts.advance = fz_advance_glyph(ctx, font, gid, wmode);
        }
    });
    if (fz_is_empty_rect(facts.ink) || !std::isfinite(facts.ink.x0) || !std::isfinite(facts.ink.x1)) {
        facts.ink = fz_rect{0, 0, 0, 0}; // no ink: the origin stands for the glyph
    }
    return facts;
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
fz_matrix text_object_matrix(const fz_text_span& span, const fz_text_item& item, fz_matrix ctm, float size) {
    fz_matrix m = fz_make_matrix(ctm.a, ctm.b, ctm.c, ctm.d, 0, 0);
    if (size != 0) {
        const fz_matrix scaled =
            fz_make_matrix(span.trm.a / size, span.trm.b / size, span.trm.c / size, span.trm.d / size, 0, 0);
        m = fz_concat(scaled, m);
    }
    const fz_point origin = fz_transform_point(fz_make_point(item.x, item.y), ctm);
    m.e = origin.x;
    m.f = origin.y;
    return m;
}

void record_text(fz_context* ctx, Capture& cap, qv_pageobject* object, const fz_text* text, fz_matrix ctm) noexcept {
    object->drawn = text;
    const fz_text_item* first = nullptr;
    for (const fz_text_span* span = text->head; span != nullptr && first == nullptr; span = span->next) {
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
                    const GlyphFacts facts = glyph_facts(ctx, span->font, item.gid, span->wmode, cid, desc);
                    g.advance = facts.advance;
                    const auto corners = transform_corners(facts.ink, fz_concat(trm, to_object));
                    const fz_rect box = bounds_of(corners.data(), corners.size());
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

void dev_fill_image(fz_context*, fz_device* dev, fz_image* image, fz_matrix ctm, float, fz_color_params) {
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

void dev_fill_shade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float, fz_color_params) {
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

void dev_begin_mask(fz_context*, fz_device* dev, fz_rect, int, fz_colorspace*, const float*, fz_color_params) {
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

// ---- operators: graphics and text state -----------------------------

void op_q(fz_context* ctx, pdf_processor* proc) {
    Capture& cap = *active;
    if (!nested(cap)) {
        try {
            cap.gstates.push_back(cap.gstates.back());
        } catch (...) {
            cap.failed = true;
        }
    }
    cap.original.op_q(ctx, proc);
}

void op_Q(fz_context* ctx, pdf_processor* proc) {
    Capture& cap = *active;
    // A Q without its q restores nothing of the level that runs it.
    if (!nested(cap) && cap.gstates.size() > cap.frames.back().gstate_base + 1) {
        cap.gstates.pop_back();
    }
    cap.original.op_Q(ctx, proc);
}

void op_cm(fz_context* ctx, pdf_processor* proc, float a, float b, float c, float d, float e, float f) {
    Capture& cap = *active;
    if (!nested(cap)) {
        Shadow& s = cap.gstates.back();
        s.ctm = fz_concat(fz_make_matrix(a, b, c, d, e, f), s.ctm);
    }
    cap.original.op_cm(ctx, proc, a, b, c, d, e, f);
}

void op_Tf(fz_context* ctx, pdf_processor* proc, const char* name, pdf_font_desc* font, float size) {
    Capture& cap = *active;
    if (!nested(cap)) {
        qv_font* record = nullptr;
        pdf_obj* resources = cap.frames.back().resources;
        qv_document& document = *cap.document;
        mu_try(ctx, [&] {
            pdf_obj* dict = pdf_dict_gets(ctx, pdf_dict_get(ctx, resources, PDF_NAME(Font)), name);
            record = font_record(ctx, document, dict, font);
        });
        Shadow& s = cap.gstates.back();
        s.font = record;
        s.desc = font;
        s.font_size = size;
    }
    cap.original.op_Tf(ctx, proc, name, font, size);
}

void op_Tr(fz_context* ctx, pdf_processor* proc, int render) {
    Capture& cap = *active;
    if (!nested(cap)) {
        cap.gstates.back().render_mode = render;
    }
    cap.original.op_Tr(ctx, proc, render);
}

// ---- operators: marked content ------------------------------------

void open_mark(fz_context* ctx, Capture& cap, const char* tag, pdf_obj* params) noexcept {
    try {
        auto mark = std::make_unique<qv_mark>();
        mark->name = tag != nullptr ? tag : "";
        qv_mark* raw = mark.get();
        cap.model->marks.push_back(std::move(mark));
        cap.frames.back().marks.push_back(raw);
        mu_try(ctx, [&] {
            if (pdf_is_dict(ctx, params)) {
                raw->params = pdf_keep_obj(ctx, params);
            }
        });
    } catch (...) {
        cap.failed = true;
    }
}

void op_BMC(fz_context* ctx, pdf_processor* proc, const char* tag) {
    Capture& cap = *active;
    if (!nested(cap)) {
        open_mark(ctx, cap, tag, nullptr);
    }
    cap.original.op_BMC(ctx, proc, tag);
}

void op_BDC(fz_context* ctx, pdf_processor* proc, const char* tag, pdf_obj* raw, pdf_obj* cooked) {
    Capture& cap = *active;
    if (!nested(cap)) {
        // MuPDF has already looked a named property list up in /Properties.
        open_mark(ctx, cap, tag, cooked);
    }
    cap.original.op_BDC(ctx, proc, tag, raw, cooked);
}

void op_EMC(fz_context* ctx, pdf_processor* proc) {
    Capture& cap = *active;
    if (!nested(cap) && !cap.frames.back().marks.empty()) {
        cap.frames.back().marks.pop_back();
    }
    cap.original.op_EMC(ctx, proc);
}

// ---- operators: paths -----------------------------------------------------

using PaintOp = void (*)(fz_context*, pdf_processor*);

template <PaintOp pdf_processor::*Member, int FillMode, bool Stroke>
void op_paint(fz_context* ctx, pdf_processor* proc) {
    Capture& cap = *active;
    const PaintOp original = cap.original.*Member;
    if (nested(cap)) {
        original(ctx, proc);
        return;
    }
    qv_pageobject* object = begin_object(cap, FPDF_PAGEOBJ_PATH);
    if (object != nullptr) {
        object->fill_mode = FillMode;
        object->stroked = Stroke;
    }
    run_drawing(ctx, cap, object, [&] { original(ctx, proc); });
}

// ---- operators: text --------------------------------------------------------

// Notes the character ids a string shows in the current font, the way the
// interpreter splits it into codes, so each glyph gets its width.
void note_cids(Capture& cap, const char* bytes, std::size_t length) noexcept {
    pdf_font_desc* desc = cap.gstates.back().desc;
    if (desc == nullptr || desc->encoding == nullptr || bytes == nullptr) {
        return;
    }
    auto* p = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes));
    unsigned char* const end = p + length;
    try {
        while (p < end) {
            unsigned int code = 0;
            const int width = pdf_decode_cmap(desc->encoding, p, end, &code);
            p += std::max(width, 1);
            const int cid = pdf_lookup_cmap(desc->encoding, code);
            if (cid >= 0) {
                cap.shown_cids.push_back(cid);
            }
        }
    } catch (...) {
        cap.shown_cids.clear(); // widths then come from the glyphs
    }
}

qv_pageobject* begin_text(Capture& cap) {
    qv_pageobject* object = begin_object(cap, FPDF_PAGEOBJ_TEXT);
    if (object != nullptr) {
        const Shadow& s = cap.gstates.back();
        object->font = s.font;
        object->font_size = s.font_size;
        object->render_mode = s.render_mode;
    }
    cap.shown_cids.clear();
    return object;
}

// One text object per operator: MuPDF collects the glyphs of a whole text
// block before drawing them, so a save and restore of the graphics state
// (which changes nothing) makes it draw this operator's glyphs now.
template <class Call>
void show_text(fz_context* ctx, Capture& cap, pdf_processor* proc, qv_pageobject* object, Call&& call) {
    run_drawing(ctx, cap, object, [&] {
        call();
        cap.original.op_q(ctx, proc);
        cap.original.op_Q(ctx, proc);
    });
}

void op_Tj(fz_context* ctx, pdf_processor* proc, char* str, size_t len) {
    Capture& cap = *active;
    if (nested(cap)) {
        cap.original.op_Tj(ctx, proc, str, len);
        return;
    }
    qv_pageobject* object = begin_text(cap);
    note_cids(cap, str, len);
    show_text(ctx, cap, proc, object, [&] { cap.original.op_Tj(ctx, proc, str, len); });
}

void op_squote(fz_context* ctx, pdf_processor* proc, char* str, size_t len) {
    Capture& cap = *active;
    if (nested(cap)) {
        cap.original.op_squote(ctx, proc, str, len);
        return;
    }
    qv_pageobject* object = begin_text(cap);
    note_cids(cap, str, len);
    show_text(ctx, cap, proc, object, [&] { cap.original.op_squote(ctx, proc, str, len); });
}

void op_dquote(fz_context* ctx, pdf_processor* proc, float aw, float ac, char* str, size_t len) {
    Capture& cap = *active;
    if (nested(cap)) {
        cap.original.op_dquote(ctx, proc, aw, ac, str, len);
        return;
    }
    qv_pageobject* object = begin_text(cap);
    note_cids(cap, str, len);
    show_text(ctx, cap, proc, object, [&] { cap.original.op_dquote(ctx, proc, aw, ac, str, len); });
}

void op_TJ(fz_context* ctx, pdf_processor* proc, pdf_obj* array) {
    Capture& cap = *active;
    if (nested(cap)) {
        cap.original.op_TJ(ctx, proc, array);
        return;
    }
    qv_pageobject* object = begin_text(cap);
    mu_try(ctx, [&] {
        const int n = pdf_array_len(ctx, array);
        for (int i = 0; i < n; ++i) {
            pdf_obj* item = pdf_array_get(ctx, array, i);
            if (pdf_is_string(ctx, item)) {
                note_cids(cap, pdf_to_str_buf(ctx, item), pdf_to_str_len(ctx, item));
            }
        }
    });
    show_text(ctx, cap, proc, object, [&] { cap.original.op_TJ(ctx, proc, array); });
}

// ---- operators: images, shadings, forms ---------------------------------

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

void op_Do_image(fz_context* ctx, pdf_processor* proc, const char* name, fz_image* image) {
    Capture& cap = *active;
    if (nested(cap)) {
        cap.original.op_Do_image(ctx, proc, name, image);
        return;
    }
    qv_pageobject* object = begin_object(cap, FPDF_PAGEOBJ_IMAGE);
    if (object != nullptr) {
        int colorspace = FPDF_COLORSPACE_UNKNOWN;
        pdf_obj* resources = cap.frames.back().resources;
        mu_try(ctx, [&] {
            pdf_obj* xobject = pdf_dict_gets(ctx, pdf_dict_get(ctx, resources, PDF_NAME(XObject)), name);
            colorspace =
                colorspace_kind(ctx, pdf_dict_get(ctx, xobject, PDF_NAME(ColorSpace)), resources, true);
        });
        describe_image(ctx, object, image, colorspace);
    }
    run_drawing(ctx, cap, object, [&] { cap.original.op_Do_image(ctx, proc, name, image); });
}

void op_BI(fz_context* ctx, pdf_processor* proc, fz_image* image, const char* colorspace_name) {
    Capture& cap = *active;
    if (nested(cap)) {
        cap.original.op_BI(ctx, proc, image, colorspace_name);
        return;
    }
    qv_pageobject* object = begin_object(cap, FPDF_PAGEOBJ_IMAGE);
    if (object != nullptr) {
        int colorspace = colorspace_from_name(colorspace_name);
        if (colorspace == FPDF_COLORSPACE_UNKNOWN && colorspace_name != nullptr) {
            pdf_obj* resources = cap.frames.back().resources;
            mu_try(ctx, [&] {
                pdf_obj* named = pdf_dict_gets(
                    ctx, pdf_dict_get(ctx, resources, PDF_NAME(ColorSpace)), colorspace_name);
                colorspace = colorspace_kind(ctx, named, resources, false);
            });
        }
        describe_image(ctx, object, image, colorspace);
    }
    run_drawing(ctx, cap, object, [&] { cap.original.op_BI(ctx, proc, image, colorspace_name); });
}

void op_sh(fz_context* ctx, pdf_processor* proc, const char* name, fz_shade* shade) {
    Capture& cap = *active;
    if (nested(cap)) {
        cap.original.op_sh(ctx, proc, name, shade);
        return;
    }
    qv_pageobject* object = begin_object(cap, FPDF_PAGEOBJ_SHADING);
    run_drawing(ctx, cap, object, [&] { cap.original.op_sh(ctx, proc, name, shade); });
}

// Starts the level of a form XObject: its objects go into `form`, its
// coordinates are the form's, marks start afresh and its graphics state
// changes end with it.
bool enter_form(Capture& cap, qv_pageobject* form, fz_matrix to_page, pdf_obj* resources) noexcept {
    try {
        Shadow inner = cap.gstates.back();
        inner.ctm = to_page;
        Frame frame;
        frame.form = form;
        frame.from_page = inverse_or_identity(to_page);
        frame.gstate_base = cap.gstates.size();
        frame.resources = resources;
        cap.frames.push_back(std::move(frame));
        try {
            cap.gstates.push_back(inner);
        } catch (...) {
            cap.frames.pop_back();
            throw;
        }
        return true;
    } catch (...) {
        cap.failed = true;
        return false;
    }
}

void leave_form(Capture& cap) noexcept {
    const std::size_t base = cap.frames.back().gstate_base;
    cap.frames.pop_back();
    if (cap.gstates.size() > base) {
        cap.gstates.resize(base);
    }
}

void op_Do_form(fz_context* ctx, pdf_processor* proc, const char* name, pdf_obj* form, pdf_obj* page_resources) {
    Capture& cap = *active;
    if (nested(cap)) {
        cap.original.op_Do_form(ctx, proc, name, form, page_resources);
        return;
    }
    fz_matrix matrix = fz_identity;
    pdf_obj* resources = nullptr;
    mu_try(ctx, [&] {
        matrix = pdf_xobject_matrix(ctx, form);
        resources = pdf_xobject_resources(ctx, form);
    });
    if (resources == nullptr) {
        resources = page_resources; // as MuPDF does for a form without its own
    }
    const fz_matrix to_page = fz_concat(matrix, cap.gstates.back().ctm);
    qv_pageobject* object = begin_object(cap, FPDF_PAGEOBJ_FORM);
    if (object != nullptr) {
        object->page_matrix = to_page;
        object->has_geometry = true;
        append_to_level(cap, object);
    }
    const bool entered = enter_form(cap, object, to_page, resources);
    fz_try(ctx) {
        cap.original.op_Do_form(ctx, proc, name, form, page_resources);
    }
    fz_always(ctx) {
        if (entered) {
            leave_form(cap);
        }
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

template <class F>
void wrap(F& slot, std::type_identity_t<F> wrapper) {
    if (slot != nullptr) {
        slot = wrapper;
    }
}

void install_wrappers(pdf_processor& p) {
    wrap(p.op_q, op_q);
    wrap(p.op_Q, op_Q);
    wrap(p.op_cm, op_cm);
    wrap(p.op_Tf, op_Tf);
    wrap(p.op_Tr, op_Tr);
    wrap(p.op_BMC, op_BMC);
    wrap(p.op_BDC, op_BDC);
    wrap(p.op_EMC, op_EMC);
    wrap(p.op_S, op_paint<&pdf_processor::op_S, FPDF_FILLMODE_NONE, true>);
    wrap(p.op_s, op_paint<&pdf_processor::op_s, FPDF_FILLMODE_NONE, true>);
    wrap(p.op_F, op_paint<&pdf_processor::op_F, FPDF_FILLMODE_WINDING, false>);
    wrap(p.op_f, op_paint<&pdf_processor::op_f, FPDF_FILLMODE_WINDING, false>);
    wrap(p.op_fstar, op_paint<&pdf_processor::op_fstar, FPDF_FILLMODE_ALTERNATE, false>);
    wrap(p.op_B, op_paint<&pdf_processor::op_B, FPDF_FILLMODE_WINDING, true>);
    wrap(p.op_Bstar, op_paint<&pdf_processor::op_Bstar, FPDF_FILLMODE_ALTERNATE, true>);
    wrap(p.op_b, op_paint<&pdf_processor::op_b, FPDF_FILLMODE_WINDING, true>);
    wrap(p.op_bstar, op_paint<&pdf_processor::op_bstar, FPDF_FILLMODE_ALTERNATE, true>);
    wrap(p.op_Tj, op_Tj);
    wrap(p.op_TJ, op_TJ);
    wrap(p.op_squote, op_squote);
    wrap(p.op_dquote, op_dquote);
    wrap(p.op_Do_image, op_Do_image);
    wrap(p.op_BI, op_BI);
    wrap(p.op_sh, op_sh);
    wrap(p.op_Do_form, op_Do_form);
}

using OwnedProcessor = Owned<pdf_processor, pdf_drop_processor>;

} // namespace

bool capture_page(fz_context* ctx, qv_page& page, PageModel& model) {
    Capture cap;
    cap.ctx = ctx;
    cap.document = page.document;
    cap.model = &model;
    pdf_document* doc = page.document->pdf;
    pdf_obj* resources = nullptr;
    pdf_obj* contents = nullptr;
    PageGeometry geometry;
    if (!mu_try(ctx, [&] {
            resources = pdf_dict_get_inheritable(ctx, page.obj, PDF_NAME(Resources));
            contents = pdf_dict_get(ctx, page.obj, PDF_NAME(Contents));
            geometry = read_page_geometry(ctx, page.obj);
        })) {
        return false;
    }
    cap.page_box = geometry.box;
    cap.gstates.push_back(Shadow{});
    Frame page_frame;
    page_frame.resources = resources;
    cap.frames.push_back(std::move(page_frame));
    if (contents == nullptr) {
        return true;
    }

    // Content of hidden optional-content groups is part of the page's
    // objects: every layer is shown while reading, then set back.
    std::vector<int> layers_shown;
    mu_try(ctx, [&] {
        const int n = pdf_count_layers(ctx, doc);
        for (int i = 0; i < n; ++i) {
            layers_shown.push_back(pdf_layer_is_enabled(ctx, doc, i));
        }
        for (int i = 0; i < n; ++i) {
            if (layers_shown[static_cast<std::size_t>(i)] == 0) {
                pdf_enable_layer(ctx, doc, i, 1);
            }
        }
    });

    OwnedDevice device;
    OwnedProcessor processor;
    bool ok = mu_try(ctx, [&] {
        device.slot() = new_recording_device(ctx, cap);
        processor.slot() = pdf_new_run_processor(ctx, device.get(), fz_identity, "View", nullptr, nullptr, nullptr);
    });
    if (ok) {
        cap.processor = processor.get();
        cap.original = *processor.get();
        install_wrappers(*processor.get());
        const ActiveScope scope(cap);
        ok = mu_try(ctx, [&] {
            pdf_process_contents(ctx, processor.get(), doc, resources, contents, nullptr);
            pdf_close_processor(ctx, processor.get());
            fz_close_device(ctx, device.get());
        });
    }

    mu_try(ctx, [&] {
        for (std::size_t i = 0; i < layers_shown.size(); ++i) {
            if (layers_shown[i] == 0) {
                pdf_enable_layer(ctx, doc, static_cast<int>(i), 0);
            }
        }
    });
    finish_page_model(model);
    return ok && !cap.failed;
}

} // namespace quorvane::platform::pdfium
