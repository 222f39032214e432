#include "core/src/object_io/flat_page_tree.hpp"
#include "core/src/object_io/page_listing.hpp"

#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/page_tree.hpp"
#include "core/src/object_io/view.hpp"
#include "core/src/xref_guard/guarded_load.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace quorvane::core::object_io {

namespace {

constexpr std::size_t max_demote_depth = 1023;

error::CoreError damaged(std::string text) {
    return error::core_error_damaged_structure(std::move(text));
}

bool contains(const std::vector<std::uint8_t>& bytes, std::string_view needle) {
    return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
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

} // namespace

void mend_catalog_object(pdf::Document& document) {
    const pdf::Object* root = document.trailer.get("Root");
    if (root == nullptr) {
        return;
    }
    auto id = root->as_reference();
    if (!id) {
        return;
    }
    stream_object_to_dictionary(document, *id);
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
        stream_object_to_dictionary(document, visit.id);
        // Pushed in reverse so that the walk takes the kids in array order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            stack.push_back({*it, visit.depth + 1});
        }
    }
}

std::expected<engine::FlatPageTree, error::CoreError> flatten_unreadable_page_tree(
    const engine::LoadedPdfiumDocument& first, const std::optional<std::string>& password) {
    auto saved = save_pdfium_document_to_bytes(first);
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
    auto loaded = load_object_document(*saved, password_view);
    if (!loaded) {
        return std::unexpected(std::move(loaded.error()));
    }
    pdf::Document& document = loaded->document;
    mend_catalog_object(document);
    demote_stream_page_nodes(document);

    PageTreeReading reading = page_tree_page_ids(document);
    if (reading.pages.empty()) {
        return std::unexpected(damaged("arbre des pages sans page"));
    }
    std::vector<PageRecord> records;
    records.reserve(reading.pages.size());
    for (PageEntry& entry : reading.pages) {
        if (auto* page = std::get_if<PageRecord>(&entry)) {
            records.push_back(std::move(*page));
        } else {
            records.push_back(PageRecord{document.add_object(blank_letter_page()), {}});
        }
    }
    const std::size_t page_records = records.size();
    auto repaired =
        repair_page_tree_structure(document, std::move(records), reading.intermediate_nodes);
    if (!repaired) {
        return std::unexpected(std::move(repaired.error()));
    }
    auto bytes = serialize_object_document(std::move(*loaded));
    if (!bytes) {
        return std::unexpected(std::move(bytes.error()));
    }
    return engine::FlatPageTree{std::move(*bytes), page_records};
}

std::expected<engine::ObjectLevelRewrite, error::CoreError> rewrite_at_object_level(
    std::span<const std::uint8_t> bytes, const std::optional<std::string>& password) {
    std::optional<std::string_view> password_view;
    if (password) {
        password_view = *password;
    }
    auto loaded = load_object_document(bytes, password_view);
    if (!loaded) {
        return std::unexpected(std::move(loaded.error()));
    }
    engine::ObjectLevelRewrite out;
    if (auto pages = collect_page_tree_object_ids(loaded->document)) {
        out.pages = pages->size();
    }
    auto rewritten = serialize_object_document(std::move(*loaded));
    if (!rewritten) {
        return std::unexpected(std::move(rewritten.error()));
    }
    out.bytes = std::move(*rewritten);
    return out;
}

engine::LoadSteps engine_load_steps() {
    return engine::LoadSteps{
        .guarded_load = &xref_guard::load_bytes_into_engine_guarded,
        .flatten_page_tree = &flatten_unreadable_page_tree,
        .rewrite_at_object_level = &rewrite_at_object_level,
    };
}

} // namespace quorvane::core::object_io
