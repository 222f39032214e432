#include "core/src/engine/pdfium_bindings.hpp"

#include <dlfcn.h>
#include <fmt/format.h>

#include <string>
#include <utility>

namespace quorvane::core::engine {

namespace {

struct ProcessSlot {
    std::mutex mutex{};
    std::condition_variable filled{};
    BindingsPtr bindings{}; // set once, never emptied
};

ProcessSlot& process_slot() {
    static ProcessSlot slot;
    return slot;
}

std::string loader_error() {
    const char* text = dlerror();
    return text != nullptr ? std::string(text) : std::string("erreur inconnue du chargeur");
}

} // namespace

std::mutex& binding_call_mutex() {
    static std::mutex mutex;
    return mutex;
}

PdfiumBindings::~PdfiumBindings() {
    if (library_ != nullptr) {
        dlclose(library_);
    }
}

std::expected<BindingsPtr, error::EngineError>
load_pdfium_bindings(const std::filesystem::path& path) {
    if (installed_process_bindings() != nullptr) {
        return std::unexpected(error::binding_error("liaisons PDFium du processus déjà établies"));
    }
    if (path.native().find('\0') != std::string::npos) {
        return std::unexpected(error::binding_error("chemin contenant un octet NUL"));
    }
    // A bare file name would make the loader search its own directories
    // instead of opening the file that was found in the current folder.
    const std::string file =
        path.native().find('/') == std::string::npos ? "./" + path.native() : path.native();
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::unexpected(error::binding_error(loader_error()));
    }
    PdfiumFunctions functions;
    std::string missing;
#define QUORVANE_PDFIUM_BIND(name)                                                                 \
    if (missing.empty()) {                                                                         \
        dlerror();                                                                                 \
        void* symbol = dlsym(library, #name);                                                      \
        if (symbol == nullptr) {                                                                   \
            missing = fmt::format("point d'entrée {} absent : {}", #name, loader_error());         \
        } else {                                                                                   \
            functions.name = reinterpret_cast<decltype(functions.name)>(symbol);                   \
        }                                                                                          \
    }
    QUORVANE_PDFIUM_ENTRY_POINTS(QUORVANE_PDFIUM_BIND)
#undef QUORVANE_PDFIUM_BIND
    if (!missing.empty()) {
        dlclose(library);
        return std::unexpected(error::binding_error(std::move(missing)));
    }
    return std::make_shared<const PdfiumBindings>(library, functions);
}

void install_process_bindings(BindingsPtr bindings) {
    ProcessSlot& slot = process_slot();
    std::unique_lock lock(slot.mutex);
    if (slot.bindings) {
        return; // another caller was first; this table is dropped
    }
    // The engine is initialised once for the process and never destroyed.
    bindings->call<&PdfiumFunctions::FPDF_InitLibrary>();
    slot.bindings = std::move(bindings);
    lock.unlock();
    slot.filled.notify_all();
}

const PdfiumBindings& process_bindings() {
    ProcessSlot& slot = process_slot();
    std::unique_lock lock(slot.mutex);
    slot.filled.wait(lock, [&] { return slot.bindings != nullptr; });
    return *slot.bindings;
}

const PdfiumBindings* installed_process_bindings() {
    ProcessSlot& slot = process_slot();
    std::lock_guard lock(slot.mutex);
    return slot.bindings.get();
}

} // namespace quorvane::core::engine
