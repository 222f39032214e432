// The form-fill environment: its handle, the form type, and drawing the
// form fields of a page. No script ever runs here: JavaScript is disabled
// on every document and the caller's callbacks are never called.
#include "platform/pdfium/src/adapter.hpp"

namespace quorvane::platform::pdfium {

namespace {

pdf_obj* acro_form(fz_context* ctx, pdf_document* pdf) {
    return pdf_dict_getp(ctx, pdf_trailer(ctx, pdf), "Root/AcroForm");
}

// With /NeedAppearances the viewer must build the fields' appearances
// itself; they are built once, when the environment is created, so that
// rendering and saving see them.
void build_field_appearances(fz_context* ctx, pdf_document* pdf) {
    if (!pdf_to_bool(ctx, pdf_dict_gets(ctx, acro_form(ctx, pdf), "NeedAppearances"))) {
        return;
    }
    const int count = pdf_count_pages(ctx, pdf);
    for (int i = 0; i < count; ++i) {
        pdf_page* page = pdf_load_page(ctx, pdf, i);
        fz_try(ctx) {
            rebuild_widget_appearances(ctx, page);
        }
        fz_always(ctx) {
            fz_drop_page(ctx, &page->super);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    }
}

} // namespace

} // namespace quorvane::platform::pdfium

using namespace quorvane::platform::pdfium;

extern "C" {

QV_PDFIUM_EXPORT int FPDF_GetFormType(FPDF_DOCUMENT document) {
    return entry(int{FORMTYPE_NONE}, [&](fz_context* ctx) {
        int type = FORMTYPE_NONE;
        if (document == nullptr) {
            return type;
        }
        mu_try(ctx, [&] {
            pdf_obj* form = acro_form(ctx, document->pdf);
            if (!pdf_is_dict(ctx, form)) {
                return;
            }
            if (pdf_dict_get(ctx, form, PDF_NAME(XFA)) == nullptr) {
                type = FORMTYPE_ACRO_FORM;
                return;
            }
            pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, document->pdf), PDF_NAME(Root));
            type = pdf_to_bool(ctx, pdf_dict_gets(ctx, root, "NeedsRendering"))
                       ? FORMTYPE_XFA_FULL
                       : FORMTYPE_XFA_FOREGROUND;
        });
        return type;
    });
}

QV_PDFIUM_EXPORT FPDF_FORMHANDLE
FPDFDOC_InitFormFillEnvironment(FPDF_DOCUMENT document, FPDF_FORMFILLINFO* info) {
    return entry(FPDF_FORMHANDLE{}, [&](fz_context* ctx) -> FPDF_FORMHANDLE {
        if (document == nullptr || info == nullptr || info->version < 1 || info->version > 3) {
            return nullptr;
        }
        auto form = std::make_unique<qv_form>();
        form->document = document;
        form->info = info;
        // Appearances that cannot be built leave the fields as they are;
        // the environment itself still works.
        mu_try(ctx, [&] {
            pdf_disable_js(ctx, document->pdf);
            build_field_appearances(ctx, document->pdf);
        });
        return form.release();
    });
}

QV_PDFIUM_EXPORT void FPDFDOC_ExitFormFillEnvironment(FPDF_FORMHANDLE form) {
    entry_void([&](fz_context*) { const std::unique_ptr<qv_form> owned(form); });
}

// Nothing is kept per page: the environment holds no focus or edit state
// that a page could own.
QV_PDFIUM_EXPORT void FORM_OnAfterLoadPage(FPDF_PAGE, FPDF_FORMHANDLE) {}

QV_PDFIUM_EXPORT void FORM_OnBeforeClosePage(FPDF_PAGE, FPDF_FORMHANDLE) {}

QV_PDFIUM_EXPORT void FPDF_FFLDraw(
    FPDF_FORMHANDLE form,
    FPDF_BITMAP bitmap,
    FPDF_PAGE page,
    int start_x,
    int start_y,
    int size_x,
    int size_y,
    int rotate,
    int flags) {
    entry_void([&](fz_context* ctx) {
        if (form == nullptr || page == nullptr || page->document != form->document) {
            return;
        }
        render_page_rect(
            ctx, bitmap, page, start_x, start_y, size_x, size_y, rotate, flags, Layer::widgets);
    });
}

} // extern "C"
