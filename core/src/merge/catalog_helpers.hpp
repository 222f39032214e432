// Small readers of catalog structure shared by the object-level merge and
// the Parts that merge catalog entries (forms, outlines, names, tags).
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"

#include <expected>
#include <string_view>
#include <vector>

namespace quorvane::core::merge {

// The object `object` designates, a reference followed; null for null or a
// reference that cannot be followed.
[[nodiscard]] const pdf::Object* resolved(const pdf::Document& document, const pdf::Object* object);

// The dictionary `key` leads to in `dict`, references followed; null when the
// key is missing, a reference cannot be followed or the value is no dictionary.
[[nodiscard]] const pdf::Dictionary* resolved_dictionary_entry(
    const pdf::Document& document, const pdf::Dictionary& dict, std::string_view key);

// The ids of an outline root's top-level items in order: from /First (a
// reference, else none) along /Next, stopping at an item that is missing or no
// dictionary, at an id met before, or at a /Next that is missing or no reference.
[[nodiscard]] std::vector<pdf::ObjectId>
outline_top_level_items(const pdf::Document& document, const pdf::Dictionary& outline_root);

// The dictionary a catalog entry designates, for change: the object of a
// reference to an existing dictionary, or a dictionary written in the catalog.
// A reference to an object that is no dictionary is DamagedStructure with the
// object layer's type error; a missing key, a reference to nothing or another
// value is replaced by a new empty dictionary in the catalog, which is given.
// An unreadable catalog is DamagedStructure with the object layer's text. The
// pointer is valid until the document's objects change.
[[nodiscard]] std::expected<pdf::Dictionary*, error::CoreError>
resolve_catalog_entry(pdf::Document& document, std::string_view key);

} // namespace quorvane::core::merge
