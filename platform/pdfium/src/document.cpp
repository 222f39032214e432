// Opening, creating and closing documents, and the document-level queries.
#include "platform/pdfium/src/adapter.hpp"

#include <string>

namespace quorvane::platform::pdfium {

namespace {

// Permission words of the standard security handler as the interface
// reports them (ISO 32000-1, table 22): bits 1-2 clear, the reserved bits
// 7-8 and 13-32 set.
unsigned long normalised_permissions(std::uint32_t p) {
    return static_cast<unsigned long>((p & 0xFFFFFFFCu) | 0xFFFFF0C0u);
}

unsigned long load_error_for(const char* message) {
    const std::string text = message != nullptr ? message : "";
    // MuPDF refuses unknown security handlers and malformed encryption
    // dictionaries while opening; everything else is a format error.
    if (text.find("encryption") != std::string::npos || text.find("crypt") != std::string::npos) {
        return FPDF_ERR_SECURITY;
    }
    return FPDF_ERR_FORMAT;
}

void close_document(fz_context* ctx, qv_document* document) {
    for (const auto& record : document->signature_records) {
        pdf_drop_obj(ctx, record->field);
    }
    for (const auto& font : document->fonts) {
        pdf_drop_font(ctx, font->desc);
        pdf_drop_obj(ctx, font->dict);
    }
    forget_page_map(ctx, *document);
    pdf_drop_document(ctx, document->pdf);
    const std::unique_ptr<qv_document> owned(document);
}

} // namespace

} // namespace quorvane::platform::pdfium

using namespace quorvane::platform::pdfium;

extern "C" {

QV_PDFIUM_EXPORT FPDF_DOCUMENT
FPDF_LoadMemDocument64(const void* data, size_t size, FPDF_BYTESTRING password) {
    return entry(FPDF_DOCUMENT{}, [&](fz_context* ctx) -> FPDF_DOCUMENT {
        if (data == nullptr || size == 0) {
            set_last_error(FPDF_ERR_FORMAT);
            return nullptr;
        }
        auto record = std::make_unique<qv_document>();
        fz_stream* stream = nullptr;
        pdf_document* pdf = nullptr;
        const bool opened = mu_try(ctx, [&] {
            // The caller's bytes are read in place; they outlive the document.
            stream = fz_open_memory(ctx, static_cast<const unsigned char*>(data), size);
            pdf = pdf_open_document_with_stream(ctx, stream);
        });
        const unsigned long failure =
            opened ? FPDF_ERR_SUCCESS : load_error_for(fz_caught_message(ctx));
        fz_drop_stream(ctx, stream);
        if (!opened) {
            set_last_error(failure);
            return nullptr;
        }
        record->pdf = pdf;

        // Authenticate exactly once, last, with the password given (the
        // empty one when none): asking MuPDF whether a password is needed
        // after this would re-authenticate with "" and corrupt the key.
        int auth = 1;
        bool has_catalog = false;
        const bool checked = mu_try(ctx, [&] {
            pdf_disable_js(ctx, pdf);
            has_catalog =
                pdf_is_dict(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, pdf), PDF_NAME(Root)));
            if (pdf->crypt != nullptr) {
                auth = pdf_authenticate_password(ctx, pdf, password != nullptr ? password : "");
            }
        });
        if (!checked || auth == 0 || !has_catalog) {
            set_last_error(
                !checked    ? FPDF_ERR_FORMAT
                : auth == 0 ? FPDF_ERR_PASSWORD
                            : FPDF_ERR_FORMAT);
            close_document(ctx, record.release());
            return nullptr;
        }
        // Read only once the document is decrypted: page objects may be
        // anywhere, object streams included.
        normalise_page_tree(ctx, pdf);
        // An empty password never unlocks the owner's rights: only a
        // password actually given and matching the owner's does.
        record->owner = (auth & 4) != 0 && password != nullptr && password[0] != '\0';
        set_last_error(FPDF_ERR_SUCCESS);
        return record.release();
    });
}

QV_PDFIUM_EXPORT FPDF_DOCUMENT FPDF_CreateNewDocument(void) {
    return entry(FPDF_DOCUMENT{}, [&](fz_context* ctx) -> FPDF_DOCUMENT {
        auto record = std::make_unique<qv_document>();
        pdf_document* pdf = nullptr;
        if (!mu_try(ctx, [&] {
                pdf = pdf_create_document(ctx);
                pdf_disable_js(ctx, pdf);
            })) {
            if (pdf != nullptr) {
                pdf_drop_document(ctx, pdf);
            }
            set_last_error(FPDF_ERR_UNKNOWN);
            return nullptr;
        }
        record->pdf = pdf;
        record->created_new = true;
        return record.release();
    });
}

