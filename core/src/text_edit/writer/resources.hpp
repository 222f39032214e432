// Resource entries that the writers add for the content they write: the
// resource category dictionary (/Font, /ExtGState, /XObject …) of the page or
// of the form XObject whose content receives new operators, found or created,
// its entries listed, fresh own names ("Tavik1", "Tavik2" …) and new entries,
// every older object changed recorded in the edit's journal first.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/writer/content_edits.hpp"
#include "core/src/text_edit/writer/journal.hpp"

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::text_edit::writer {

// Where a category dictionary lives: the object that holds it and the keys
// that lead from that object's dictionary to it (empty: the object itself).
struct ResourceCategoryLocation {
    pdf::ObjectId holder{};
    std::vector<std::string> path{};
};

struct ResourceEntry {
    std::string name{};
    pdf::Object value{};
};

// Makes sure the resources of the page (PageStream source) or of the form
// (FormXObject source) hold a `category` dictionary, creating what is
// missing. A page that only inherits its resources gets its own copy of them
// first, so that no other page changes. DamagedStructure: "XObject de
// formulaire sans ressources propres", "ressources illisibles", "page illisible".
[[nodiscard]] std::expected<ResourceCategoryLocation, error::CoreError> ensure_resource_category(
    pdf::Document& document,
    ObjectEditJournal& journal,
    pdf::ObjectId page,
    const ContentSource& target,
    std::string_view category);

// The category dictionary for change, or null when it cannot be reached.
[[nodiscard]] pdf::Dictionary*
category_dictionary_for_change(pdf::Document& document, const ResourceCategoryLocation& location);

// Its entries in dictionary order; empty when it cannot be reached.
[[nodiscard]] std::vector<ResourceEntry>
list_resource_entries(const pdf::Document& document, const ResourceCategoryLocation& location);

// "Tavik{n}" for the first n = 1, 2, … that no entry names.
[[nodiscard]] std::string fresh_resource_name(std::span<const ResourceEntry> entries);

// Sets the entry `name` of the category dictionary to a reference to `id`.
// DamagedStructure "ressources illisibles" when the dictionary cannot be reached.
[[nodiscard]] std::expected<void, error::CoreError> add_resource_entry(
    pdf::Document& document,
    ObjectEditJournal& journal,
    const ResourceCategoryLocation& location,
    const std::string& name,
    pdf::ObjectId id);

} // namespace quorvane::core::text_edit::writer
