// Saving a document through the caller's write-block sink.
//
// The file is first written into memory. An incremental save must append
// one update section to the original bytes, and MuPDF's incremental writer
// reads its output back, seeks and truncates, so the memory output below
// supports all of that. The incremental write uses a snapshot: writing with
// do_incremental would close the update section in the document, and the
// next incremental save of the same document would then be broken.
#include "platform/pdfium/src/adapter.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace quorvane::platform::pdfium {

namespace {

// A seekable, growable in-memory file.
struct MemoryFile {
    unsigned char* data = nullptr;
    std::size_t length = 0;
    std::size_t capacity = 0;
    std::size_t position = 0;

    MemoryFile() = default;
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    ~MemoryFile() { fz_free(library().ctx, data); }
};

void memory_write(fz_context* ctx, void* state, const void* bytes, std::size_t n) {
    auto* file = static_cast<MemoryFile*>(state);
    if (n == 0) {
        return;
    }
    if (n > SIZE_MAX - file->position) {
        fz_throw(ctx, FZ_ERROR_GENERIC, "output too large");
    }
    const std::size_t end = file->position + n;
    if (end > file->capacity) {
        std::size_t grown = std::max<std::size_t>(file->capacity, 1 << 16);
        while (grown < end) {
            grown = grown > SIZE_MAX / 2 ? end : grown * 2;
        }
        file->data = static_cast<unsigned char*>(fz_realloc(ctx, file->data, grown));
        file->capacity = grown;
    }
    if (file->position > file->length) {
        // A seek past the end leaves a gap that reads as zeros.
        std::memset(file->data + file->length, 0, file->position - file->length);
    }
    std::memcpy(file->data + file->position, bytes, n);
    file->position = end;
    file->length = std::max(file->length, end);
}

void memory_seek(fz_context* ctx, void* state, int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(state);
    int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<int64_t>(file->position);
    } else if (whence == SEEK_END) {
        base = static_cast<int64_t>(file->length);
    }
    const int64_t target = base + offset;
    if (target < 0) {
        fz_throw(ctx, FZ_ERROR_GENERIC, "seek before the start of the output");
    }
    file->position = static_cast<std::size_t>(target);
}

int64_t memory_tell(fz_context*, void* state) {
    return static_cast<int64_t>(static_cast<MemoryFile*>(state)->position);
}

void memory_truncate(fz_context*, void* state) {
    auto* file = static_cast<MemoryFile*>(state);
    file->length = std::min(file->length, file->position);
}

fz_stream* memory_as_stream(fz_context* ctx, void* state) {
    auto* file = static_cast<MemoryFile*>(state);
    return fz_open_memory(ctx, file->data, file->length);
}

enum class SaveKind { full, incremental, without_security };

// Puts the standard security handler's own /O and /U (revisions 2 to 4)
// back into the document's /Encrypt dictionary when they differ from the
// values the handler was built from. MuPDF decrypts every
// object it loads after a repair of the cross-reference data, the /Encrypt
// dictionary included, so after a repair that dictionary holds garbled
// strings; written out as they are, no password would open the file again.
// MuPDF errors propagate: call inside mu_try.
void restore_encryption_dictionary(fz_context* ctx, pdf_document* pdf) {
    pdf_crypt* crypt = pdf->crypt;
    if (crypt == nullptr) {
        return;
    }
    pdf_obj* encrypt = pdf_dict_get(ctx, pdf_trailer(ctx, pdf), PDF_NAME(Encrypt));
    if (!pdf_is_dict(ctx, encrypt) || !pdf_name_eq(
                                          ctx,
                                          pdf_dict_get(ctx, encrypt, PDF_NAME(Filter)),
                                          PDF_NAME(Standard))) {
        return;
    }
    // Revisions 5 and 6 derive no key from the object numbers: their
    // values come through a repair unharmed.
    const int revision = pdf_crypt_revision(ctx, crypt);
    if (revision >= 5) {
        return;
    }
    constexpr std::size_t hash_length = 32;
    struct Entry {
        pdf_obj* key;
        const unsigned char* value;
        std::size_t length;
    };
    std::vector<Entry> entries = {
        {PDF_NAME(O), pdf_crypt_owner_password(ctx, crypt), hash_length},
        {PDF_NAME(U), pdf_crypt_user_password(ctx, crypt), hash_length},
    };
    for (const Entry& entry : entries) {
        pdf_obj* current = pdf_dict_get(ctx, encrypt, entry.key);
        if (entry.value == nullptr || current == nullptr) {
            continue; // a handler without the value: the dictionary never had it
        }
        const bool same = pdf_is_string(ctx, current) &&
                          pdf_to_str_len(ctx, current) == entry.length &&
                          std::memcmp(pdf_to_str_buf(ctx, current), entry.value, entry.length) == 0;
        if (!same) {
            pdf_dict_put_string(
                ctx, encrypt, entry.key, reinterpret_cast<const char*>(entry.value), entry.length);
        }
    }
}