QV_PDFIUM_EXPORT void FPDF_CloseDocument(FPDF_DOCUMENT document) {
    entry_void([&](fz_context* ctx) {
        if (document != nullptr) {
            close_document(ctx, document);
        }
    });
}

QV_PDFIUM_EXPORT int FPDF_GetPageCount(FPDF_DOCUMENT document) {
    return entry(0, [&](fz_context* ctx) {
        int count = 0;
        if (document == nullptr ||
            !mu_try(ctx, [&] { count = pdf_count_pages(ctx, document->pdf); })) {
            return 0;
        }
        return count;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL FPDF_GetFileVersion(FPDF_DOCUMENT document, int* version) {
    return entry(FPDF_BOOL{0}, [&](fz_context*) -> FPDF_BOOL {
        // A document made in memory has no file header to report.
        if (document == nullptr || version == nullptr || document->created_new ||
            document->pdf->version <= 0) {
            return 0;
        }
        *version = document->pdf->version;
        return 1;
    });
}

QV_PDFIUM_EXPORT int FPDF_GetSecurityHandlerRevision(FPDF_DOCUMENT document) {
    return entry(-1, [&](fz_context* ctx) {
        if (document == nullptr || document->pdf->crypt == nullptr) {
            return -1;
        }
        int revision = -1;
        mu_try(ctx, [&] { revision = pdf_crypt_revision(ctx, document->pdf->crypt); });
        return revision;
    });
}

QV_PDFIUM_EXPORT unsigned long FPDF_GetDocPermissions(FPDF_DOCUMENT document) {
    return entry(0ul, [&](fz_context* ctx) -> unsigned long {
        if (document == nullptr) {
            return 0;
        }
        if (document->pdf->crypt == nullptr) {
            return 0xFFFFFFFFul;
        }
        if (document->owner) {
            return normalised_permissions(0xFFFFFFFFu);
        }
        int p = 0;
        mu_try(ctx, [&] { p = pdf_crypt_permissions(ctx, document->pdf->crypt); });
        return normalised_permissions(static_cast<std::uint32_t>(p));
    });
}

QV_PDFIUM_EXPORT unsigned long FPDF_GetDocUserPermissions(FPDF_DOCUMENT document) {
    return entry(0ul, [&](fz_context* ctx) -> unsigned long {
        if (document == nullptr) {
            return 0;
        }
        if (document->pdf->crypt == nullptr) {
            return 0xFFFFFFFFul;
        }
        int p = 0;
        mu_try(ctx, [&] { p = pdf_crypt_permissions(ctx, document->pdf->crypt); });
        return normalised_permissions(static_cast<std::uint32_t>(p));
    });
}

QV_PDFIUM_EXPORT unsigned long
FPDF_GetMetaText(FPDF_DOCUMENT document, FPDF_BYTESTRING tag, void* buffer, unsigned long length) {
    return entry(0ul, [&](fz_context* ctx) -> unsigned long {
        if (document == nullptr || tag == nullptr) {
            return 0;
        }
        const char* utf8 = nullptr;
        if (!mu_try(ctx, [&] {
                pdf_obj* info = pdf_dict_get(ctx, pdf_trailer(ctx, document->pdf), PDF_NAME(Info));
                utf8 = pdf_to_text_string(ctx, pdf_dict_gets(ctx, info, tag));
            })) {
            return 0;
        }
        return answer_bytes(utf16le_with_terminator(utf8 != nullptr ? utf8 : ""), buffer, length);
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL FPDFCatalog_IsTagged(FPDF_DOCUMENT document) {
    return entry(FPDF_BOOL{0}, [&](fz_context* ctx) -> FPDF_BOOL {
        if (document == nullptr) {
            return 0;
        }
        bool marked = false;
        mu_try(ctx, [&] {
            pdf_obj* value = pdf_dict_getp(
                ctx,
                pdf_dict_get(ctx, pdf_trailer(ctx, document->pdf), PDF_NAME(Root)),
                "MarkInfo/Marked");
            marked = pdf_is_bool(ctx, value) ? pdf_to_bool(ctx, value) != 0
                                             : pdf_to_int(ctx, value) != 0;
        });
        return marked ? 1 : 0;
    });
}

} // extern "C"
