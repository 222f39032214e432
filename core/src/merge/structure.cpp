#include "core/src/merge/structure.hpp"

#include "core/src/merge/catalog_helpers.hpp"
#include "core/src/object_io/object_error.hpp"

#include <utility>

namespace quorvane::core::merge {

namespace {

std::optional<pdf::Dictionary> copied_dictionary(
    const pdf::Document& document, const pdf::Dictionary& root, std::string_view key) {
    const pdf::Dictionary* dict = resolved_dictionary_entry(document, root, key);
    return dict != nullptr ? std::optional<pdf::Dictionary>(*dict) : std::nullopt;
}

// A map written in the target root, with the appended entries it lacks.
pdf::Dictionary
merged_map(const pdf::Dictionary& root, std::string_view key, const pdf::Dictionary& appended) {
    pdf::Dictionary map;
    if (const pdf::Object* own = root.get(key)) {
        if (const auto* dict = std::get_if<pdf::Dictionary>(&own->value)) {
            map = *dict;
        }
    }
    for (const auto& [name, value] : appended) {
        if (!map.has(name)) {
            map.set(name, value);
        }
    }
    return map;
}

} // namespace

std::optional<StructureTreeParts> read_structure_tree_parts(const pdf::Document& document) {
    auto catalog = document.catalog();
    if (!catalog) {
        return std::nullopt;
    }
    const pdf::Object* entry = (*catalog)->get("StructTreeRoot");
    if (entry == nullptr) {
        return std::nullopt;
    }
    StructureTreeParts parts;
    const pdf::Dictionary* root = nullptr;
    if (const auto* id = std::get_if<pdf::ObjectId>(&entry->value)) {
        auto dict = document.get_dictionary(*id);
        if (!dict) {
            return std::nullopt;
        }
        root = *dict;
        parts.root_id = *id;
    } else {
        root = std::get_if<pdf::Dictionary>(&entry->value);
    }
    if (root == nullptr) {
        return std::nullopt;
    }
    if (const pdf::Object* k = root->get("K")) {
        if (auto resolved = document.dereference(*k)) {
            const pdf::Object& kids = *resolved->object;
            if (const auto* array = std::get_if<pdf::Array>(&kids.value)) {
                parts.kids = array->items;
            } else if (!kids.is_null()) {
                parts.kids.push_back(resolved->last_id ? pdf::Object{*resolved->last_id} : kids);
            }
        }
    }
    if (const pdf::Dictionary* mark_info =
            resolved_dictionary_entry(document, **catalog, "MarkInfo")) {
        if (const pdf::Object* marked = mark_info->get("Marked")) {
            if (const auto* flag = std::get_if<bool>(&marked->value)) {
                parts.marked = *flag;
            }
        }
    }
    parts.role_map = copied_dictionary(document, *root, "RoleMap");
    parts.class_map = copied_dictionary(document, *root, "ClassMap");
    return parts;
}

std::expected<void, error::CoreError>
merge_structure_trees(pdf::Document& target, const StructureTreeParts& appended) {
    auto catalog = target.catalog();
    if (!catalog) {
        return std::unexpected(object_io::core_error_from_object_error(catalog.error()));
    }
    std::optional<pdf::ObjectId> root_id;
    bool created = false;
    if (const pdf::Object* entry = (*catalog)->get("StructTreeRoot")) {
        if (const auto* id = std::get_if<pdf::ObjectId>(&entry->value);
            id && target.get_dictionary(*id)) {
            root_id = *id;
        } else if (const auto* dict = std::get_if<pdf::Dictionary>(&entry->value)) {
            root_id = target.add_object(*dict);
        }
    }
    if (!root_id) {
        pdf::Dictionary root;
        root.set("Type", pdf::Name{"StructTreeRoot"});
        root.set("K", pdf::Array{});
        root_id = target.add_object(std::move(root));
        created = true;
    }

    for (const pdf::Object& kid : appended.kids) {
        if (const auto* id = std::get_if<pdf::ObjectId>(&kid.value)) {
            if (auto element = target.get_dictionary_mut(*id)) {
                (*element)->set("P", *root_id);
            }
        }
    }

    pdf::Dictionary& root = *target.get_dictionary_mut(*root_id).value(); // stored just above
    pdf::Array kids;
    if (const pdf::Object* k = root.get("K")) {
        if (const auto* array = std::get_if<pdf::Array>(&k->value)) {
            kids = *array;
        } else if (!k->is_null()) {
            kids.items.push_back(*k);
        }
    }
    kids.items.insert(kids.items.end(), appended.kids.begin(), appended.kids.end());
    root.set("K", std::move(kids));
    if (appended.role_map) {
        root.set("RoleMap", merged_map(root, "RoleMap", *appended.role_map));
    }
    if (appended.class_map) {
        root.set("ClassMap", merged_map(root, "ClassMap", *appended.class_map));
    }

    auto catalog_mut = target.catalog_mut();
    if (!catalog_mut) {
        return std::unexpected(object_io::core_error_from_object_error(catalog_mut.error()));
    }
    (*catalog_mut)->set("StructTreeRoot", *root_id);
    if (created && appended.marked) {
        pdf::Dictionary mark_info;
        mark_info.set("Marked", true);
        (*catalog_mut)->set("MarkInfo", std::move(mark_info));
    }
    return {};
}

} // namespace quorvane::core::merge
