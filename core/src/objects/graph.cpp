#include "core/src/objects/graph.hpp"

#include "core/src/image_edit/image_facts.hpp"
#include "core/src/pdf/serialize.hpp"

#include <deque>
#include <fmt/format.h>
#include <string>
#include <unordered_set>
#include <variant>

namespace quorvane::core::objects {

namespace {

bool is_page(const pdf::Object& object) {
    const pdf::Dictionary* dict = pdf::dictionary_of(object);
    const pdf::Object* type = dict != nullptr ? dict->get("Type") : nullptr;
    const auto* name = type != nullptr ? std::get_if<pdf::Name>(&type->value) : nullptr;
    return name != nullptr && name->bytes == "Page";
}

template <class Visit>
void for_each_reference(const pdf::Object& object, Visit&& visit) {
    if (const auto* id = std::get_if<pdf::ObjectId>(&object.value)) {
        visit(*id);
    } else if (const auto* array = std::get_if<pdf::Array>(&object.value)) {
        for (const pdf::Object& item : array->items) {
            for_each_reference(item, visit);
        }
    } else if (const pdf::Dictionary* dict = pdf::dictionary_of(object)) {
        for (const auto& [key, value] : *dict) {
            for_each_reference(value, visit);
        }
    }
}

void remap_dictionary(pdf::Dictionary& dict, const IdMap& ids) {
    for (auto& [key, value] : dict) {
        remap_subgraph_references(value, ids);
    }
}

std::uint64_t structural_fingerprint(const std::vector<SubgraphEntry>& entries) {
    IdMap positions;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        positions.emplace(entries[i].id, pdf::ObjectId{static_cast<std::uint32_t>(i + 1), 0});
    }
    std::uint64_t hash = image_edit::fnv1a_offset_basis;
    std::string text;
    for (const SubgraphEntry& entry : entries) {
        pdf::Object copy = entry.object;
        remap_subgraph_references(copy, positions);
        text.clear();
        pdf::write_pdf_object(text, copy);
        text += '\n';
        image_edit::fnv1a(hash, text);
    }
    return hash;
}

} // namespace

std::expected<ObjectSubgraph, error::CoreError>
collect_object_subgraph(const std::map<pdf::ObjectId, pdf::Object>& objects, pdf::ObjectId root) {
    const auto root_it = objects.find(root);
    if (root_it == objects.end()) {
        return std::unexpected(error::core_error_damaged_structure(
            fmt::format("objet {} {} illisible", root.number, root.generation)));
    }
    ObjectSubgraph subgraph;
    subgraph.root = root;
    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash> visited{root};
    std::deque<pdf::ObjectId> work{root};
    while (!work.empty()) {
        const pdf::ObjectId id = work.front();
        work.pop_front();
        const pdf::Object& object = objects.at(id);
        subgraph.entries.push_back(SubgraphEntry{id, object});
        for_each_reference(object, [&](pdf::ObjectId target) {
            if (!visited.insert(target).second) {
                return;
            }
            const auto found = objects.find(target);
            if (found == objects.end() || is_page(found->second)) {
                return;
            }
            work.push_back(target);
        });
    }
    subgraph.fingerprint = structural_fingerprint(subgraph.entries);
    return subgraph;
}

void remap_subgraph_references(pdf::Object& object, const IdMap& ids) {
    if (auto* id = std::get_if<pdf::ObjectId>(&object.value)) {
        const auto found = ids.find(*id);
        if (found == ids.end()) {
            object = pdf::Object{};
        } else {
            *id = found->second;
        }
    } else if (auto* array = std::get_if<pdf::Array>(&object.value)) {
        for (pdf::Object& item : array->items) {
            remap_subgraph_references(item, ids);
        }
    } else if (auto* dict = std::get_if<pdf::Dictionary>(&object.value)) {
        remap_dictionary(*dict, ids);
    } else if (auto* stream = std::get_if<pdf::Stream>(&object.value)) {
        remap_dictionary(stream->dict, ids);
    }
}

pdf::ObjectId import_object_subgraph(const ObjectSubgraph& subgraph, pdf::Document& document) {
    if (document.objects.contains(subgraph.root)) {
        const auto present = collect_object_subgraph(document.objects, subgraph.root);
        if (present && present->fingerprint == subgraph.fingerprint) {
            return subgraph.root;
        }
    }
    IdMap ids;
    for (const SubgraphEntry& entry : subgraph.entries) {
        ids.emplace(entry.id, document.new_object_id());
    }
    for (const SubgraphEntry& entry : subgraph.entries) {
        pdf::Object copy = entry.object;
        remap_subgraph_references(copy, ids);
        document.set_object(ids.at(entry.id), std::move(copy));
    }
    const auto root = ids.find(subgraph.root);
    return root != ids.end() ? root->second : pdf::ObjectId{};
}

} // namespace quorvane::core::objects
