// Loading the rendering engine at run time. The program does not link
// libpdfium.so: it looks for it in PDFIUM_DYNAMIC_LIB_PATH, then beside the
// executable, then in ../Frameworks from there, binds its entry points by
// name, initialises it once and registers the program's font callbacks, so
// that the engine draws missing fonts with the program's own font sources.
#pragma once

#include "core/src/engine/pdfium_bindings.hpp"
#include "core/src/error/core_error.hpp"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::engine {

// The engine record that opening a document requires: the engine's own
// binding table over the loaded library. Made once per process; copies are cheap.
struct PdfEngine {
    BindingsPtr bindings{};
};

// Finds, loads and initialises the engine, or PdfiumNotFound naming every
// directory tried. The first success is kept: later calls, from any thread,
// return the same engine without searching again. A failure keeps nothing, so
// a later call searches again.
std::expected<PdfEngine, error::CoreError> initialize_pdf_engine();

// The same over a given search list (the directories, in order).
std::expected<PdfEngine, error::CoreError>
initialize_pdf_engine_from(const std::vector<std::filesystem::path>& search_list);

// The directories searched for "libpdfium.so", in order: the variable's value
// taken unchanged as a directory (when set), the executable's directory (when
// known and it has a parent), and that directory joined with ".." and
// "Frameworks".
std::vector<std::filesystem::path> pdfium_search_list(
    const std::optional<std::string>& dynamic_lib_path,
    const std::optional<std::filesystem::path>& executable);

// The search list of this process (PDFIUM_DYNAMIC_LIB_PATH, /proc/self/exe).
std::vector<std::filesystem::path> pdfium_search_list();

// Whether QUORVANE_FONT_TABLE (its value, or null when unset) asks to keep the
// engine's own system-font lookup: only the exact text "pdfium" does.
bool engine_keeps_own_font_lookup(const char* font_table_variable);

} // namespace quorvane::core::engine
