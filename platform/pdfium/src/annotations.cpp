// Reading a page's annotations: the entries of its /Annots array and their
// subtypes. A handle keeps its dictionary alive until it is closed.
#include "platform/pdfium/src/adapter.hpp"

#include <array>
#include <string_view>

struct qv_annotation {
    pdf_obj* dict = nullptr; // kept
};

namespace quorvane::platform::pdfium {

namespace {

// The /Subtype names in the order of their numbers, from 1.
constexpr std::array<std::string_view, 28> subtype_names = {
    "Text",        "Link",      "FreeText",       "Line",     "Square",    "Circle",    "Polygon",
    "PolyLine",    "Highlight", "Underline",      "Squiggly", "StrikeOut", "Stamp",     "Caret",
    "Ink",         "Popup",     "FileAttachment", "Sound",    "Movie",     "Widget",    "Screen",
    "PrinterMark", "TrapNet",   "Watermark",      "3D",       "RichMedia", "XFAWidget", "Redact"};

pdf_obj* annots_array(fz_context* ctx, const qv_page& page) {
    pdf_obj* annots = pdf_dict_get(ctx, page.obj, PDF_NAME(Annots));
    return pdf_is_array(ctx, annots) ? annots : nullptr;
}

} // namespace

} // namespace quorvane::platform::pdfium

using namespace quorvane::platform::pdfium;

extern "C" {

QV_PDFIUM_EXPORT int FPDFPage_GetAnnotCount(FPDF_PAGE page) {
    return entry(0, [&](fz_context* ctx) {
        int count = 0;
        if (page == nullptr) {
            return count;
        }
        mu_try(ctx, [&] { count = pdf_array_len(ctx, annots_array(ctx, *page)); });
        return count;
    });
}

QV_PDFIUM_EXPORT FPDF_ANNOTATION FPDFPage_GetAnnot(FPDF_PAGE page, int index) {
    return entry(FPDF_ANNOTATION{}, [&](fz_context* ctx) -> FPDF_ANNOTATION {
        if (page == nullptr || index < 0) {
            return nullptr;
        }
        pdf_obj* dict = nullptr;
        mu_try(ctx, [&] {
            pdf_obj* annots = annots_array(ctx, *page);
            if (index >= pdf_array_len(ctx, annots)) {
                return;
            }
            pdf_obj* entry_obj = pdf_array_get(ctx, annots, index);
            if (pdf_is_dict(ctx, entry_obj)) {
                dict = pdf_keep_obj(ctx, entry_obj);
            }
        });
        if (dict == nullptr) {
            return nullptr;
        }
        auto annot = std::make_unique<qv_annotation>();
        annot->dict = dict;
        return annot.release();
    });
}

QV_PDFIUM_EXPORT int FPDFAnnot_GetSubtype(FPDF_ANNOTATION annot) {
    return entry(int{FPDF_ANNOT_UNKNOWN}, [&](fz_context* ctx) {
        int subtype = FPDF_ANNOT_UNKNOWN;
        if (annot == nullptr) {
            return subtype;
        }
        mu_try(ctx, [&] {
            pdf_obj* name = pdf_dict_get(ctx, annot->dict, PDF_NAME(Subtype));
            if (!pdf_is_name(ctx, name)) {
                return;
            }
            const std::string_view text = pdf_to_name(ctx, name);
            for (std::size_t i = 0; i < subtype_names.size(); ++i) {
                if (subtype_names[i] == text) {
                    subtype = static_cast<int>(i) + 1;
                    return;
                }
            }
        });
        return subtype;
    });
}

QV_PDFIUM_EXPORT void FPDFPage_CloseAnnot(FPDF_ANNOTATION annot) {
    entry_void([&](fz_context* ctx) {
        const std::unique_ptr<qv_annotation> owned(annot);
        if (owned) {
            pdf_drop_obj(ctx, owned->dict);
        }
    });
}

} // extern "C"
