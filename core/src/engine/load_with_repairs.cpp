#include "core/src/engine/load_with_repairs.hpp"

#include "core/src/engine/page_queries.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/page_tree.hpp"
#include "core/src/object_io/view.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/xref_guard/guarded_load.hpp"

#include <algorithm>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <variant>

namespace quorvane::core::engine {

namespace {

constexpr std::string_view log_target = "quorvane_core::engine";
constexpr std::size_t max_demote_depth = 1023;

error::CoreError damaged(std::string text) {
    return error::core_error_damaged_structure(std::move(text));
}

bool contains(const std::vector<std::uint8_t>& bytes, std::string_view needle) {
    return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
}

bool is_encrypted(const LoadedPdfiumDocument& document) {
    return document.bindings().call<&PdfiumFunctions::FPDF_GetSecurityHandlerRevision>(
               document.handle()) != -1;
}

pdf::Object blank_letter_page() {
    pdf::Dictionary page;
    page.set("Type", pdf::Name{"Page"});
    page.set(
        "MediaBox",
        pdf::Array{{pdf::Object{0}, pdf::Object{0}, pdf::Object{612}, pdf::Object{792}}});
    page.set("Resources", pdf::Dictionary{});
    return page;
}

bool is_engine_format_refusal(const error::CoreError& error) {
    const auto* failure = error.get_if<error::EngineFailure>();
    return failure != nullptr && failure->error.kind == error::EngineError::Kind::Pdfium &&
           failure->error.code == error::PdfiumErrorCode::FormatError;
}

std::expected<LoadedDocumentPtr, error::CoreError> load_rewritten_at_object_level(
    const PdfEngine& engine,
    std::span<const std::uint8_t> bytes,
    const std::optional<std::string>& password) {
    std::optional<std::string_view> password_view;
    if (password) {
        password_view = *password;
    }
    auto loaded = object_io::load_object_document(bytes, password_view);
    if (!loaded) {
        return std::unexpected(std::move(loaded.error()));
    }
    auto rewritten = object_io::serialize_object_document(std::move(*loaded));
    if (!rewritten) {
        return std::unexpected(std::move(rewritten.error()));
    }
    return xref_guard::load_bytes_into_engine_guarded(engine, std::move(*rewritten), password);
}

} // namespace

void attach_form_fill_environment(LoadedPdfiumDocument& document) {
    const PdfiumBindings& bindings = document.bindings();
    if (document.form_handle() != nullptr ||
        bindings.call<&PdfiumFunctions::FPDF_GetFormType>(document.handle()) == FORMTYPE_NONE) {
        return;
    }
    auto info = std::make_unique<FPDF_FORMFILLINFO>();
    info->version = 2;
    info->xfa_disabled = 1;
    FPDF_FORMHANDLE form = bindings.call<&PdfiumFunctions::FPDFDOC_InitFormFillEnvironment>(
        document.handle(), info.get());
    if (form != nullptr) {
        document.set_form_fill(form, std::move(info));
    }
}

void mend_catalog_object(pdf::Document& document) {
    const pdf::Object* root = document.trailer.get("Root");
    if (root == nullptr) {
        return;
    }
    auto id = root->as_reference();
    if (!id) {
        return;
    }
    object_io::stream_object_to_dictionary(document, *id);
    pdf::Object* catalog = document.find_mut(*id);
    if (catalog == nullptr) {
        return;
    }
    auto dict = catalog->as_dict_mut();
    if (!dict) {
        return;
    }
    const pdf::Object* type = (*dict)->get("Type");
    const bool is_catalog = type != nullptr && type->as_name() && *type->as_name() == "Catalog";
    if (!is_catalog) {
        for (std::string_view key : {"W", "Index", "Prev", "Size"}) {
            (*dict)->remove(key);
        }
        (*dict)->set("Type", pdf::Name{"Catalog"});
    }
}

void demote_stream_page_nodes(pdf::Document& document) {
    const pdf::Object* root = document.trailer.get("Root");
    if (root == nullptr || !root->as_reference()) {
        return;
    }
    auto catalog = document.catalog();
    if (!catalog) {
        return;
    }
    const pdf::Object* pages = (*catalog)->get("Pages");
    if (pages == nullptr || !pages->as_reference()) {
        return;
    }
    struct Visit {
        pdf::ObjectId id;
        std::size_t depth;
    };
    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash> visited;
    std::vector<Visit> stack{{*pages->as_reference(), 0}};
    while (!stack.empty()) {
        const Visit visit = stack.back();
        stack.pop_back();
        if (!visited.insert(visit.id).second) {
            continue;
        }
        const pdf::Object* object = document.find(visit.id);
        if (object == nullptr) {
            continue;
        }
        // Kids are read before the node is demoted: a stream's /Kids lives in
        // its stream dictionary, which the demotion keeps.
        std::vector<pdf::ObjectId> kids;
        const pdf::Dictionary* dict = pdf::dictionary_of(*object);
        const pdf::Object* kids_entry = dict != nullptr ? dict->get("Kids") : nullptr;
        if (kids_entry != nullptr && visit.depth < max_demote_depth) {
            auto resolved = document.dereference(*kids_entry);
            if (resolved) {
                if (auto array = resolved->object->as_array()) {
                    for (const pdf::Object& kid : (*array)->items) {
                        if (auto kid_id = kid.as_reference()) {
                            kids.push_back(*kid_id);
                        }
                    }
                }
            }
        }
        object_io::stream_object_to_dictionary(document, visit.id);
        // Pushed in reverse so that the walk takes the kids in array order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            stack.push_back({*it, visit.depth + 1});
        }
    }
}

