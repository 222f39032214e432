#include "core/src/document/page_caches/page_tree_check.hpp"

#include "core/src/document/page_caches/page_caches.hpp"
#include "core/src/document/signatures/signature_state.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/load_with_repairs.hpp"
#include "core/src/image_edit/structure_tree.hpp"
#include "core/src/object_io/flat_page_tree.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/view.hpp"
#include "core/src/support/logging.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <variant>

namespace quorvane::core::document::page_caches {

namespace {

using engine::PdfiumFunctions;

bool has_security_handler(const engine::LoadedPdfiumDocument& document) {
    return security_handler_revision(document) != -1;
}

error::CoreError damaged(std::string text) {
    return error::core_error_damaged_structure(std::move(text));
}

bool is_regular(const object_io::PageTreeReading& reading, std::uint64_t n) {
    return reading.consistent && !reading.inherits && reading.pages.size() == n &&
           std::all_of(reading.pages.begin(), reading.pages.end(), [](const auto& entry) {
               return std::holds_alternative<object_io::PageRecord>(entry);
           });
}

std::vector<pdf::ObjectId> page_ids_of(const object_io::PageTreeReading& reading) {
    std::vector<pdf::ObjectId> ids;
    ids.reserve(reading.pages.size());
    for (const object_io::PageEntry& entry : reading.pages) {
        if (const auto* page = std::get_if<object_io::PageRecord>(&entry)) {
            ids.push_back(page->id);
        }
    }
    return ids;
}

// The engine document of an encrypted file that the object layer cannot
// read: accepted unverified when the engine measures every page.
std::expected<void, error::CoreError> accept_unreadable_encrypted(
    OpenDocument& document, std::uint64_t n, const error::CoreError& load_error) {
    if (!engine_page_sizes(document.engine_document->document(), n)) {
        return std::unexpected(damaged(
            "arbre des pages illisible (page introuvable), document chiffré que l'éditeur ne sait "
            "pas réparer"));
    }
    support::logger(log_target)
        ->warn(
            "arbre des pages non vérifié : document chiffré illisible au niveau des objets : {}",
            error::to_string(load_error));
    document.page_tree_checked = true;
    return {};
}

// Puts the rebuilt engine document in place of the old one. The pages the
// engine shows are the same, so the edit bookkeeping (modified, edit counter,
// page-text cache) is left alone.
void install_rebuilt_tree(OpenDocument& document, engine::LoadedDocumentPtr rebuilt) {
    document.engine_document->structural_changes.fetch_add(1, std::memory_order_acq_rel);
    document.engine_document->replace_document(std::move(rebuilt));
    signatures::warn_signatures_lost_on_rewrite(document);
    document.page_tree_checked = true;
    document.page_user_units = std::make_unique<OnceCell<std::vector<float>>>();
    document.has_structure_tree = std::make_shared<OnceCell<bool>>();
    document.change_generation.increment();
}

} // namespace

bool page_tree_ready_for_edit(const object_io::PageTreeReading& reading, std::uint64_t n) {
    return is_regular(reading, n) && !reading.shared_annots;
}

int security_handler_revision(const engine::LoadedPdfiumDocument& document) {
    return document.bindings().call<&PdfiumFunctions::FPDF_GetSecurityHandlerRevision>(document.handle());
}

std::expected<std::vector<engine::PageSize>, error::CoreError>
engine_page_sizes(const engine::LoadedPdfiumDocument& document, std::uint64_t n) {
    const int count = document.page_count();
    if (count < 0 || static_cast<std::uint64_t>(count) != n) {
        return std::unexpected(damaged("nombre de pages inattendu"));
    }
    std::vector<engine::PageSize> sizes;
    sizes.reserve(static_cast<std::size_t>(n));
    for (std::uint64_t index = 0; index < n; ++index) {
        if (index > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return std::unexpected(error::CoreError{error::PageOutOfRange{index, n}});
        }
        FS_SIZEF size{};
        if (document.bindings().call<&PdfiumFunctions::FPDF_GetPageSizeByIndexF>(
                document.handle(), static_cast<int>(index), &size) == 0) {
            return std::unexpected(
                error::CoreError{error::EngineFailure{error::engine_error_from_code(
                    document.bindings().call<&PdfiumFunctions::FPDF_GetLastError>())}});
        }
        sizes.push_back(engine::PageSize{std::fabs(size.width), std::fabs(size.height)});
    }
    return sizes;
}

std::expected<std::vector<object_io::PageRecord>, error::CoreError>
select_first_pages(const object_io::PageTreeReading& reading, std::uint64_t n) {
    const std::size_t window =
        static_cast<std::size_t>(std::min<std::uint64_t>(n, reading.pages.size()));
    const auto readable = static_cast<std::uint64_t>(std::count_if(
        reading.pages.begin(),
        reading.pages.begin() + static_cast<std::ptrdiff_t>(window),
        [](const auto& entry) { return std::holds_alternative<object_io::PageRecord>(entry); }));
    if (readable < n) {
        return std::unexpected(damaged(
            fmt::format("arbre des pages illisible ({} pages retrouvées sur {})", readable, n)));
    }
    std::vector<object_io::PageRecord> pages;
    pages.reserve(window);
    for (const object_io::PageEntry& entry : reading.pages) {
        if (pages.size() == n) {
            break;
        }
        if (const auto* page = std::get_if<object_io::PageRecord>(&entry)) {
            pages.push_back(*page);
        }
    }
    return pages;
}

std::expected<void, error::CoreError> verify_page_tree_before_edit(OpenDocument& document) {
    if (document.page_tree_checked) {
        return {};
    }
    const std::uint64_t n = engine::document_page_count(document);

    auto bytes = object_io::save_pdfium_document_to_bytes(document.engine_document->document());
    if (!bytes) {
        return std::unexpected(error::CoreError{error::EngineFailure{bytes.error()}});
    }
    std::optional<std::string_view> password;
    if (document.password) {
        password = *document.password;
    }
    auto loaded = object_io::load_object_document(*bytes, password);
    if (!loaded) {
        if (!has_security_handler(document.engine_document->document())) {
            return std::unexpected(std::move(loaded.error()));
        }
        return accept_unreadable_encrypted(document, n, loaded.error());
    }

    const object_io::PageTreeReading reading = object_io::page_tree_page_ids(loaded->document);
    if (page_tree_ready_for_edit(reading, n)) {
        const bool tagged = !std::holds_alternative<image_edit::StructTreeAbsent>(
            image_edit::catalog_struct_tree_root(loaded->document));
        document.has_structure_tree->set(tagged);
        document.page_tree_checked = true;
        return {};
    }

    auto fingerprint = engine_page_sizes(document.engine_document->document(), n);
    if (!fingerprint) {
        return std::unexpected(std::move(fingerprint.error()));
    }
    if (is_regular(reading, n)) {
        support::logger(log_target)
            ->info("tableaux /Annots partagés entre pages : copiés avant modification");
        object_io::unshare_page_annotation_arrays(loaded->document, page_ids_of(reading));
    } else {
        support::logger(log_target)
            ->warn("arbre des pages non conforme : reconstruction avant modification");
        auto pages = select_first_pages(reading, n);
        if (!pages) {
            return std::unexpected(std::move(pages.error()));
        }
        auto repaired = object_io::repair_page_tree_structure(
            loaded->document, std::move(*pages), reading.intermediate_nodes);
        if (!repaired) {
            return std::unexpected(std::move(repaired.error()));
        }
    }

    auto rewritten = object_io::serialize_object_document(std::move(*loaded));
    if (!rewritten) {
        return std::unexpected(std::move(rewritten.error()));
    }
    auto rebuilt = engine::load_document_into_engine(
        document.engine, std::move(*rewritten), document.password, object_io::engine_load_steps());
    if (!rebuilt) {
        return std::unexpected(std::move(rebuilt.error()));
    }
    if (has_security_handler(**rebuilt) !=
        has_security_handler(document.engine_document->document())) {
        return std::unexpected(
            damaged("la reconstruction de l'arbre des pages modifierait le document"));
    }
    const int rebuilt_count = (*rebuilt)->page_count();
    if (rebuilt_count < 0 || static_cast<std::uint64_t>(rebuilt_count) != n) {
        return std::unexpected(
            damaged("la reconstruction de l'arbre des pages modifierait le document"));
    }
    auto sizes = engine_page_sizes(**rebuilt, n);
    if (!sizes) {
        return std::unexpected(std::move(sizes.error()));
    }
    if (*sizes != *fingerprint) {
        return std::unexpected(
            damaged("la reconstruction de l'arbre des pages modifierait le document"));
    }
    install_rebuilt_tree(document, std::move(*rebuilt));
    return {};
}

} // namespace quorvane::core::document::page_caches
