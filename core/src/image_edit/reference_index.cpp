#include "core/src/image_edit/reference_index.hpp"

#include <variant>

namespace quorvane::core::image_edit {

namespace {

// The slot of the view that holds its index.
struct ReferenceIndexSlot {
    std::shared_ptr<const ReferenceIndex> index{};
};

void walk(const pdf::Object& value, const pdf::ObjectId* source, ReferenceIndex& index) {
    if (const auto* id = std::get_if<pdf::ObjectId>(&value.value)) {
        ++index.reference_counts[*id];
        if (source != nullptr) {
            index.referrers[*id].push_back(*source);
        }
    } else if (const auto* array = std::get_if<pdf::Array>(&value.value)) {
        for (const pdf::Object& item : array->items) {
            walk(item, source, index);
        }
    } else if (const auto* dictionary = std::get_if<pdf::Dictionary>(&value.value)) {
        for (const auto& [key, item] : *dictionary) {
            walk(item, source, index);
        }
    } else if (const auto* stream = std::get_if<pdf::Stream>(&value.value)) {
        for (const auto& [key, item] : stream->dict) {
            walk(item, source, index);
        }
    }
}

} // namespace

std::uint32_t ReferenceIndex::count(pdf::ObjectId id) const {
    const auto found = reference_counts.find(id);
    return found == reference_counts.end() ? 0 : found->second;
}

std::span<const pdf::ObjectId> ReferenceIndex::referrers_of(pdf::ObjectId id) const {
    const auto found = referrers.find(id);
    return found == referrers.end() ? std::span<const pdf::ObjectId>() : std::span(found->second);
}

ReferenceIndex build_object_reference_index(const pdf::Document& document) {
    ReferenceIndex index;
    for (const auto& [id, object] : document.objects) {
        walk(object, &id, index);
    }
    for (const auto& [key, value] : document.trailer) {
        walk(value, nullptr, index);
    }
    if (index.reference_counts.empty()) {
        return index;
    }
    std::unordered_map<pdf::ObjectId, std::uint32_t, pdf::ObjectIdHash> tally;
    for (const auto& [id, object] : document.objects) {
        const auto* array = std::get_if<pdf::Array>(&object.value);
        const std::uint32_t count = index.count(id);
        if (array == nullptr || count < 2 || array->items.empty()) {
            continue;
        }
        for (const pdf::Object& item : array->items) {
            if (const auto* target = std::get_if<pdf::ObjectId>(&item.value)) {
                tally[*target] += count - 1;
            }
        }
    }
    for (const auto& [id, extra] : tally) {
        index.reference_counts[id] += extra;
    }
    return index;
}

std::shared_ptr<const ReferenceIndex> object_reference_index(object_io::ObjectLevelView& view) {
    ReferenceIndexSlot& slot = view.slots.get_or_insert<ReferenceIndexSlot>();
    if (!slot.index) {
        slot.index =
            std::make_shared<const ReferenceIndex>(build_object_reference_index(view.document));
    }
    return slot.index;
}

} // namespace quorvane::core::image_edit
