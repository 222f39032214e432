#include "core/src/object_io/page_listing.hpp"

#include <variant>

namespace quorvane::core::object_io {

namespace {

// The array `key` names in `dict`, through references; null when there is none.
const pdf::Array*
resolved_array(const pdf::Document& document, const pdf::Dictionary& dict, std::string_view key) {
    const pdf::Object* value = dict.get(key);
    if (value == nullptr) {
        return nullptr;
    }
    auto resolved = document.dereference(*value);
    if (!resolved) {
        return nullptr;
    }
    auto array = resolved->object->as_array();
    return array ? *array : nullptr;
}

} // namespace

void collect_page_tree_ids_recursive(
    const pdf::Document& document,
    pdf::ObjectId node,
    reduce::ObjectIdSet& visited,
    std::vector<pdf::ObjectId>& out,
    std::size_t depth) {
    if (depth > max_page_listing_depth || !visited.insert(node).second) {
        return;
    }
    const pdf::Object* object = document.find(node);
    if (object == nullptr) {
        return;
    }
    const auto* dict = std::get_if<pdf::Dictionary>(&object->value);
    const pdf::Array* kids = dict != nullptr ? resolved_array(document, *dict, "Kids") : nullptr;
    if (kids == nullptr) {
        out.push_back(node);
        return;
    }
    for (const pdf::Object& kid : kids->items) {
        if (const auto* id = std::get_if<pdf::ObjectId>(&kid.value)) {
            collect_page_tree_ids_recursive(document, *id, visited, out, depth + 1);
        }
    }
}

std::expected<std::vector<pdf::ObjectId>, pdf::ObjectError>
collect_page_tree_object_ids(const pdf::Document& document) {
    auto catalog = document.catalog();
    if (!catalog) {
        return std::unexpected(catalog.error());
    }
    auto pages = (*catalog)->require("Pages");
    if (!pages) {
        return std::unexpected(pages.error());
    }
    auto root = (*pages)->as_reference();
    if (!root) {
        return std::unexpected(root.error());
    }
    std::vector<pdf::ObjectId> out;
    reduce::ObjectIdSet visited;
    collect_page_tree_ids_recursive(document, *root, visited, out, 0);
    return out;
}

std::vector<const pdf::Dictionary*>
page_annotation_dictionaries(const pdf::Document& document, pdf::ObjectId page) {
    std::vector<const pdf::Dictionary*> out;
    auto dict = document.get_dictionary(page);
    if (!dict) {
        return out;
    }
    const pdf::Array* annots = resolved_array(document, **dict, "Annots");
    if (annots == nullptr) {
        return out;
    }
    for (const pdf::Object& item : annots->items) {
        auto resolved = document.dereference(item);
        if (!resolved) {
            continue;
        }
        if (auto annotation = resolved->object->as_dict()) {
            out.push_back(*annotation);
        }
    }
    return out;
}

} // namespace quorvane::core::object_io
