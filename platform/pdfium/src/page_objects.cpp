// Reading a page's objects: the page's list and form children, types,
// geometry, colours, marked content, clip paths, draw modes, text state and
// image facts. The model behind the handles is built on the first call
// that needs it (page_objects_capture.cpp).
#include "platform/pdfium/src/page_objects.hpp"

namespace quorvane::platform::pdfium {

namespace {

bool is(const qv_pageobject* object, int type) {
    return object != nullptr && object->type == type;
}

FPDF_BOOL answer_color(
    const std::optional<Rgba>& color,
    unsigned int* r,
    unsigned int* g,
    unsigned int* b,
    unsigned int* a) {
    if (!color || r == nullptr || g == nullptr || b == nullptr || a == nullptr) {
        return 0;
    }
    *r = color->r;
    *g = color->g;
    *b = color->b;
    *a = color->a;
    return 1;
}

// The first marked-content identifier around the object, outermost first.
int marked_content_id(fz_context* ctx, const qv_pageobject& object) {
    for (const qv_mark* mark : object.marks) {
        int id = -1;
        mu_try(ctx, [&] {
            pdf_obj* mcid = pdf_dict_get(ctx, mark->params, PDF_NAME(MCID));
            if (pdf_is_int(ctx, mcid)) {
                id = pdf_to_int(ctx, mcid);
            }
        });
        if (id >= 0) {
            return id;
        }
    }
    return -1;
}

} // namespace

} // namespace quorvane::platform::pdfium

using namespace quorvane::platform::pdfium;

