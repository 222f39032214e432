// Signature fields of the interactive form.
#include "platform/pdfium/src/adapter.hpp"

#include <cstring>
#include <set>

namespace quorvane::platform::pdfium {

namespace {

constexpr int max_field_depth = 64;

// Collects the terminal fields of the field tree whose (inherited) type is
// /Sig. Nodes already seen are skipped, so a cyclic /Kids ends. C++
// containers belong to the caller; this function keeps only plain locals,
// as MuPDF errors leave it by longjmp.
void collect_signature_fields(
    fz_context* ctx, pdf_obj* field, int depth, std::set<int>& seen, std::vector<pdf_obj*>& found) {
    if (depth > max_field_depth || !pdf_is_dict(ctx, field)) {
        return;
    }
    if (pdf_is_indirect(ctx, field) && !seen.insert(pdf_to_num(ctx, field)).second) {
        return;
    }
    pdf_obj* kids = pdf_dict_get(ctx, field, PDF_NAME(Kids));
    bool has_child_fields = false;
    for (int i = 0, n = pdf_array_len(ctx, kids); i < n; ++i) {
        pdf_obj* kid = pdf_array_get(ctx, kids, i);
        // Kids with a partial name are fields; the others are its widgets.
        if (pdf_dict_get(ctx, kid, PDF_NAME(T)) != nullptr) {
            has_child_fields = true;
            collect_signature_fields(ctx, kid, depth + 1, seen, found);
        }
    }
    if (!has_child_fields &&
        pdf_name_eq(ctx, pdf_dict_get_inheritable(ctx, field, PDF_NAME(FT)), PDF_NAME(Sig))) {
        found.push_back(pdf_resolve_indirect(ctx, field));
    }
}

} // namespace

} // namespace quorvane::platform::pdfium

using namespace quorvane::platform::pdfium;

extern "C" {

QV_PDFIUM_EXPORT int FPDF_GetSignatureCount(FPDF_DOCUMENT document) {
    return entry(-1, [&](fz_context* ctx) {
        if (document == nullptr) {
            return -1;
        }
        std::set<int> seen;
        std::vector<pdf_obj*> fields;
        if (!mu_try(ctx, [&] {
                pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, document->pdf), PDF_NAME(Root));
                pdf_obj* list = pdf_dict_getp(ctx, root, "AcroForm/Fields");
                for (int i = 0, n = pdf_array_len(ctx, list); i < n; ++i) {
                    collect_signature_fields(ctx, pdf_array_get(ctx, list, i), 0, seen, fields);
                }
            })) {
            fields.clear();
        }
        // Earlier handles stay alive until the document closes.
        document->signatures.clear();
        document->signature_records.reserve(document->signature_records.size() + fields.size());
        for (pdf_obj* field : fields) {
            auto record = std::make_unique<qv_signature>();
            record->field = pdf_keep_obj(ctx, field);
            document->signatures.push_back(record.get());
            document->signature_records.push_back(std::move(record));
        }
        return static_cast<int>(document->signatures.size());
    });
}

QV_PDFIUM_EXPORT FPDF_SIGNATURE FPDF_GetSignatureObject(FPDF_DOCUMENT document, int index) {
    return entry(FPDF_SIGNATURE{}, [&](fz_context*) -> FPDF_SIGNATURE {
        if (document == nullptr || index < 0 ||
            static_cast<std::size_t>(index) >= document->signatures.size()) {
            return nullptr;
        }
        return document->signatures[static_cast<std::size_t>(index)];
    });
}

QV_PDFIUM_EXPORT unsigned long
FPDFSignatureObj_GetContents(FPDF_SIGNATURE signature, void* buffer, unsigned long length) {
    return entry(0ul, [&](fz_context* ctx) -> unsigned long {
        if (signature == nullptr) {
            return 0;
        }
        const char* bytes = nullptr;
        std::size_t size = 0;
        if (!mu_try(ctx, [&] {
                pdf_obj* value = pdf_dict_get_inheritable(ctx, signature->field, PDF_NAME(V));
                pdf_obj* contents = pdf_dict_get(ctx, value, PDF_NAME(Contents));
                if (pdf_is_string(ctx, contents)) {
                    bytes = pdf_to_str_buf(ctx, contents);
                    size = pdf_to_str_len(ctx, contents);
                }
            })) {
            return 0;
        }
        if (buffer != nullptr && length >= size && size > 0) {
            std::memcpy(buffer, bytes, size);
        }
        return static_cast<unsigned long>(size);
    });
}

} // extern "C"
