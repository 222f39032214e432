// Captures a page's objects by running its content through MuPDF's own
// interpreter: the operators of a run processor are replaced by wrappers
// (the originals are kept and called) and the processor draws onto the
// recording device of page_objects_device.cpp.
//
// The wrappers decide what an object is: one text object per text-showing
// operator, one path per painting operator, one object per image, shading
// and form XObject; they shadow the parts of the graphics state the model
// needs (CTM, font, size, rendering mode) and the marked content. The
// device reports what each object drew. Content MuPDF runs on its own while
// drawing an object (pattern cells, soft masks) passes through without
// making objects.
//
// MuPDF errors unwind with longjmp through these wrappers: no frame that
// can be unwound holds an object with a destructor, the wrappers restore
// their state in fz_always before passing an error on, MuPDF calls made for
// the model itself run inside mu_try, and no C++ exception leaves a
// wrapper.
#include "platform/pdfium/src/page_objects_capture.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace quorvane::platform::pdfium {

namespace {

using namespace capture;

// The capture running on this thread; set only while the content runs.
thread_local Capture* active = nullptr;

struct ActiveScope {
    explicit ActiveScope(Capture& capture) { active = &capture; }
    ActiveScope(const ActiveScope&) = delete;
    ActiveScope& operator=(const ActiveScope&) = delete;
    ~ActiveScope() { active = nullptr; }
};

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

void op_cm(
    fz_context* ctx, pdf_processor* proc, float a, float b, float c, float d, float e, float f) {
    Capture& cap = *active;
    if (!nested(cap)) {
        Shadow& s = cap.gstates.back();
        s.ctm = fz_concat(fz_make_matrix(a, b, c, d, e, f), s.ctm);
    }
    cap.original.op_cm(ctx, proc, a, b, c, d, e, f);
}

void op_Tf(
    fz_context* ctx, pdf_processor* proc, const char* name, pdf_font_desc* font, float size) {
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

template <PaintOp pdf_processor::* Member, int FillMode, bool Stroke>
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
void show_text(
    fz_context* ctx, Capture& cap, pdf_processor* proc, qv_pageobject* object, Call&& call) {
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
            pdf_obj* xobject =
                pdf_dict_gets(ctx, pdf_dict_get(ctx, resources, PDF_NAME(XObject)), name);
            colorspace = colorspace_kind(
                ctx, pdf_dict_get(ctx, xobject, PDF_NAME(ColorSpace)), resources, true);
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

void op_Do_form(
    fz_context* ctx,
    pdf_processor* proc,
    const char* name,
    pdf_obj* form,
    pdf_obj* page_resources) {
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

bool capture_content(
    fz_context* ctx,
    qv_document& document,
    pdf_obj* resources,
    pdf_obj* contents,
    fz_rect box,
    PageModel& model) {
    Capture cap;
    cap.document = &document;
    cap.model = &model;
    cap.page_box = box;
    cap.gstates.push_back(Shadow{});
    Frame top_frame;
    top_frame.resources = resources;
    cap.frames.push_back(std::move(top_frame));
    if (contents == nullptr) {
        return true;
    }
    pdf_document* doc = document.pdf;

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
        processor.slot() = pdf_new_run_processor(
            ctx, device.get(), fz_identity, "View", nullptr, nullptr, nullptr);
    });
    if (ok) {
        cap.original = *processor.get();
        install_wrappers(*processor.get());
        const ActiveScope scope(cap);
        ok = mu_try(ctx, [&] {
            pdf_process_contents(ctx, processor.get(), doc, resources, contents, nullptr);
            pdf_close_processor(ctx, processor.get());
            fz_close_device(ctx, device.get());
        });
    }

    release_glyph_facts(ctx, cap.glyph_facts);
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

constexpr std::size_t initial_glyph_capacity = 4096;

bool capture_page(fz_context* ctx, qv_page& page, PageModel& model) {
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
    // Room for the glyphs of a full page of text up front: growing the list
    // step by step from nothing copies it into fresh memory many times over.
    model.glyphs.reserve(initial_glyph_capacity);
    return capture_content(ctx, *page.document, resources, contents, geometry.box, model);
}

} // namespace quorvane::platform::pdfium
