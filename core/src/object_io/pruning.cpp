#include "core/src/object_io/pruning.hpp"

#include "core/src/reduce/prune.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::object_io {

std::size_t prune_unreachable_objects(pdf::Document& document) {
    constexpr std::array<std::string_view, 4> kept_keys = {"Root", "Info", "Encrypt", "ID"};
    std::vector<std::string> dropped;
    for (const auto& [key, value] : document.trailer) {
        if (std::ranges::find(kept_keys, key) == kept_keys.end()) {
            dropped.push_back(key);
        }
    }
    for (const std::string& key : dropped) {
        document.trailer.remove(key);
    }

    std::vector<pdf::ObjectId> stack;
    for (const auto& [key, value] : document.trailer) {
        reduce::collect_references_in_object(value, stack);
    }
    reduce::ObjectIdSet visited;
    while (!stack.empty()) {
        const pdf::ObjectId id = stack.back();
        stack.pop_back();
        if (!visited.insert(id).second) {
            continue;
        }
        if (const pdf::Object* object = document.find(id)) {
            reduce::collect_references_in_object(*object, stack);
        }
    }

    const std::size_t before = document.objects.size();
    std::erase_if(
        document.objects, [&](const auto& entry) { return !visited.contains(entry.first); });
    return before - document.objects.size();
}

} // namespace quorvane::core::object_io
