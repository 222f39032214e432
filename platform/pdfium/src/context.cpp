// The process-wide MuPDF context, the library lock and the last error.
#include "platform/pdfium/src/adapter.hpp"

namespace quorvane::platform::pdfium {

namespace {

// MuPDF reports warnings and errors on standard error by default; the
// program has its own logging and answers failures through return values.
void ignore_message(void*, const char*) {}

} // namespace

Library& library() {
    // Never destroyed: handles may still be closed by other libraries'
    // destructors while the process ends.
    static Library* const instance = new Library();
    return *instance;
}

bool ensure_context(Library& lib) {
    if (lib.ctx != nullptr) {
        return true;
    }
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (ctx == nullptr) {
        return false;
    }
    fz_set_warning_callback(ctx, ignore_message, nullptr);
    fz_set_error_callback(ctx, ignore_message, nullptr);
    lib.ctx = ctx;
    return true;
}

void set_last_error(unsigned long code) {
    library().last_error = code;
}

} // namespace quorvane::platform::pdfium

using namespace quorvane::platform::pdfium;

extern "C" {

QV_PDFIUM_EXPORT void FPDF_InitLibrary(void) {
    entry_void([](fz_context*) {});
}

// The program never shuts the engine down; a library shared by two binding
// tables must not lose its context under the other one either.
QV_PDFIUM_EXPORT void FPDF_DestroyLibrary(void) {}

QV_PDFIUM_EXPORT unsigned long FPDF_GetLastError(void) {
    try {
        Library& lib = library();
        std::lock_guard lock(lib.mutex);
        return lib.last_error;
    } catch (...) {
        return FPDF_ERR_UNKNOWN;
    }
}

} // extern "C"
