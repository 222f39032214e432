// Named destinations in a merge: reading a document's names, resolving the
// clashes between two documents' names, renaming the destinations the moved
// objects name, and merging the appended names into the target.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvane::core::merge {

struct NamedDestination {
    std::string name{};  // bytes
    pdf::Object value{}; // copied unchanged (an array, a dictionary with /D, a reference …)
    friend bool operator==(const NamedDestination&, const NamedDestination&) = default;
};

// What a document's catalog names.
struct NamedDestinations {
    // /Names /Dests name tree, string keys only, in depth-first order (last kid first).
    std::vector<NamedDestination> name_tree{};
    // The catalog's old-style /Dests dictionary, in entry order.
    std::vector<NamedDestination> dests{};
    friend bool operator==(const NamedDestinations&, const NamedDestinations&) = default;
};

// Clashing appended name -> its new name.
using DestinationRenames = std::unordered_map<std::string, std::string>;

// Reads both lists; missing or unreadable parts give empty lists. Each name-tree
// node is visited once.
[[nodiscard]] NamedDestinations read_named_destinations(const pdf::Document& document);

// The same reading, under the name other operations know it by.
[[nodiscard]] NamedDestinations collect_named_destinations(const pdf::Document& document);

// The name followed by "_" and the number: as UTF-16BE code units when the
// name is a UTF-16BE text string (starts with FE FF), else as ASCII bytes.
[[nodiscard]] std::string suffixed_name(std::string_view name, std::uint64_t number);

// Appended names that the target also has, in ascending byte order, each
// renamed to the first suffixed_name (2, 3 …) that no list of either document
// holds and no earlier rename took.
[[nodiscard]] DestinationRenames
resolve_destination_clashes(const NamedDestinations& target, const NamedDestinations& appended);

// The new name when `name` was renamed, else the name itself.
[[nodiscard]] std::string
new_destination_key(const DestinationRenames& renames, std::string_view name);

// Renames, in place, the destinations named by /Dest entries and by /D of
// /S /GoTo actions (a string stays a string, a name a name), searching nested
// arrays, dictionaries and stream dictionaries. Explicit destination arrays
// and /D of other actions are never changed.
void rename_destinations_in_object(pdf::Object& object, const DestinationRenames& renames);

// Adds the appended names to the target: a name tree becomes one direct node
// sorted by key (the target's entries first on a clash), old-style /Dests
// entries are added when the target lacks them. Fails only when a catalog
// entry cannot be made writable.
[[nodiscard]] std::expected<void, error::CoreError> merge_named_destinations(
    pdf::Document& target, const NamedDestinations& appended, const DestinationRenames& renames);

} // namespace quorvane::core::merge
