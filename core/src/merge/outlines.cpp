#include "core/src/merge/outlines.hpp"

#include "core/src/merge/catalog_helpers.hpp"
#include "core/src/object_io/object_error.hpp"

#include <utility>
#include <vector>

namespace quorvane::core::merge {

namespace {

std::unexpected<error::CoreError> outline_object_error(const pdf::ObjectError& error) {
    return std::unexpected(object_io::core_error_from_object_error(error));
}

// The outline root's id, made or moved into an object when needed.
std::expected<pdf::ObjectId, error::CoreError> outline_root(pdf::Document& target) {
    auto catalog = target.catalog();
    if (!catalog) {
        return outline_object_error(catalog.error());
    }
    std::optional<pdf::Dictionary> moved;
    if (const pdf::Object* entry = (*catalog)->get("Outlines")) {
        if (const auto* id = std::get_if<pdf::ObjectId>(&entry->value)) {
            if (target.get_dictionary(*id)) {
                return *id;
            }
        } else if (const auto* dict = std::get_if<pdf::Dictionary>(&entry->value)) {
            moved = *dict;
        }
    }
    if (!moved) {
        moved.emplace();
        moved->set("Type", pdf::Name{"Outlines"});
    }
    const pdf::ObjectId id = target.add_object(std::move(*moved));
    auto catalog_mut = target.catalog_mut();
    if (!catalog_mut) {
        return outline_object_error(catalog_mut.error());
    }
    (*catalog_mut)->set("Outlines", id);
    return id;
}

std::expected<pdf::Dictionary*, error::CoreError>
item_for_change(pdf::Document& target, pdf::ObjectId id) {
    auto item = target.get_dictionary_mut(id);
    if (!item) {
        return outline_object_error(item.error());
    }
    return *item;
}

} // namespace

std::uint64_t count_visible_outline_items(
    const pdf::Document& document,
    const pdf::Dictionary& node,
    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash>& visited) {
    std::uint64_t count = 0;
    std::vector<std::vector<pdf::ObjectId>> chains{outline_top_level_items(document, node)};
    std::vector<std::size_t> positions{0};
    while (!chains.empty()) {
        if (positions.back() >= chains.back().size()) {
            chains.pop_back();
            positions.pop_back();
            continue;
        }
        const pdf::ObjectId id = chains.back()[positions.back()++];
        if (!visited.insert(id).second) {
            continue;
        }
        ++count;
        auto item = document.get_dictionary(id);
        if (!item) {
            continue;
        }
        const pdf::Object* open = (*item)->get("Count");
        const auto* n = open != nullptr ? std::get_if<std::int64_t>(&open->value) : nullptr;
        if (n != nullptr && *n > 0) {
            chains.push_back(outline_top_level_items(document, **item));
            positions.push_back(0);
        }
    }
    return count;
}

std::expected<void, error::CoreError>
merge_outlines(pdf::Document& target, std::span<const pdf::ObjectId> items) {
    if (items.empty()) {
        return {};
    }
    auto root_id = outline_root(target);
    if (!root_id) {
        return std::unexpected(root_id.error());
    }
    auto root = target.get_dictionary(*root_id);
    if (!root) {
        return outline_object_error(root.error());
    }
    const std::vector<pdf::ObjectId> existing = outline_top_level_items(target, **root);

    for (std::size_t i = 0; i < items.size(); ++i) {
        auto item = item_for_change(target, items[i]);
        if (!item) {
            return std::unexpected(item.error());
        }
        (*item)->set("Parent", *root_id);
        if (i == 0) {
            (*item)->remove("Prev");
        } else {
            (*item)->set("Prev", items[i - 1]);
        }
        if (i + 1 == items.size()) {
            (*item)->remove("Next");
        } else {
            (*item)->set("Next", items[i + 1]);
        }
    }
    if (!existing.empty()) {
        auto last = item_for_change(target, existing.back());
        if (!last) {
            return std::unexpected(last.error());
        }
        (*last)->set("Next", items.front());
        auto first = item_for_change(target, items.front());
        if (!first) {
            return std::unexpected(first.error());
        }
        (*first)->set("Prev", existing.back());
    }
    auto root_mut = item_for_change(target, *root_id);
    if (!root_mut) {
        return std::unexpected(root_mut.error());
    }
    if (existing.empty()) {
        (*root_mut)->set("First", items.front());
    }
    (*root_mut)->set("Last", items.back());

    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash> visited;
    const auto count = count_visible_outline_items(target, **root_mut, visited);
    (*root_mut)->set("Count", static_cast<std::int64_t>(count));
    return {};
}

} // namespace quorvane::core::merge
