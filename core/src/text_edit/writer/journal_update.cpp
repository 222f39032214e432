#include "core/src/text_edit/writer/journal_update.hpp"

#include "core/src/text_edit/writer/serialize.hpp"

#include <algorithm>

namespace quorvane::core::text_edit::writer {

std::expected<std::vector<std::uint8_t>, error::CoreError> append_journaled_update(
    std::span<const std::uint8_t> file,
    const pdf::Document& document,
    const ObjectEditJournal& journal,
    const pdf::DocumentEncryption* encryption) {
    std::vector<pdf::ChangedObject> objects;
    for (const pdf::ObjectId id : collect_change_object_ids(journal, document)) {
        if (const pdf::Object* object = document.find(id)) {
            objects.push_back(pdf::ChangedObject{id.number, id.generation, *object});
        }
    }
    std::ranges::stable_sort(objects, [](const pdf::ChangedObject& a, const pdf::ChangedObject& b) {
        return pdf::ObjectId{a.number, a.generation} < pdf::ObjectId{b.number, b.generation};
    });
    std::uint32_t highest = document.max_id;
    for (const pdf::ChangedObject& object : objects) {
        highest = std::max(highest, object.number);
    }
    const pdf::IncrementalUpdateContext context{
        .trailer = &document.trailer, .encryption = encryption, .max_object_number = highest};
    return writer::append_incremental_update(file, objects, context);
}

} // namespace quorvane::core::text_edit::writer
