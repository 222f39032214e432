#include "core/src/navigation/outline_tree.hpp"

#include "core/src/navigation/resolved_object.hpp"
#include "core/src/object_io/cached_view.hpp"
#include "core/src/object_io/page_tree.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/text_string.hpp"

#include <unordered_map>
#include <unordered_set>

namespace quorvane::core::navigation {

namespace {

// Name trees nested deeper than this are not entered.
constexpr std::size_t max_name_tree_depth = 32;

const pdf::Dictionary* dictionary_at(const pdf::Document& document, const pdf::Object* object) {
    const pdf::Object* target = resolved(document, object);
    if (target == nullptr) {
        return nullptr;
    }
    auto dictionary = target->as_dict();
    return dictionary ? *dictionary : nullptr;
}

// The bytes of a name or a string: how a named destination is written.
std::optional<std::string> destination_name(const pdf::Object& object) {
    if (const auto* name = std::get_if<pdf::Name>(&object.value)) {
        return name->bytes;
    }
    if (const auto* string = std::get_if<pdf::String>(&object.value)) {
        return string->bytes;
    }
    return std::nullopt;
}

struct OutlineReader {
    const pdf::Document& document;
    std::unordered_map<pdf::ObjectId, std::uint64_t, pdf::ObjectIdHash> page_index{};
    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash> visited{};
    std::size_t entries = 0;

    void index_pages() {
        const auto records = object_io::page_records_of(object_io::page_tree_page_ids(document).pages);
        for (std::uint64_t i = 0; i < records.size(); ++i) {
            page_index.try_emplace(records[i].id, i);
        }
    }

    // A name tree's value for `key`, walking /Names pairs and /Kids.
    const pdf::Object* name_tree_value(const pdf::Object* node_object, const std::string& key, std::size_t depth) {
        const pdf::Dictionary* node = dictionary_at(document, node_object);
        if (node == nullptr || depth > max_name_tree_depth) {
            return nullptr;
        }
        if (const pdf::Object* names = resolved(document, node->get("Names"))) {
            if (auto array = names->as_array()) {
                const auto& items = (*array)->items;
                for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
                    const pdf::Object* name = resolved(document, &items[i]);
                    if (name != nullptr && destination_name(*name) == key) {
                        return &items[i + 1];
                    }
                }
            }
        }
        if (const pdf::Object* kids = resolved(document, node->get("Kids"))) {
            if (auto array = kids->as_array()) {
                for (const pdf::Object& kid : (*array)->items) {
                    if (const pdf::Object* found = name_tree_value(&kid, key, depth + 1)) {
                        return found;
                    }
                }
            }
        }
        return nullptr;
    }

    const pdf::Object* named_destination(const std::string& name) {
        auto catalog = document.catalog();
        if (!catalog) {
            return nullptr;
        }
        if (const pdf::Dictionary* dests = dictionary_at(document, (*catalog)->get("Dests"))) {
            if (const pdf::Object* found = dests->get(name)) {
                return found;
            }
        }
        if (const pdf::Dictionary* names = dictionary_at(document, (*catalog)->get("Names"))) {
            return name_tree_value(names->get("Dests"), name, 0);
        }
        return nullptr;
    }

    // The page of an explicit destination array, a named one, or a
    // dictionary holding one under /D.
    std::optional<std::uint64_t> destination_page(const pdf::Object* object, int hops = 0) {
        const pdf::Object* destination = resolved(document, object);
        if (destination == nullptr || hops > 2) {
            return std::nullopt;
        }
        if (auto array = destination->as_array(); array && !(*array)->items.empty()) {
            const pdf::Object& first = (*array)->items.front();
            if (auto id = first.as_reference()) {
                const auto found = page_index.find(*id);
                if (found != page_index.end()) {
                    return found->second;
                }
            }
            return std::nullopt;
        }
        if (const auto name = destination_name(*destination)) {
            return destination_page(named_destination(*name), hops + 1);
        }
        if (auto dictionary = destination->as_dict()) {
            return destination_page((*dictionary)->get("D"), hops + 1);
        }
        return std::nullopt;
    }

    std::optional<std::uint64_t> entry_page(const pdf::Dictionary& entry) {
        if (const pdf::Object* dest = entry.get("Dest")) {
            return destination_page(dest);
        }
        const pdf::Dictionary* action = dictionary_at(document, entry.get("A"));
        if (action == nullptr) {
            return std::nullopt;
        }
        const pdf::Object* kind = resolved(document, action->get("S"));
        if (kind == nullptr || kind->as_name().value_or("") != "GoTo") {
            return std::nullopt;
        }
        return destination_page(action->get("D"));
    }

    std::vector<OutlineNode> children_of(const pdf::Dictionary& parent, std::size_t depth) {
        std::vector<OutlineNode> nodes;
        if (depth >= max_outline_depth) {
            return nodes;
        }
        const pdf::Object* link = parent.get("First");
        while (link != nullptr && entries < max_outline_entries) {
            auto id = link->as_reference();
            if (!id || !visited.insert(*id).second) {
                break;
            }
            auto entry = document.get_dictionary(*id);
            if (!entry) {
                break;
            }
            ++entries;
            OutlineNode node;
            if (const pdf::Object* title = resolved(document, (*entry)->get("Title"))) {
                if (auto string = title->as_string()) {
                    node.title = pdf::decode_text_string((*string)->bytes);
                }
            }
            node.page = entry_page(**entry);
            node.children = children_of(**entry, depth + 1);
            nodes.push_back(std::move(node));
            link = (*entry)->get("Next");
        }
        return nodes;
    }
};

} // namespace

std::vector<OutlineNode> read_outline_nodes(const pdf::Document& document) {
    auto catalog = document.catalog();
    if (!catalog) {
        return {};
    }
    const pdf::Dictionary* root = dictionary_at(document, (*catalog)->get("Outlines"));
    if (root == nullptr) {
        return {};
    }
    OutlineReader reader{document};
    reader.index_pages();
    return reader.children_of(*root, 0);
}

std::expected<std::vector<OutlineNode>, error::CoreError> read_outline_tree(const engine::OpenDocumentCore& document) {
    return object_io::with_object_level_view(
        document, [](object_io::ObjectLevelView& view) { return read_outline_nodes(view.document); });
}

} // namespace quorvane::core::navigation
