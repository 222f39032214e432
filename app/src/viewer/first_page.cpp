#include "app/src/viewer/first_page.hpp"

#include "platform/pdfium/include/pdfium_abi.h"

#include <fmt/format.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

namespace quorvane::app::viewer {

namespace {

namespace fs = std::filesystem;

struct Bindings {
    decltype(&FPDF_InitLibrary) init_library = nullptr;
    decltype(&FPDF_LoadMemDocument64) load_mem_document = nullptr;
    decltype(&FPDF_GetLastError) get_last_error = nullptr;
    decltype(&FPDF_CloseDocument) close_document = nullptr;
    decltype(&FPDF_GetPageCount) get_page_count = nullptr;
    decltype(&FPDF_LoadPage) load_page = nullptr;
    decltype(&FPDF_ClosePage) close_page = nullptr;
    decltype(&FPDF_GetPageWidthF) page_width = nullptr;
    decltype(&FPDF_GetPageHeightF) page_height = nullptr;
    decltype(&FPDFBitmap_CreateEx) bitmap_create_ex = nullptr;
    decltype(&FPDFBitmap_Destroy) bitmap_destroy = nullptr;
    decltype(&FPDF_RenderPageBitmap) render_page_bitmap = nullptr;
};

template <class F>
bool bind(void* library, const char* name, F& slot) {
    slot = reinterpret_cast<F>(dlsym(library, name));
    return slot != nullptr;
}

// Where the rendering engine is looked for: the folder PDFIUM_DYNAMIC_LIB_PATH
// names, then the executable's own folder.
std::vector<fs::path> library_candidates() {
    std::vector<fs::path> out;
    if (const char* dir = std::getenv("PDFIUM_DYNAMIC_LIB_PATH")) {
        out.push_back(fs::path(dir) / "libpdfium.so");
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) {
        out.push_back(exe.parent_path() / "libpdfium.so");
    }
    return out;
}

std::expected<const Bindings*, std::string> load_bindings() {
    static std::once_flag once;
    static Bindings bindings;
    static std::string failure;
    std::call_once(once, [] {
        std::vector<std::string> tried;
        for (const fs::path& candidate : library_candidates()) {
            tried.push_back(candidate.string());
            void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!library) {
                continue;
            }
            Bindings b;
            const bool complete = bind(library, "FPDF_InitLibrary", b.init_library) &&
                                  bind(library, "FPDF_LoadMemDocument64", b.load_mem_document) &&
                                  bind(library, "FPDF_GetLastError", b.get_last_error) &&
                                  bind(library, "FPDF_CloseDocument", b.close_document) &&
                                  bind(library, "FPDF_GetPageCount", b.get_page_count) &&
                                  bind(library, "FPDF_LoadPage", b.load_page) &&
                                  bind(library, "FPDF_ClosePage", b.close_page) &&
                                  bind(library, "FPDF_GetPageWidthF", b.page_width) &&
                                  bind(library, "FPDF_GetPageHeightF", b.page_height) &&
                                  bind(library, "FPDFBitmap_CreateEx", b.bitmap_create_ex) &&
                                  bind(library, "FPDFBitmap_Destroy", b.bitmap_destroy) &&
                                  bind(library, "FPDF_RenderPageBitmap", b.render_page_bitmap);
            if (!complete) {
                dlclose(library);
                continue;
            }
            // The library stays loaded for the life of the process.
            b.init_library();
            bindings = b;
            return;
        }
        std::string list;
        for (const auto& t : tried) {
            list += (list.empty() ? "" : ", ") + t;
        }
        failure = fmt::format("bibliothèque PDFium introuvable (emplacements essayés : {})", list);
    });
    if (!failure.empty()) {
        return std::unexpected(failure);
    }
    return &bindings;
}

std::string load_error_text(unsigned long code) {
    switch (code) {
    case FPDF_ERR_FILE:
        return "fichier illisible";
    case FPDF_ERR_FORMAT:
        return "ce fichier n'est pas un PDF lisible";
    case FPDF_ERR_PASSWORD:
        return "document protégé par un mot de passe";
    case FPDF_ERR_SECURITY:
        return "protection du document non prise en charge";
    default:
        return "erreur inconnue du moteur PDF";
    }
}

} // namespace

std::expected<ui::PageImage, std::string> render_first_page(const fs::path& path, int width) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return std::unexpected(fmt::format("fichier introuvable : {}", path.string()));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::unexpected(fmt::format("fichier illisible : {}", path.string()));
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        return std::unexpected(fmt::format("fichier illisible : {}", path.string()));
    }

    auto loaded = load_bindings();
    if (!loaded) {
        return std::unexpected(loaded.error());
    }
    const Bindings& pdf = **loaded;

    // The engine reads the bytes lazily: they outlive the document below.
    const auto close_document = [&pdf](qv_document* d) { pdf.close_document(d); };
    std::unique_ptr<qv_document, decltype(close_document)> document(
        pdf.load_mem_document(bytes.data(), bytes.size(), nullptr), close_document);
    if (!document) {
        return std::unexpected(
            fmt::format("{} : {}", path.filename().string(), load_error_text(pdf.get_last_error())));
    }
    if (pdf.get_page_count(document.get()) < 1) {
        return std::unexpected(fmt::format("{} : le document n'a aucune page", path.filename().string()));
    }
    const auto close_page = [&pdf](qv_page* p) { pdf.close_page(p); };
    std::unique_ptr<qv_page, decltype(close_page)> page(pdf.load_page(document.get(), 0), close_page);
    if (!page) {
        return std::unexpected(fmt::format("{} : page 1 illisible", path.filename().string()));
    }
    const float page_width = pdf.page_width(page.get());
    const float page_height = pdf.page_height(page.get());
    if (!(page_width > 0) || !(page_height > 0)) {
        return std::unexpected(fmt::format("{} : page 1 sans dimensions", path.filename().string()));
    }
    ui::PageImage image;
    image.width = std::max(1, width);
    image.height = std::clamp(
        static_cast<int>(std::lround(static_cast<double>(image.width) * page_height / page_width)), 1, 16384);
    image.rgba.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, 0xFF);

    const auto destroy_bitmap = [&pdf](qv_bitmap* b) { pdf.bitmap_destroy(b); };
    std::unique_ptr<qv_bitmap, decltype(destroy_bitmap)> bitmap(
        pdf.bitmap_create_ex(image.width, image.height, FPDFBitmap_BGRA, image.rgba.data(), image.width * 4),
        destroy_bitmap);
    if (!bitmap) {
        return std::unexpected(fmt::format("{} : image de la page impossible à créer", path.filename().string()));
    }
    pdf.render_page_bitmap(
        bitmap.get(), page.get(), 0, 0, image.width, image.height, 0, FPDF_ANNOT | FPDF_REVERSE_BYTE_ORDER);
    return image;
}

} // namespace quorvane::app::viewer