extern "C" {

QV_PDFIUM_EXPORT int FPDFPage_CountObjects(FPDF_PAGE page) {
    return entry(-1, [&](fz_context* ctx) {
        if (page == nullptr) {
            return -1;
        }
        return static_cast<int>(page_model(ctx, *page)->top.size());
    });
}

QV_PDFIUM_EXPORT FPDF_PAGEOBJECT FPDFPage_GetObject(FPDF_PAGE page, int index) {
    return entry(FPDF_PAGEOBJECT{}, [&](fz_context* ctx) -> FPDF_PAGEOBJECT {
        if (page == nullptr || index < 0) {
            return nullptr;
        }
        const PageModel* model = page_model(ctx, *page);
        const auto i = static_cast<std::size_t>(index);
        return i < model->top.size() ? model->top[i] : nullptr;
    });
}

QV_PDFIUM_EXPORT int FPDFPageObj_GetType(FPDF_PAGEOBJECT object) {
    return entry(FPDF_PAGEOBJ_UNKNOWN, [&](fz_context*) {
        return object != nullptr ? object->type : FPDF_PAGEOBJ_UNKNOWN;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL FPDFPageObj_GetBounds(
    FPDF_PAGEOBJECT object, float* left, float* bottom, float* right, float* top) {
    return entry(FPDF_BOOL{0}, [&](fz_context*) -> FPDF_BOOL {
        if (object == nullptr || left == nullptr || bottom == nullptr || right == nullptr ||
            top == nullptr) {
            return 0;
        }
        *left = object->bounds.x0;
        *bottom = object->bounds.y0;
        *right = object->bounds.x1;
        *top = object->bounds.y1;
        return 1;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL
FPDFPageObj_GetRotatedBounds(FPDF_PAGEOBJECT object, FS_QUADPOINTSF* quad) {
    return entry(FPDF_BOOL{0}, [&](fz_context*) -> FPDF_BOOL {
        if (object == nullptr || quad == nullptr) {
            return 0;
        }
        const auto& q = object->quad;
        *quad = FS_QUADPOINTSF{q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, q[3].x, q[3].y};
        return 1;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL FPDFPageObj_GetMatrix(FPDF_PAGEOBJECT object, FS_MATRIX* matrix) {
    return entry(FPDF_BOOL{0}, [&](fz_context*) -> FPDF_BOOL {
        if (object == nullptr || matrix == nullptr) {
            return 0;
        }
        const fz_matrix& m = object->matrix;
        *matrix = FS_MATRIX{m.a, m.b, m.c, m.d, m.e, m.f};
        return 1;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL FPDFPageObj_GetFillColor(
    FPDF_PAGEOBJECT object, unsigned int* r, unsigned int* g, unsigned int* b, unsigned int* a) {
    return entry(FPDF_BOOL{0}, [&](fz_context*) -> FPDF_BOOL {
        return object != nullptr ? answer_color(object->fill, r, g, b, a) : 0;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL FPDFPageObj_GetStrokeColor(
    FPDF_PAGEOBJECT object, unsigned int* r, unsigned int* g, unsigned int* b, unsigned int* a) {
    return entry(FPDF_BOOL{0}, [&](fz_context*) -> FPDF_BOOL {
        return object != nullptr ? answer_color(object->stroke, r, g, b, a) : 0;
    });
}

QV_PDFIUM_EXPORT int FPDFPageObj_CountMarks(FPDF_PAGEOBJECT object) {
    return entry(-1, [&](fz_context*) {
        return object != nullptr ? static_cast<int>(object->marks.size()) : -1;
    });
}

QV_PDFIUM_EXPORT FPDF_PAGEOBJECTMARK
FPDFPageObj_GetMark(FPDF_PAGEOBJECT object, unsigned long index) {
    return entry(FPDF_PAGEOBJECTMARK{}, [&](fz_context*) -> FPDF_PAGEOBJECTMARK {
        if (object == nullptr || index >= object->marks.size()) {
            return nullptr;
        }
        return object->marks[index];
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL FPDFPageObjMark_GetName(
    FPDF_PAGEOBJECTMARK mark, void* buffer, unsigned long length, unsigned long* out_length) {
    return entry(FPDF_BOOL{0}, [&](fz_context*) -> FPDF_BOOL {
        if (mark == nullptr || out_length == nullptr) {
            return 0;
        }
        *out_length = answer_bytes(utf16le_with_terminator(mark->name), buffer, length);
        return 1;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL FPDFPageObjMark_GetParamStringValue(
    FPDF_PAGEOBJECTMARK mark,
    FPDF_BYTESTRING key,
    void* buffer,
    unsigned long length,
    unsigned long* out_length) {
    return entry(FPDF_BOOL{0}, [&](fz_context* ctx) -> FPDF_BOOL {
        if (mark == nullptr || key == nullptr || out_length == nullptr || mark->params == nullptr) {
            return 0;
        }
        std::string text;
        bool found = false;
        if (!mu_try(
                ctx,
                [&] {
                    pdf_obj* value = pdf_dict_gets(ctx, mark->params, key);
                    if (pdf_is_string(ctx, value)) {
                        text = pdf_to_text_string(ctx, value);
                        found = true;
                    }
                }) ||
            !found) {
            return 0;
        }
        *out_length = answer_bytes(utf16le_with_terminator(text), buffer, length);
        return 1;
    });
}

QV_PDFIUM_EXPORT int FPDFPageObj_GetMarkedContentID(FPDF_PAGEOBJECT object) {
    return entry(-1, [&](fz_context* ctx) {
        return object != nullptr ? marked_content_id(ctx, *object) : -1;
    });
}

QV_PDFIUM_EXPORT FPDF_CLIPPATH FPDFPageObj_GetClipPath(FPDF_PAGEOBJECT object) {
    return entry(FPDF_CLIPPATH{}, [&](fz_context*) -> FPDF_CLIPPATH {
        // Handles are mutable in the C interface; nothing changes a clip.
        return object != nullptr ? const_cast<qv_clippath*>(object->clip) : nullptr;
    });
}

QV_PDFIUM_EXPORT int FPDFClipPath_CountPaths(FPDF_CLIPPATH clip) {
    return entry(-1, [&](fz_context*) {
        return clip != nullptr ? static_cast<int>(clip->paths.size()) : -1;
    });
}

QV_PDFIUM_EXPORT int FPDFClipPath_CountPathSegments(FPDF_CLIPPATH clip, int path_index) {
    return entry(-1, [&](fz_context*) {
        if (clip == nullptr || path_index < 0 ||
            static_cast<std::size_t>(path_index) >= clip->paths.size()) {
            return -1;
        }
        return static_cast<int>(clip->paths[static_cast<std::size_t>(path_index)].size());
    });
}

QV_PDFIUM_EXPORT FPDF_PATHSEGMENT
FPDFClipPath_GetPathSegment(FPDF_CLIPPATH clip, int path_index, int segment_index) {
    return entry(FPDF_PATHSEGMENT{}, [&](fz_context*) -> FPDF_PATHSEGMENT {
        if (clip == nullptr || path_index < 0 || segment_index < 0 ||
            static_cast<std::size_t>(path_index) >= clip->paths.size()) {
            return nullptr;
        }
        const auto& path = clip->paths[static_cast<std::size_t>(path_index)];
        const auto i = static_cast<std::size_t>(segment_index);
        return i < path.size() ? &path[i] : nullptr;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL FPDFPathSegment_GetPoint(FPDF_PATHSEGMENT segment, float* x, float* y) {
    return entry(FPDF_BOOL{0}, [&](fz_context*) -> FPDF_BOOL {
        if (segment == nullptr || x == nullptr || y == nullptr) {
            return 0;
        }
        *x = segment->x;
        *y = segment->y;
        return 1;
    });
}

QV_PDFIUM_EXPORT int FPDFFormObj_CountObjects(FPDF_PAGEOBJECT form) {
    return entry(-1, [&](fz_context*) {
        return is(form, FPDF_PAGEOBJ_FORM) ? static_cast<int>(form->children.size()) : -1;
    });
}

QV_PDFIUM_EXPORT FPDF_PAGEOBJECT FPDFFormObj_GetObject(FPDF_PAGEOBJECT form, unsigned long index) {
    return entry(FPDF_PAGEOBJECT{}, [&](fz_context*) -> FPDF_PAGEOBJECT {
        if (!is(form, FPDF_PAGEOBJ_FORM) || index >= form->children.size()) {
            return nullptr;
        }
        return form->children[index];
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL
FPDFPath_GetDrawMode(FPDF_PAGEOBJECT path, int* fill_mode, FPDF_BOOL* stroke) {
    return entry(FPDF_BOOL{0}, [&](fz_context*) -> FPDF_BOOL {
        if (!is(path, FPDF_PAGEOBJ_PATH) || fill_mode == nullptr || stroke == nullptr) {
            return 0;
        }
        *fill_mode = path->fill_mode;
        *stroke = path->stroked ? 1 : 0;
        return 1;
    });
}

QV_PDFIUM_EXPORT FPDF_FONT FPDFTextObj_GetFont(FPDF_PAGEOBJECT text) {
    return entry(FPDF_FONT{}, [&](fz_context*) -> FPDF_FONT {
        return is(text, FPDF_PAGEOBJ_TEXT) ? text->font : nullptr;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL FPDFTextObj_GetFontSize(FPDF_PAGEOBJECT text, float* size) {
    return entry(FPDF_BOOL{0}, [&](fz_context*) -> FPDF_BOOL {
        if (!is(text, FPDF_PAGEOBJ_TEXT) || size == nullptr) {
            return 0;
        }
        *size = text->font_size;
        return 1;
    });
}

QV_PDFIUM_EXPORT int FPDFTextObj_GetTextRenderMode(FPDF_PAGEOBJECT text) {
    return entry(FPDF_TEXTRENDERMODE_UNKNOWN, [&](fz_context*) {
        if (!is(text, FPDF_PAGEOBJ_TEXT) || text->render_mode < FPDF_TEXTRENDERMODE_FILL ||
            text->render_mode > FPDF_TEXTRENDERMODE_CLIP) {
            return FPDF_TEXTRENDERMODE_UNKNOWN;
        }
        return text->render_mode;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL
FPDFImageObj_GetImageMetadata(FPDF_PAGEOBJECT image, FPDF_PAGE, FPDF_IMAGEOBJ_METADATA* metadata) {
    return entry(FPDF_BOOL{0}, [&](fz_context* ctx) -> FPDF_BOOL {
        if (!is(image, FPDF_PAGEOBJ_IMAGE) || metadata == nullptr) {
            return 0;
        }
        // Resolution: pixels per inch of the object's extent on the page.
        const float w = image->bounds.x1 - image->bounds.x0;
        const float h = image->bounds.y1 - image->bounds.y0;
        metadata->width = static_cast<unsigned int>(image->image_width);
        metadata->height = static_cast<unsigned int>(image->image_height);
        metadata->horizontal_dpi =
            w > 0 ? static_cast<float>(image->image_width) * 72.0f / w : 0.0f;
        metadata->vertical_dpi = h > 0 ? static_cast<float>(image->image_height) * 72.0f / h : 0.0f;
        metadata->bits_per_pixel = static_cast<unsigned int>(image->bits_per_pixel);
        metadata->colorspace = image->colorspace;
        metadata->marked_content_id = marked_content_id(ctx, *image);
        return 1;
    });
}

} // extern "C"
