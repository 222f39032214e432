#include "core/src/text_edit/writer/resources.hpp"

#include "core/src/reduce/page_attributes.hpp"

#include <algorithm>
#include <variant>

namespace quorvane::core::text_edit::writer {

namespace {

error::CoreError resource_refusal(std::string text) {
    return error::core_error_damaged_structure(std::move(text));
}

pdf::Dictionary* own_dictionary(pdf::Document& document, pdf::ObjectId id) {
    pdf::Object* object = document.find_mut(id);
    if (object == nullptr) {
        return nullptr;
    }
    if (auto dict = object->as_dict_mut()) {
        return *dict;
    }
    if (auto stream = object->as_stream_mut()) {
        return &(*stream)->dict;
    }
    return nullptr;
}

const pdf::Dictionary* own_dictionary(const pdf::Document& document, pdf::ObjectId id) {
    const pdf::Object* object = document.find(id);
    return object != nullptr ? pdf::dictionary_of(*object) : nullptr;
}

// Goes one key down: a direct dictionary stays in the same holder, a
// reference to a dictionary object becomes the new holder.
std::expected<void, error::CoreError> descend(
    pdf::Document& document,
    ObjectEditJournal& journal,
    ResourceCategoryLocation& location,
    const std::string& key) {
    pdf::Dictionary* current = category_dictionary_for_change(document, location);
    if (current == nullptr) {
        return std::unexpected(resource_refusal("ressources illisibles"));
    }
    pdf::Object* value = current->get_mut(key);
    if (value == nullptr || value->is_null()) {
        record_original_object(journal, document, location.holder);
        current = category_dictionary_for_change(document, location);
        current->set(key, pdf::Object{pdf::Dictionary{}});
        location.path.push_back(key);
        return {};
    }
    if (value->as_dict()) {
        location.path.push_back(key);
        return {};
    }
    if (auto reference = value->as_reference()) {
        if (own_dictionary(std::as_const(document), *reference) != nullptr &&
            document.find(*reference)->as_dict()) {
            location = ResourceCategoryLocation{*reference, {}};
            return {};
        }
    }
    return std::unexpected(resource_refusal("ressources illisibles"));
}

} // namespace

pdf::Dictionary* category_dictionary_for_change(pdf::Document& document, const ResourceCategoryLocation& location) {
    pdf::Dictionary* dict = own_dictionary(document, location.holder);
    for (const std::string& key : location.path) {
        if (dict == nullptr) {
            return nullptr;
        }
        pdf::Object* value = dict->get_mut(key);
        if (value == nullptr) {
            return nullptr;
        }
        auto inner = value->as_dict_mut();
        dict = inner ? *inner : nullptr;
    }
    return dict;
}

std::expected<ResourceCategoryLocation, error::CoreError> ensure_resource_category(
    pdf::Document& document,
    ObjectEditJournal& journal,
    pdf::ObjectId page,
    const ContentSource& target,
    std::string_view category) {
    ResourceCategoryLocation location;
    if (const auto* form = std::get_if<content::FormOrigin>(&target)) {
        const pdf::Dictionary* dict = own_dictionary(std::as_const(document), form->id);
        if (dict == nullptr || dict->get("Resources") == nullptr) {
            return std::unexpected(resource_refusal("XObject de formulaire sans ressources propres"));
        }
        location.holder = form->id;
    } else {
        const pdf::Dictionary* dict = own_dictionary(std::as_const(document), page);
        if (dict == nullptr) {
            return std::unexpected(resource_refusal("page illisible"));
        }
        location.holder = page;
        if (dict->get("Resources") == nullptr) {
            // Inherited resources are copied into the page rather than
            // changed where other pages read them too.
            pdf::Dictionary copy;
            if (const pdf::Object* inherited = reduce::get_inherited_page_attribute(document, *dict, "Resources")) {
                if (const pdf::Dictionary* resources = pdf::dictionary_of(*inherited)) {
                    copy = *resources;
                }
            }
            record_original_object(journal, document, page);
            own_dictionary(document, page)->set("Resources", pdf::Object{std::move(copy)});
        }
    }
    if (auto step = descend(document, journal, location, "Resources"); !step) {
        return std::unexpected(step.error());
    }
    if (auto step = descend(document, journal, location, std::string(category)); !step) {
        return std::unexpected(step.error());
    }
    return location;
}

std::vector<ResourceEntry>
list_resource_entries(const pdf::Document& document, const ResourceCategoryLocation& location) {
    const pdf::Dictionary* dict = own_dictionary(document, location.holder);
    for (const std::string& key : location.path) {
        const pdf::Object* value = dict != nullptr ? dict->get(key) : nullptr;
        dict = value != nullptr ? pdf::dictionary_of(*value) : nullptr;
    }
    std::vector<ResourceEntry> entries;
    if (dict == nullptr) {
        return entries;
    }
    for (const auto& [name, value] : *dict) {
        entries.push_back(ResourceEntry{name, value});
    }
    return entries;
}

std::string fresh_resource_name(std::span<const ResourceEntry> entries) {
    for (std::size_t n = 1;; ++n) {
        std::string name = "Tavik" + std::to_string(n);
        if (std::ranges::none_of(entries, [&](const ResourceEntry& e) { return e.name == name; })) {
            return name;
        }
    }
}

std::expected<void, error::CoreError> add_resource_entry(
    pdf::Document& document,
    ObjectEditJournal& journal,
    const ResourceCategoryLocation& location,
    const std::string& name,
    pdf::ObjectId id) {
    if (category_dictionary_for_change(document, location) == nullptr) {
        return std::unexpected(resource_refusal("ressources illisibles"));
    }
    record_original_object(journal, document, location.holder);
    category_dictionary_for_change(document, location)->set(name, pdf::Object{id});
    return {};
}

} // namespace quorvane::core::text_edit::writer
