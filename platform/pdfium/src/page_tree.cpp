// Page-tree changes: moving, inserting, deleting and importing pages.
#include "platform/pdfium/src/adapter.hpp"

#include <algorithm>
#include <vector>

namespace quorvane::platform::pdfium {

namespace {

// Copies the attributes a page inherits from its parents into the page
// itself, so that moving it under another parent changes nothing about it.
void keep_inherited_attributes(fz_context* ctx, pdf_obj* page) {
    pdf_obj* const keys[] = {
        PDF_NAME(Resources), PDF_NAME(MediaBox), PDF_NAME(CropBox), PDF_NAME(Rotate)};
    for (pdf_obj* key : keys) {
        if (pdf_dict_get(ctx, page, key) != nullptr) {
            continue;
        }
        pdf_obj* value = pdf_dict_get_inheritable(ctx, page, key);
        if (value == nullptr) {
            continue;
        }
        if (pdf_is_indirect(ctx, value)) {
            pdf_dict_put(ctx, page, key, value);
        } else {
            pdf_dict_put_drop(ctx, page, key, pdf_deep_copy_obj(ctx, value));
        }
    }
}

// The page-tree entry of a page as an indirect reference (a page written
// directly into /Kids becomes an object of its own).
pdf_obj* page_reference(fz_context* ctx, pdf_document* pdf, int index) {
    pdf_obj* entry = pdf_lookup_page_obj(ctx, pdf, index);
    if (pdf_is_indirect(ctx, entry)) {
        return pdf_keep_obj(ctx, entry);
    }
    return pdf_add_object(ctx, pdf, entry);
}

bool valid_move(const int* indices, unsigned long length, int dest, int count) {
    if (indices == nullptr || length == 0 || length > static_cast<unsigned long>(count)) {
        return false;
    }
    std::vector<bool> listed(static_cast<std::size_t>(count), false);
    for (unsigned long k = 0; k < length; ++k) {
        const int index = indices[k];
        if (index < 0 || index >= count || listed[static_cast<std::size_t>(index)]) {
            return false;
        }
        listed[static_cast<std::size_t>(index)] = true;
    }
    return dest >= 0 && dest <= count - static_cast<int>(length);
}

int page_count(fz_context* ctx, pdf_document* pdf) {
    int count = -1;
    if (!mu_try(ctx, [&] { count = pdf_count_pages(ctx, pdf); })) {
        return -1;
    }
    return count;
}

} // namespace

} // namespace quorvane::platform::pdfium

using namespace quorvane::platform::pdfium;

