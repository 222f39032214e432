#include "core/src/object_io/object_io.hpp"

#include "core/src/object_io/load.hpp"
#include "core/src/object_io/page_tree.hpp"
#include "core/src/pdf/security.hpp"
#include "core/src/pdf/writer_full.hpp"
#include "core/src/support/logging.hpp"

#include <fmt/format.h>

#include <utility>

namespace quorvane::core::object_io {

namespace {

// The page-tree root when the catalog's /Pages is a reference to a
// dictionary that exists.
const pdf::Dictionary* page_tree_root(const pdf::Document& document) {
    auto catalog = document.catalog();
    if (!catalog) {
        return nullptr;
    }
    const pdf::Object* pages = (*catalog)->get("Pages");
    if (pages == nullptr) {
        return nullptr;
    }
    auto id = pages->as_reference();
    if (!id) {
        return nullptr;
    }
    auto root = document.get_dictionary(*id);
    return root ? *root : nullptr;
}

} // namespace

std::expected<pdf::ObjectLevelDocument, error::CoreError> load_object_document(
    std::span<const std::uint8_t> bytes, std::optional<std::string_view> password) {
    auto loaded = load_object_document_decrypting(bytes, password);
    if (!loaded) {
        return loaded;
    }
    if (const std::size_t moved = make_direct_page_kids_indirect(loaded->document); moved > 0) {
        support::logger(log_target)
            ->warn("{} pages écrites directement dans /Kids : stockées comme objets", moved);
    }
    const pdf::Dictionary* root = page_tree_root(loaded->document);
    if (root == nullptr || root->has("Kids")) {
        return loaded;
    }
    // Rebuilt on a copy, so that a failed rebuild leaves the document as parsed.
    pdf::Document rebuilt = loaded->document;
    const PageTreeReading reading = page_tree_page_ids(rebuilt);
    auto repaired = repair_page_tree_structure(rebuilt, page_records_of(reading.pages), {});
    if (!repaired) {
        return loaded;
    }
    support::logger(log_target)
        ->warn("racine de l'arbre des pages sans /Kids : lue comme l'unique page, comme PDFium");
    loaded->document = std::move(rebuilt);
    return loaded;
}

std::expected<std::vector<std::uint8_t>, error::CoreError>
serialize_object_document(pdf::ObjectLevelDocument&& document) {
    pdf::ObjectLevelDocument owned = std::move(document);
    if (owned.encryption) {
        auto encrypted = pdf::encrypt_document(owned.document, *owned.encryption);
        if (!encrypted) {
            return std::unexpected(error::core_error_damaged_structure(
                fmt::format("chiffrement : {}", encrypted.error().message())));
        }
    }
    pdf::VectorSink sink;
    auto written = pdf::write_object_level_document(owned.document, sink);
    if (!written) {
        return std::unexpected(error::core_error_damaged_structure(
            fmt::format("écriture : {}", written.error().message())));
    }
    return std::move(sink.bytes);
}

} // namespace quorvane::core::object_io
