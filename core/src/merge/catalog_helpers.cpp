#include "core/src/merge/catalog_helpers.hpp"

#include "core/src/object_io/object_error.hpp"

#include <unordered_set>

namespace quorvane::core::merge {

const pdf::Object* resolved(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    auto r = document.dereference(*object);
    return r ? r->object : nullptr;
}

const pdf::Dictionary* resolved_dictionary_entry(
    const pdf::Document& document, const pdf::Dictionary& dict, std::string_view key) {
    const pdf::Object* value = dict.get(key);
    if (value == nullptr) {
        return nullptr;
    }
    auto resolved = document.dereference(*value);
    if (!resolved) {
        return nullptr;
    }
    return std::get_if<pdf::Dictionary>(&resolved->object->value);
}

std::vector<pdf::ObjectId>
outline_top_level_items(const pdf::Document& document, const pdf::Dictionary& outline_root) {
    std::vector<pdf::ObjectId> items;
    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash> visited;
    const pdf::Object* next = outline_root.get("First");
    while (next != nullptr) {
        const auto* id = std::get_if<pdf::ObjectId>(&next->value);
        if (id == nullptr || !visited.insert(*id).second) {
            break;
        }
        auto item = document.get_dictionary(*id);
        if (!item) {
            break;
        }
        items.push_back(*id);
        next = (*item)->get("Next");
    }
    return items;
}

std::expected<pdf::Dictionary*, error::CoreError>
resolve_catalog_entry(pdf::Document& document, std::string_view key) {
    auto catalog = document.catalog_mut();
    if (!catalog) {
        return std::unexpected(object_io::core_error_from_object_error(catalog.error()));
    }
    pdf::Object* value = (*catalog)->get_mut(key);
    if (value != nullptr) {
        if (const auto* id = std::get_if<pdf::ObjectId>(&value->value)) {
            if (pdf::Object* target = document.find_mut(*id)) {
                auto dict = target->as_dict_mut();
                if (!dict) {
                    return std::unexpected(object_io::core_error_from_object_error(dict.error()));
                }
                return *dict;
            }
        } else if (auto* dict = std::get_if<pdf::Dictionary>(&value->value)) {
            return dict;
        }
    }
    (*catalog)->set(std::string(key), pdf::Dictionary{});
    return std::get_if<pdf::Dictionary>(&(*catalog)->get_mut(key)->value);
}

} // namespace quorvane::core::merge
