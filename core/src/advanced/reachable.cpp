#include "core/src/advanced/reachable.hpp"

#include <array>
#include <string_view>
#include <vector>

namespace quorvane::core::advanced {

reduce::ObjectIdSet reachable_object_ids(const pdf::Document& document) {
    std::vector<pdf::ObjectId> stack;
    for (const std::string_view key :
         std::array<std::string_view, 4>{"Info", "Root", "Encrypt", "ID"}) {
        if (const pdf::Object* value = document.trailer.get(key)) {
            reduce::collect_references_in_object(*value, stack);
        }
    }
    reduce::ObjectIdSet reached;
    while (!stack.empty()) {
        const pdf::ObjectId id = stack.back();
        stack.pop_back();
        if (!reached.insert(id).second) {
            continue;
        }
        if (const pdf::Object* object = document.find(id)) {
            reduce::collect_references_in_object(*object, stack);
        }
    }
    std::erase_if(reached, [&](pdf::ObjectId id) { return document.find(id) == nullptr; });
    return reached;
}

} // namespace quorvane::core::advanced
