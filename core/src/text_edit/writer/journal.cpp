#include "core/src/text_edit/writer/journal.hpp"

#include <algorithm>

namespace quorvane::core::text_edit::writer {

ObjectEditJournal begin_object_edit(const pdf::Document& document) {
    return ObjectEditJournal{.base = document.max_id, .entries = {}, .replaced_images = {}};
}

void record_original_object(ObjectEditJournal& journal, const pdf::Document& document, pdf::ObjectId id) {
    if (id.number > journal.base) {
        return;
    }
    const bool known = std::ranges::any_of(
        journal.entries, [id](const JournalEntry& entry) { return entry.id == id; });
    if (known) {
        return;
    }
    JournalEntry entry{.id = id, .before = std::nullopt};
    if (const pdf::Object* object = document.find(id)) {
        entry.before = *object;
    }
    journal.entries.push_back(std::move(entry));
}

void apply_object_changes(const ObjectEditJournal& journal, pdf::Document& document) {
    auto it = document.objects.upper_bound(pdf::ObjectId{journal.base, 0xFFFF});
    document.objects.erase(it, document.objects.end());
    for (const JournalEntry& entry : journal.entries) {
        if (entry.before) {
            document.objects.insert_or_assign(entry.id, *entry.before);
        } else {
            document.objects.erase(entry.id);
        }
    }
    document.max_id = journal.base;
}

std::vector<pdf::ObjectId>
collect_change_object_ids(const ObjectEditJournal& journal, const pdf::Document& document) {
    std::vector<pdf::ObjectId> ids;
    ids.reserve(journal.entries.size());
    for (const JournalEntry& entry : journal.entries) {
        ids.push_back(entry.id);
    }
    for (auto it = document.objects.upper_bound(pdf::ObjectId{journal.base, 0xFFFF});
         it != document.objects.end();
         ++it) {
        ids.push_back(it->first);
    }
    return ids;
}

} // namespace quorvane::core::text_edit::writer
