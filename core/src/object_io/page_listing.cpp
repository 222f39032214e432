#include "core/src/object_io/page_listing.hpp"

#include "core/src/object_io/page_tree.hpp"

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
    if (auto root = (*pages)->as_reference(); !root) {
        return std::unexpected(root.error());
    }
    const PageTreeReading reading = page_tree_page_ids(document);
    std::vector<pdf::ObjectId> out;
    out.reserve(reading.pages.size());
    for (const PageEntry& entry : reading.pages) {
        if (const auto* page = std::get_if<PageRecord>(&entry)) {
            out.push_back(page->id);
        }
    }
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
