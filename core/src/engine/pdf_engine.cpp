#include "core/src/engine/pdf_engine.hpp"

#include "core/src/engine/engine_fonts.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/utf8.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sys/stat.h>

#include <cstdlib>
#include <mutex>
#include <string_view>

namespace quorvane::core::engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view library_file_name = "libpdfium.so";

struct EngineRecordCache {
    std::mutex mutex{};
    std::optional<PdfEngine> engine{}; // filled once, never emptied
};

EngineRecordCache& engine_record_cache() {
    static EngineRecordCache cache;
    return cache;
}

bool is_regular_file_following_links(const fs::path& path) {
    struct stat status{};
    return path.native().find('\0') == std::string::npos && stat(path.c_str(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

std::string joined_places(const std::vector<fs::path>& search_list) {
    std::vector<std::string> places;
    places.reserve(search_list.size());
    for (const fs::path& dir : search_list) {
        places.push_back(dir.string());
    }
    return fmt::format("{}", fmt::join(places, ", "));
}

// Two binding tables over the library at `library`: the first for the
// process-wide slot, the second for the engine record.
std::optional<std::pair<BindingsPtr, BindingsPtr>> bind_twice(const fs::path& library) {
    const auto log = support::logger("quorvane_core::engine");
    auto first = load_pdfium_bindings(library);
    if (!first) {
        log->warn(
            "échec du chargement de {} : {}",
            library.string(),
            error::engine_error_text(first.error()));
        return std::nullopt;
    }
    auto second = load_pdfium_bindings(library);
    if (!second) {
        log->warn(
            "échec du chargement de {} : {}",
            library.string(),
            error::engine_error_text(second.error()));
        return std::nullopt; // the first table is dropped with `first`
    }
    return std::pair{std::move(*first), std::move(*second)};
}

} // namespace

bool engine_keeps_own_font_lookup(const char* font_table_variable) {
    if (font_table_variable == nullptr) {
        return false;
    }
    const std::string_view value(font_table_variable);
    return support::is_valid_utf8(value) && value == "pdfium";
}

std::vector<fs::path> pdfium_search_list(
    const std::optional<std::string>& dynamic_lib_path, const std::optional<fs::path>& executable) {
    std::vector<fs::path> list;
    if (dynamic_lib_path) {
        list.emplace_back(*dynamic_lib_path);
    }
    if (executable && executable->has_parent_path()) {
        const fs::path dir = executable->parent_path();
        list.push_back(dir);
        list.push_back(dir / ".." / "Frameworks");
    }
    return list;
}

std::vector<fs::path> pdfium_search_list() {
    std::optional<std::string> variable;
    if (const char* value = std::getenv("PDFIUM_DYNAMIC_LIB_PATH")) {
        variable = value;
    }
    std::optional<fs::path> executable;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) {
        executable = std::move(exe);
    }
    return pdfium_search_list(variable, executable);
}

std::expected<PdfEngine, error::CoreError> initialize_pdf_engine() {
    {
        EngineRecordCache& cache = engine_record_cache();
        std::lock_guard lock(cache.mutex);
        if (cache.engine) {
            return *cache.engine;
        }
    }
    return initialize_pdf_engine_from(pdfium_search_list());
}

std::expected<PdfEngine, error::CoreError>
initialize_pdf_engine_from(const std::vector<fs::path>& search_list) {
    EngineRecordCache& cache = engine_record_cache();
    std::lock_guard cache_lock(cache.mutex);
    if (cache.engine) {
        return *cache.engine;
    }
    EngineLockGuard engine_lock = acquire_engine_lock();
    std::optional<std::pair<BindingsPtr, BindingsPtr>> tables;
    for (const fs::path& dir : search_list) {
        const fs::path library = dir / library_file_name;
        if (!is_regular_file_following_links(library)) {
            continue;
        }
        tables = bind_twice(library);
        if (tables) {
            support::logger("quorvane_core::engine")
                ->info("PDFium chargé depuis {}", library.string());
            break;
        }
    }
    if (!tables) {
        return std::unexpected(error::CoreError{error::PdfiumNotFound{joined_places(search_list)}});
    }
    install_process_bindings(std::move(tables->first));
    if (!engine_keeps_own_font_lookup(std::getenv("QUORVANE_FONT_TABLE"))) {
        tables->second->call<&PdfiumFunctions::FPDF_SetSystemFontInfo>(
            engine_font_callback_table());
    }
    cache.engine = PdfEngine{std::move(tables->second)};
    return *cache.engine;
}

} // namespace quorvane::core::engine
