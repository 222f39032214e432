// Appearance streams that the library writes into documents as a side
// effect of rendering or of starting the form environment.
#include "platform/pdfium/src/adapter.hpp"

namespace quorvane::platform::pdfium {

namespace {

// Annotation types whose missing normal appearance is created when a page
// is rendered with annotations, so that the stream exists in the document
// afterwards as well.
bool gets_generated_appearance(enum pdf_annot_type type) {
    switch (type) {
    case PDF_ANNOT_CIRCLE:
    case PDF_ANNOT_HIGHLIGHT:
    case PDF_ANNOT_INK:
    case PDF_ANNOT_POPUP:
    case PDF_ANNOT_SQUARE:
    case PDF_ANNOT_SQUIGGLY:
    case PDF_ANNOT_STRIKE_OUT:
    case PDF_ANNOT_TEXT:
    case PDF_ANNOT_UNDERLINE:
        return true;
    default:
        return false;
    }
}

// Marks an annotation for a new appearance that goes into the document.
// MuPDF 1.21 honours the request only in a document with unsaved changes
// (otherwise it draws a throw-away appearance for display alone), so the
// annotation is first written back unchanged, which the new /AP entry
// changes anyway.
void request_appearance(fz_context* ctx, pdf_annot* annot) {
    pdf_obj* obj = pdf_annot_obj(ctx, annot);
    pdf_dict_put(ctx, obj, PDF_NAME(Subtype), pdf_dict_get(ctx, obj, PDF_NAME(Subtype)));
    pdf_annot_request_resynthesis(ctx, annot);
}

} // namespace

void create_missing_appearances(fz_context* ctx, pdf_page* page) {
    bool requested = false;
    for (pdf_annot* annot = pdf_first_annot(ctx, page); annot != nullptr;
         annot = pdf_next_annot(ctx, annot)) {
        if (!gets_generated_appearance(pdf_annot_type(ctx, annot))) {
            continue;
        }
        if (pdf_dict_getp(ctx, pdf_annot_obj(ctx, annot), "AP/N") == nullptr) {
            request_appearance(ctx, annot);
            requested = true;
        }
    }
    if (requested) {
        pdf_update_page(ctx, page);
    }
}

void rebuild_widget_appearances(fz_context* ctx, pdf_page* page) {
    bool requested = false;
    for (pdf_annot* widget = pdf_first_widget(ctx, page); widget != nullptr;
         widget = pdf_next_widget(ctx, widget)) {
        // Text and choice fields show their value through a generated
        // appearance; buttons keep the state appearances they came with,
        // and signature fields are never touched.
        pdf_obj* type = pdf_dict_get_inheritable(ctx, pdf_annot_obj(ctx, widget), PDF_NAME(FT));
        if (pdf_name_eq(ctx, type, PDF_NAME(Tx)) || pdf_name_eq(ctx, type, PDF_NAME(Ch))) {
            request_appearance(ctx, widget);
            requested = true;
        }
    }
    if (requested) {
        pdf_update_page(ctx, page);
    }
}

} // namespace quorvane::platform::pdfium
