#include "core/src/object_io/page_tree.hpp"

#include "core/src/object_io/object_error.hpp"

#include <fmt/format.h>

#include <optional>
#include <unordered_map>
#include <utility>

namespace quorvane::core::object_io {

namespace {

bool has_name(const pdf::Dictionary& dict, std::string_view key, std::string_view name) {
    const pdf::Object* value = dict.get(key);
    if (value == nullptr) {
        return false;
    }
    auto n = value->as_name();
    return n && *n == name;
}

// The node's own map: the parent's, with each attribute the node holds replacing it.
pdf::Dictionary node_inherited_map(const pdf::Dictionary& node, const pdf::Dictionary& parent) {
    pdf::Dictionary map = parent;
    for (std::string_view key : inheritable_page_attributes) {
        if (const pdf::Object* value = node.get(key)) {
            map.set(std::string(key), *value);
        }
    }
    return map;
}

// The /Kids array of a node, through a reference; null when there is none.
const pdf::Array* kids_array(const pdf::Document& document, const pdf::Dictionary& node) {
    const pdf::Object* kids = node.get("Kids");
    if (kids == nullptr) {
        return nullptr;
    }
    auto resolved = document.dereference(*kids);
    if (!resolved) {
        return nullptr;
    }
    auto array = resolved->object->as_array();
    return array ? *array : nullptr;
}

std::optional<std::int64_t> direct_integer(const pdf::Dictionary& dict, std::string_view key) {
    const pdf::Object* value = dict.get(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    auto i = value->as_integer();
    return i ? std::optional<std::int64_t>(*i) : std::nullopt;
}

std::optional<pdf::ObjectId> direct_reference(const pdf::Dictionary& dict, std::string_view key) {
    const pdf::Object* value = dict.get(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    auto id = value->as_reference();
    return id ? std::optional<pdf::ObjectId>(*id) : std::nullopt;
}

bool parent_is(const pdf::Dictionary& kid, pdf::ObjectId node_id) {
    const std::optional<pdf::ObjectId> parent = direct_reference(kid, "Parent");
    return parent && *parent == node_id;
}

void record_page(
    pdf::ObjectId kid_id,
    const pdf::Dictionary& kid,
    const pdf::Dictionary& inherited,
    ObjectIdSet& visited,
    PageTreeReading& state) {
    if (has_name(kid, "Type", "Page")) {
        if (!visited.insert(kid_id).second) {
            state.consistent = false;
        }
    } else {
        state.consistent = false;
    }
    pdf::Dictionary own;
    for (std::string_view key : inheritable_page_attributes) {
        if (kid.has(key)) {
            continue;
        }
        if (const pdf::Object* value = inherited.get(key)) {
            own.set(std::string(key), *value);
        }
    }
    if (!own.empty()) {
        state.inherits = true;
    }
    if (const auto annots = direct_reference(kid, "Annots")) {
        if (!state.annots_references.insert(*annots).second) {
            state.shared_annots = true;
        }
    }
    state.pages.emplace_back(PageRecord{.id = kid_id, .inherited = std::move(own)});
}

} // namespace

std::int64_t walk_page_tree_node(
    const pdf::Document& document,
    pdf::ObjectId node_id,
    const pdf::Dictionary& node,
    const pdf::Dictionary& parent_inherited,
    std::size_t depth,
    ObjectIdSet& visited,
    PageTreeReading& state) {
    if (!has_name(node, "Type", "Pages")) {
        state.consistent = false;
    }
    const pdf::Dictionary inherited = node_inherited_map(node, parent_inherited);
    const pdf::Array* kids = kids_array(document, node);
    if (kids == nullptr) {
        state.consistent = false;
        return 0;
    }
    std::int64_t n = 0;
    for (const pdf::Object& kid_ref : kids->items) {
        auto kid_id = kid_ref.as_reference();
        if (!kid_id) {
            state.consistent = false;
            state.pages.emplace_back(MissingPage{});
            ++n;
            continue;
        }
        // A page stored as a stream is read through its dictionary, as the
        // rendering engine reads it.
        const pdf::Object* kid_object = document.find(*kid_id);
        const pdf::Dictionary* kid =
            kid_object != nullptr ? pdf::dictionary_of(*kid_object) : nullptr;
        if (kid == nullptr) {
            state.consistent = false;
            state.pages.emplace_back(MissingPage{});
            ++n;
            continue;
        }
        if (*kid_id == node_id) {
            state.consistent = false;
            continue;
        }
        if (!parent_is(*kid, node_id)) {
            state.consistent = false;
        }
        if (kid->has("Kids")) {
            if (depth + 1 >= max_page_tree_depth || !visited.insert(*kid_id).second) {
                state.consistent = false;
                continue;
            }
            state.intermediate_nodes.push_back(*kid_id);
            n += walk_page_tree_node(document, *kid_id, *kid, inherited, depth + 1, visited, state);
            continue;
        }
        record_page(*kid_id, *kid, inherited, visited, state);
        ++n;
    }
    const std::optional<std::int64_t> count = direct_integer(node, "Count");
    if (!count || n < 0 || *count != n) {
        state.consistent = false;
    }
    return n;
}

PageTreeReading page_tree_page_ids(const pdf::Document& document) {
    PageTreeReading reading;
    auto catalog = document.catalog();
    if (!catalog) {
        reading.consistent = false;
        return reading;
    }
    const std::optional<pdf::ObjectId> root_id = direct_reference(**catalog, "Pages");
    if (!root_id) {
        reading.consistent = false;
        return reading;
    }
    auto root = document.get_dictionary(*root_id);
    if (!root) {
        reading.consistent = false;
        return reading;
    }
    if ((*root)->has("Parent")) {
        reading.consistent = false;
    }
    if (!(*root)->has("Kids")) {
        reading.pages.emplace_back(PageRecord{.id = *root_id, .inherited = {}});
        reading.consistent = false;
        return reading;
    }
    reading.intermediate_nodes.push_back(*root_id);
    ObjectIdSet visited{*root_id};
    (void)walk_page_tree_node(document, *root_id, **root, pdf::Dictionary{}, 0, visited, reading);
    return reading;
}

std::vector<PageRecord> page_records_of(std::span<const PageEntry> pages) {
    std::vector<PageRecord> records;
    records.reserve(pages.size());
    for (const PageEntry& entry : pages) {
        if (const auto* page = std::get_if<PageRecord>(&entry)) {
            records.push_back(*page);
        }
    }
    return records;
}

std::expected<std::vector<PageRecord>, error::CoreError>
take_expected_pages(const PageTreeReading& reading, std::size_t count) {
    std::vector<PageRecord> pages = page_records_of(reading.pages);
    if (pages.size() < count) {
        return std::unexpected(error::core_error_damaged_structure(fmt::format(
            "arbre des pages illisible ({} pages retrouvées sur {})", pages.size(), count)));
    }
    pages.resize(count);
    return pages;
}

void flatten_inherited_page_attributes(pdf::Document& document, std::span<PageRecord> pages) {
    for (PageRecord& record : pages) {
        pdf::Dictionary inherited = std::move(record.inherited);
        record.inherited = pdf::Dictionary{};
        if (inherited.empty()) {
            continue;
        }
        pdf::Object* page = document.find_mut(record.id);
        auto* dict = page != nullptr ? std::get_if<pdf::Dictionary>(&page->value) : nullptr;
        if (dict == nullptr) {
            continue;
        }
        for (auto& [key, value] : inherited) {
            if (!dict->has(key)) {
                dict->set(key, std::move(value));
            }
        }
    }
}

namespace {

std::optional<pdf::ObjectId> annots_reference(const pdf::Document& document, pdf::ObjectId page) {
    const pdf::Object* object = document.find(page);
    const auto* dict = object != nullptr ? std::get_if<pdf::Dictionary>(&object->value) : nullptr;
    return dict != nullptr ? direct_reference(*dict, "Annots") : std::nullopt;
}

} // namespace

void unshare_page_annotation_arrays(pdf::Document& document, std::span<const pdf::ObjectId> pages) {
    std::unordered_map<pdf::ObjectId, std::size_t, pdf::ObjectIdHash> uses;
    for (pdf::ObjectId page : pages) {
        if (auto ref = annots_reference(document, page)) {
            ++uses[*ref];
        }
    }
    for (pdf::ObjectId page : pages) {
        const auto ref = annots_reference(document, page);
        if (!ref || uses[*ref] < 2) {
            continue;
        }
        pdf::Array copy;
        if (auto target = document.get_object(*ref)) {
            if (auto array = (*target)->as_array()) {
                copy = **array;
            }
        }
        auto* dict = std::get_if<pdf::Dictionary>(&document.find_mut(page)->value);
        dict->set("Annots", std::move(copy));
    }
}

void stream_object_to_dictionary(pdf::Document& document, pdf::ObjectId id) {
    pdf::Object* object = document.find_mut(id);
    if (object == nullptr) {
        return;
    }
    auto* stream = std::get_if<pdf::Stream>(&object->value);
    if (stream == nullptr) {
        return;
    }
    pdf::Dictionary dict = std::move(stream->dict);
    dict.remove("Length");
    dict.remove("Filter");
    dict.remove("DecodeParms");
    *object = pdf::Object{std::move(dict)};
}

std::size_t make_direct_page_kids_indirect(pdf::Document& document) {
    auto catalog = document.catalog();
    if (!catalog) {
        return 0;
    }
    const std::optional<pdf::ObjectId> root = direct_reference(**catalog, "Pages");
    if (!root) {
        return 0;
    }
    struct Visit {
        pdf::ObjectId node;
        std::size_t depth;
    };
    std::size_t moved = 0;
    ObjectIdSet visited{*root};
    std::vector<Visit> pending{{*root, 0}};
    while (!pending.empty()) {
        const Visit visit = pending.back();
        pending.pop_back();
        pdf::Object* node_object = document.find_mut(visit.node);
        auto* node =
            node_object != nullptr ? std::get_if<pdf::Dictionary>(&node_object->value) : nullptr;
        if (node == nullptr) {
            continue;
        }
        // The array that holds the kids: the node's own, or the object its
        // /Kids reference names.
        pdf::Object* kids_entry = node->get_mut("Kids");
        if (kids_entry != nullptr) {
            if (const auto kids_id = kids_entry->as_reference()) {
                kids_entry = document.find_mut(*kids_id);
            }
        }
        auto* kids = kids_entry != nullptr ? std::get_if<pdf::Array>(&kids_entry->value) : nullptr;
        if (kids == nullptr) {
            continue;
        }
        // The table is a map: adding objects leaves `kids` where it is.
        for (std::size_t i = 0; i < kids->items.size(); ++i) {
            pdf::Object& kid = kids->items[i];
            if (auto* dict = std::get_if<pdf::Dictionary>(&kid.value)) {
                pdf::Dictionary page = std::move(*dict);
                page.set("Parent", visit.node);
                const pdf::ObjectId id = document.add_object(pdf::Object{std::move(page)});
                kid = pdf::Object{id};
                ++moved;
            }
            const auto kid_id = kid.as_reference();
            if (kid_id && visit.depth + 1 < max_page_tree_depth && visited.insert(*kid_id).second) {
                pending.push_back({*kid_id, visit.depth + 1});
            }
        }
    }
    return moved;
}

std::expected<void, error::CoreError> repair_page_tree_structure(
    pdf::Document& document,
    std::vector<PageRecord> pages,
    std::span<const pdf::ObjectId> old_nodes) {
    flatten_inherited_page_attributes(document, pages);
    const pdf::ObjectId root_id = document.new_object_id();

    pdf::Array kids;
    ObjectIdSet stored;
    std::vector<pdf::ObjectId> kid_ids;
    kid_ids.reserve(pages.size());
    for (const PageRecord& record : pages) {
        auto dict = document.get_dictionary(record.id);
        if (!dict) {
            return std::unexpected(error::core_error_damaged_structure(
                fmt::format("page {} illisible : {}", record.id.number, dict.error().message())));
        }
        pdf::Dictionary page = **dict;
        page.set("Type", pdf::Name{"Page"});
        page.set("Parent", root_id);
        page.remove("Kids");
        page.remove("Count");
        pdf::ObjectId page_id = record.id;
        if (!stored.insert(record.id).second) {
            page_id = document.new_object_id();
            stored.insert(page_id);
        }
        document.set_object(page_id, std::move(page));
        kids.items.emplace_back(page_id);
        kid_ids.push_back(page_id);
    }
    unshare_page_annotation_arrays(document, kid_ids);
    for (pdf::ObjectId node : old_nodes) {
        if (!stored.contains(node)) {
            document.remove_object(node);
        }
    }
    pdf::Dictionary root;
    root.set("Type", pdf::Name{"Pages"});
    root.set("Kids", std::move(kids));
    root.set("Count", static_cast<std::int64_t>(pages.size()));
    document.set_object(root_id, std::move(root));

    auto catalog = document.catalog_mut();
    if (!catalog) {
        return std::unexpected(core_error_from_object_error(catalog.error()));
    }
    (*catalog)->set("Pages", root_id);
    return {};
}

} // namespace quorvane::core::object_io
