#include "app/src/viewer/first_page.hpp"

#include "core/src/document/open.hpp"
#include "core/src/engine/page_queries.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace quorvane::app::viewer {

namespace fs = std::filesystem;

std::expected<FirstPage, FirstPageError>
render_first_page(const core::engine::PdfEngine& engine, const fs::path& path, int width) {
    auto bytes = read_document_file(path);
    if (!bytes) {
        return std::unexpected(FirstPageError{bytes.error()});
    }
    auto document =
        core::document::open_document_with_engine(engine, std::move(*bytes), std::nullopt);
    if (!document) {
        return std::unexpected(FirstPageError{std::move(document.error())});
    }
    const std::uint64_t page_count = core::engine::document_page_count(*document);
    if (page_count < 1) {
        return std::unexpected(FirstPageError{FirstPageError::NoPage{}});
    }
    auto rendered = core::engine::render_page_bitmap(
        *document, 0, static_cast<std::uint32_t>(std::max(1, width)));
    if (!rendered) {
        return std::unexpected(FirstPageError{std::move(rendered.error())});
    }
    FirstPage first;
    first.page_count = page_count;
    first.image.width = static_cast<int>(rendered->width);
    first.image.height = static_cast<int>(rendered->height);
    first.image.rgba = std::move(rendered->pixels);
    return first;
}

std::string first_page_error_log_text(const fs::path& path, const FirstPageError& error) {
    const std::string name = path.string();
    struct Visitor {
        const std::string& name;
        std::string operator()(const DocumentFileError& e) const {
            switch (e.problem) {
            case FileProblem::Missing:
                return fmt::format("fichier introuvable : {}", name);
            case FileProblem::Folder:
                return fmt::format("{} est un dossier, pas un fichier PDF", name);
            case FileProblem::NotRegular:
                return fmt::format(
                    "{} n'est pas un fichier ordinaire (tube, prise ou périphérique)", name);
            case FileProblem::TooLarge:
                return fmt::format("{} est trop volumineux pour être ouvert", name);
            case FileProblem::Unreadable:
                break;
            }
            return fmt::format(
                "fichier illisible : {} ({})",
                name,
                std::system_category().message(e.system_error));
        }
        std::string operator()(const core::error::CoreError& e) const {
            return fmt::format("{} : {}", name, core::error::to_string(e));
        }
        std::string operator()(const FirstPageError::NoPage&) const {
            return fmt::format("{} : le document n'a aucune page", name);
        }
    };
    return std::visit(Visitor{name}, error.cause);
}

} // namespace quorvane::app::viewer
