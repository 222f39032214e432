// Page 1 of a PDF file for the window, rendered through the document engine
// (the same loading, opening and rendering that every other part of the
// program uses).
#pragma once

#include "app/src/viewer/document_file.hpp"
#include "app/src/viewer/page_image.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <variant>

namespace quorvane::app::viewer {

// Why page 1 could not be shown: the file could not be read, the engine
// refused it, or the document has no page.
struct FirstPageError {
    struct NoPage {};
    std::variant<DocumentFileError, core::error::CoreError, NoPage> cause{};
};

// Page 1 of `path` opened with `engine` and rendered `width` pixels wide
// (height from the page's proportions), red, green, blue, alpha, on the
// page's own white.
struct FirstPage {
    PageImage image{};
    std::uint64_t page_count = 0;
};

std::expected<FirstPage, FirstPageError> render_first_page(
    const core::engine::PdfEngine& engine, const std::filesystem::path& path, int width);

// The French log text of a failure, naming the file.
std::string
first_page_error_log_text(const std::filesystem::path& path, const FirstPageError& error);

} // namespace quorvane::app::viewer
