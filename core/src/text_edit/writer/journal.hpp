// The record a writer keeps while it changes an object-level document in
// place, so that a failed edit can be undone exactly and a successful one can
// name the objects its incremental update must carry: the highest object
// number before the edit, and the first value of every older object changed.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane::core::text_edit::writer {

struct JournalEntry {
    pdf::ObjectId id{};
    std::optional<pdf::Object> before{}; // none: the object did not exist
};

struct ReplacedImage {
    pdf::ObjectId id{};
    std::uint64_t fingerprint = 0;
};

struct ObjectEditJournal {
    std::uint32_t base = 0; // objects numbered above it are new
    std::vector<JournalEntry> entries{};
    std::vector<ReplacedImage> replaced_images{};
};

// A journal for an edit of `document` starting now.
[[nodiscard]] ObjectEditJournal begin_object_edit(const pdf::Document& document);

// Keeps the current value of `id` (or that it is absent) unless the id is
// new (above the base) or already recorded. Call before the first change.
void record_original_object(ObjectEditJournal& journal, const pdf::Document& document, pdf::ObjectId id);

// Undoes the edit: removes every object above the base, puts every recorded
// value back and sets the highest number back to the base.
void apply_object_changes(const ObjectEditJournal& journal, pdf::Document& document);

// The recorded ids, then every id above the base present in the document.
[[nodiscard]] std::vector<pdf::ObjectId>
collect_change_object_ids(const ObjectEditJournal& journal, const pdf::Document& document);

} // namespace quorvane::core::text_edit::writer