extern "C" {

// The listed pages, in the order given, end up starting at `dest_page_index`
// of the new order.
QV_PDFIUM_EXPORT FPDF_BOOL FPDF_MovePages(
    FPDF_DOCUMENT document, const int* page_indices, unsigned long length, int dest_page_index) {
    return entry(FPDF_BOOL{0}, [&](fz_context* ctx) -> FPDF_BOOL {
        if (document == nullptr) {
            return 0;
        }
        forget_page_map(ctx, *document);
        pdf_document* pdf = document->pdf;
        const int count = page_count(ctx, pdf);
        if (count < 0 || !valid_move(page_indices, length, dest_page_index, count)) {
            return 0;
        }
        std::vector<pdf_obj*> pages(length, nullptr);
        std::vector<int> descending(page_indices, page_indices + length);
        std::sort(descending.begin(), descending.end(), std::greater<>());
        const bool ok = mu_try(ctx, [&] {
            for (unsigned long k = 0; k < length; ++k) {
                pages[k] = page_reference(ctx, pdf, page_indices[k]);
                keep_inherited_attributes(ctx, pages[k]);
            }
            for (int index : descending) {
                pdf_delete_page(ctx, pdf, index);
            }
            for (unsigned long k = 0; k < length; ++k) {
                pdf_insert_page(ctx, pdf, dest_page_index + static_cast<int>(k), pages[k]);
            }
        });
        for (pdf_obj* page : pages) {
            pdf_drop_obj(ctx, page);
        }
        return ok ? 1 : 0;
    });
}

// A blank page of the given size in points; the index is clamped into the
// document, so any index past the end appends.
QV_PDFIUM_EXPORT FPDF_PAGE
FPDFPage_New(FPDF_DOCUMENT document, int page_index, double width, double height) {
    return entry(FPDF_PAGE{}, [&](fz_context* ctx) -> FPDF_PAGE {
        if (document == nullptr || !(width > 0) || !(height > 0)) {
            return nullptr;
        }
        forget_page_map(ctx, *document);
        pdf_document* pdf = document->pdf;
        const int count = page_count(ctx, pdf);
        if (count < 0) {
            return nullptr;
        }
        const int at = std::clamp(page_index, 0, count);
        auto page = std::make_unique<qv_page>();
        page->document = document;
        pdf_obj* ref = nullptr;
        const bool ok = mu_try(ctx, [&] {
            ref = pdf_add_new_dict(ctx, pdf, 4);
            pdf_dict_put(ctx, ref, PDF_NAME(Type), PDF_NAME(Page));
            pdf_dict_put_rect(
                ctx,
                ref,
                PDF_NAME(MediaBox),
                fz_make_rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
            pdf_dict_put_int(ctx, ref, PDF_NAME(Rotate), 0);
            pdf_dict_put_dict(ctx, ref, PDF_NAME(Resources), 0);
            pdf_insert_page(ctx, pdf, at, ref);
        });
        if (!ok) {
            pdf_drop_obj(ctx, ref);
            return nullptr;
        }
        page->obj = ref; // the reference we made is the page handle's
        return page.release();
    });
}

QV_PDFIUM_EXPORT void FPDFPage_Delete(FPDF_DOCUMENT document, int page_index) {
    entry_void([&](fz_context* ctx) {
        if (document == nullptr) {
            return;
        }
        const int count = page_count(ctx, document->pdf);
        if (page_index < 0 || page_index >= count) {
            return;
        }
        forget_page_map(ctx, *document);
        mu_try(ctx, [&] { pdf_delete_page(ctx, document->pdf, page_index); });
    });
}

// Copies the listed pages of `src` (all of them for a null list), in that
// order, into `dest` starting at `index`. Every index is checked before
// anything is copied.
QV_PDFIUM_EXPORT FPDF_BOOL FPDF_ImportPagesByIndex(
    FPDF_DOCUMENT dest,
    FPDF_DOCUMENT src,
    const int* page_indices,
    unsigned long length,
    int index) {
    return entry(FPDF_BOOL{0}, [&](fz_context* ctx) -> FPDF_BOOL {
        // Importing a document into itself would list the same page objects
        // twice in one page tree.
        if (dest == nullptr || src == nullptr || dest == src) {
            return 0;
        }
        const int src_count = page_count(ctx, src->pdf);
        const int dest_count = page_count(ctx, dest->pdf);
        if (src_count < 0 || dest_count < 0) {
            return 0;
        }
        std::vector<int> wanted;
        if (page_indices == nullptr) {
            for (int i = 0; i < src_count; ++i) {
                wanted.push_back(i);
            }
        } else {
            wanted.assign(page_indices, page_indices + length);
        }
        if (wanted.empty()) {
            return 0;
        }
        for (int i : wanted) {
            if (i < 0 || i >= src_count) {
                return 0;
            }
        }
        const int at = std::clamp(index, 0, dest_count);
        forget_page_map(ctx, *dest);
        pdf_graft_map* map = nullptr;
        const bool ok = mu_try(ctx, [&] {
            map = pdf_new_graft_map(ctx, dest->pdf);
            for (std::size_t k = 0; k < wanted.size(); ++k) {
                pdf_graft_mapped_page(ctx, map, at + static_cast<int>(k), src->pdf, wanted[k]);
            }
        });
        pdf_drop_graft_map(ctx, map);
        return ok ? 1 : 0;
    });
}

} // extern "C"
