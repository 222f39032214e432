#include "core/src/reduce/prune.hpp"

#include <variant>

namespace quorvane::core::reduce {

namespace {

void collect_in_dictionary(const pdf::Dictionary& dict, std::vector<pdf::ObjectId>& out) {
    for (const auto& [key, value] : dict) {
        collect_references_in_object(value, out);
    }
}

} // namespace

void collect_references_in_object(const pdf::Object& object, std::vector<pdf::ObjectId>& out) {
    if (const auto* id = std::get_if<pdf::ObjectId>(&object.value)) {
        out.push_back(*id);
    } else if (const auto* array = std::get_if<pdf::Array>(&object.value)) {
        for (const pdf::Object& item : array->items) {
            collect_references_in_object(item, out);
        }
    } else if (const auto* dict = std::get_if<pdf::Dictionary>(&object.value)) {
        collect_in_dictionary(*dict, out);
    } else if (const auto* stream = std::get_if<pdf::Stream>(&object.value)) {
        collect_in_dictionary(stream->dict, out);
    }
}

ObjectIdSet all_object_ids(const std::map<pdf::ObjectId, pdf::Object>& objects) {
    ObjectIdSet ids;
    ids.reserve(objects.size());
    for (const auto& [id, object] : objects) {
        ids.insert(id);
    }
    return ids;
}

} // namespace quorvane::core::reduce