// Replaces every object that is listed but cannot be loaded (a token cut
// short, an object stream that cannot be read) with null, so that a full
// write, which loads every object, does not stop at the first one: such an
// object is lost to every reader of this document already.
void null_unreadable_objects(fz_context* ctx, pdf_document* pdf) {
    for (int number = 1; number < pdf_xref_len(ctx, pdf); ++number) {
        const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, pdf, number);
        if (entry == nullptr || (entry->type != 'n' && entry->type != 'o')) {
            continue;
        }
        if (!mu_try(ctx, [&] { pdf_drop_obj(ctx, pdf_load_object(ctx, pdf, number)); })) {
            pdf_update_object(ctx, pdf, number, PDF_NULL);
        }
    }
}

// Writes the document into `file`; MuPDF errors propagate.
void write_document(
    fz_context* ctx,
    pdf_document* pdf,
    SaveKind kind,
    int version,
    MemoryFile& file,
    OwnedOutput& out) {
    out.slot() = fz_new_output(ctx, 0, &file, memory_write, nullptr, nullptr);
    out.get()->seek = memory_seek;
    out.get()->tell = memory_tell;
    out.get()->truncate = memory_truncate;
    out.get()->as_stream = memory_as_stream;
    if (kind != SaveKind::without_security) {
        restore_encryption_dictionary(ctx, pdf);
    }
    if (kind == SaveKind::incremental) {
        pdf_write_snapshot(ctx, pdf, out.get());
    } else {
        null_unreadable_objects(ctx, pdf);
        pdf_write_options options = pdf_default_write_options; // keeps encryption
        if (kind == SaveKind::without_security) {
            options.do_encrypt = PDF_ENCRYPT_NONE;
        }
        const int saved_version = pdf->version;
        if (version > 0) {
            pdf->version = version; // only the header of this file changes
        }
        fz_try(ctx) {
            pdf_write_document(ctx, pdf, out.get(), &options);
        }
        fz_always(ctx) {
            pdf->version = saved_version;
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    }
    fz_close_output(ctx, out.get());
}

FPDF_BOOL save(
    fz_context* ctx,
    FPDF_DOCUMENT document,
    FPDF_FILEWRITE* writer,
    FPDF_DWORD flags,
    int version) {
    if (document == nullptr || writer == nullptr || writer->WriteBlock == nullptr) {
        return 0;
    }
    const SaveKind kind = flags == FPDF_INCREMENTAL       ? SaveKind::incremental
                          : flags == FPDF_REMOVE_SECURITY ? SaveKind::without_security
                                                          : SaveKind::full;
    pdf_document* pdf = document->pdf;
    if (kind == SaveKind::incremental) {
        // A document made in memory has no original bytes to append to, and
        // MuPDF cannot append to a file it had to repair.
        if (document->created_new) {
            return 0;
        }
        int possible = 0;
        if (!mu_try(ctx, [&] { possible = pdf_can_be_saved_incrementally(ctx, pdf); }) ||
            possible == 0) {
            return 0;
        }
    }
    MemoryFile file;
    OwnedOutput out;
    if (!mu_try(ctx, [&] { write_document(ctx, pdf, kind, version, file, out); })) {
        return 0;
    }
    // Handed over in blocks of at most 1 MiB, like a file being written.
    constexpr std::size_t block = 1 << 20;
    for (std::size_t at = 0; at < file.length; at += block) {
        const std::size_t n = std::min(block, file.length - at);
        if (writer->WriteBlock(writer, file.data + at, static_cast<unsigned long>(n)) == 0) {
            return 0;
        }
    }
    return 1;
}

} // namespace

} // namespace quorvane::platform::pdfium

using namespace quorvane::platform::pdfium;

extern "C" {

QV_PDFIUM_EXPORT FPDF_BOOL
FPDF_SaveAsCopy(FPDF_DOCUMENT document, FPDF_FILEWRITE* writer, FPDF_DWORD flags) {
    return entry(
        FPDF_BOOL{0}, [&](fz_context* ctx) { return save(ctx, document, writer, flags, 0); });
}

QV_PDFIUM_EXPORT FPDF_BOOL FPDF_SaveWithVersion(
    FPDF_DOCUMENT document, FPDF_FILEWRITE* writer, FPDF_DWORD flags, int file_version) {
    return entry(FPDF_BOOL{0}, [&](fz_context* ctx) {
        return save(ctx, document, writer, flags, file_version);
    });
}

} // extern "C"