std::expected<LoadedDocumentPtr, error::CoreError> rebuild_unreadable_page_tree(
    const PdfEngine& engine,
    const LoadedPdfiumDocument& first,
    const std::optional<std::string>& password) {
    auto saved = object_io::save_pdfium_document_to_bytes(first);
    if (!saved) {
        return std::unexpected(error::CoreError{error::EngineFailure{saved.error()}});
    }
    if (contains(*saved, "/ByteRange")) {
        return std::unexpected(damaged("document signé"));
    }
    std::optional<std::string_view> password_view;
    if (password) {
        password_view = *password;
    }
    auto loaded = object_io::load_object_document(*saved, password_view);
    if (!loaded) {
        return std::unexpected(std::move(loaded.error()));
    }
    pdf::Document& document = loaded->document;
    mend_catalog_object(document);
    demote_stream_page_nodes(document);

    object_io::PageTreeReading reading = object_io::page_tree_page_ids(document);
    if (reading.pages.empty()) {
        return std::unexpected(damaged("arbre des pages sans page"));
    }
    std::vector<object_io::PageRecord> records;
    records.reserve(reading.pages.size());
    for (object_io::PageEntry& entry : reading.pages) {
        if (auto* page = std::get_if<object_io::PageRecord>(&entry)) {
            records.push_back(std::move(*page));
        } else {
            records.push_back(object_io::PageRecord{document.add_object(blank_letter_page()), {}});
        }
    }
    const std::size_t page_records = records.size();
    auto repaired = object_io::repair_page_tree_structure(
        document, std::move(records), reading.intermediate_nodes);
    if (!repaired) {
        return std::unexpected(std::move(repaired.error()));
    }
    auto bytes = object_io::serialize_object_document(std::move(*loaded));
    if (!bytes) {
        return std::unexpected(std::move(bytes.error()));
    }
    auto second = xref_guard::load_bytes_into_engine_guarded(engine, std::move(*bytes), password);
    if (!second) {
        return std::unexpected(std::move(second.error()));
    }
    const int count = (*second)->page_count();
    if (count < 0 || static_cast<std::size_t>(count) != page_records ||
        !engine_accepts_document(**second) || is_encrypted(**second) != is_encrypted(first)) {
        return std::unexpected(damaged("arbre des pages reconstruit encore illisible"));
    }
    return std::move(*second);
}

std::expected<LoadedDocumentPtr, error::CoreError> load_document_into_engine(
    const PdfEngine& engine,
    std::vector<std::uint8_t> bytes,
    const std::optional<std::string>& password) {
    // Kept for a second reading by the object layer, which gets past damage
    // the engine refuses (a token too many in the catalog, say).
    const std::vector<std::uint8_t> original = bytes;
    auto loaded = xref_guard::load_bytes_into_engine_guarded(engine, std::move(bytes), password);
    if (!loaded && is_engine_format_refusal(loaded.error())) {
        auto rewritten = load_rewritten_at_object_level(engine, original, password);
        if (rewritten) {
            support::logger(log_target)
                ->warn("fichier refusé par PDFium : relu et réécrit au niveau des objets");
            loaded = std::move(rewritten);
        }
    }
    if (!loaded) {
        return loaded;
    }
    if (!engine_accepts_document(**loaded)) {
        const auto log = support::logger(log_target);
        // Pages the engine cannot reach may still be in the file (objects in
        // object streams nested in other object streams, say): the object
        // layer's reading of the original bytes is tried first.
        auto rewritten = load_rewritten_at_object_level(engine, original, password);
        if (rewritten && engine_accepts_document(**rewritten) &&
            (*rewritten)->page_count() >= (*loaded)->page_count()) {
            log->warn("pages illisibles par PDFium : fichier relu et réécrit au niveau des objets");
            attach_form_fill_environment(**rewritten);
            return rewritten;
        }
        auto rebuilt = rebuild_unreadable_page_tree(engine, **loaded, password);
        if (rebuilt) {
            log->warn("pages illisibles par PDFium : arbre des pages reconstruit à plat");
            *loaded = std::move(*rebuilt); // the first document is closed here
        } else {
            log->warn(
                "pages illisibles par PDFium, arbre des pages laissé tel quel : {}",
                error::to_string(rebuilt.error()));
        }
    }
    attach_form_fill_environment(**loaded);
    return loaded;
}

} // namespace quorvane::core::engine
