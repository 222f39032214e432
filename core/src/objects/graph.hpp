// Objects that travel with a pasted or duplicated page object: the objects
// reachable from one root (an image, a form, a font), captured as a
// self-contained copy, and made part of another document (or the same one)
// under new numbers.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"

#include <cstdint>
#include <expected>
#include <map>
#include <unordered_map>
#include <vector>

namespace quorvane::core::objects {

struct SubgraphEntry {
    pdf::ObjectId id{};
    pdf::Object object{};
    friend bool operator==(const SubgraphEntry&, const SubgraphEntry&) = default;
};

// The objects reachable from the root through references, the root first;
// references to objects left out (pages, missing objects) stay as they are
// and become null when the subgraph is imported. Immutable once captured.
struct ObjectSubgraph {
    std::vector<SubgraphEntry> entries{};
    pdf::ObjectId root{};
    // Structural: the same objects with the same links between them give the
    // same value, whatever their numbers.
    std::uint64_t fingerprint = 0;
};

using IdMap = std::unordered_map<pdf::ObjectId, pdf::ObjectId, pdf::ObjectIdHash>;

// Walks the references from `root` (breadth first, each object once, so
// cycles end) and copies every object met; objects whose /Type is /Page are
// not entered (a pasted image must not drag its page along), nor are missing
// ones. DamagedStructure "objet {n} {g} illisible" when the root is absent.
[[nodiscard]] std::expected<ObjectSubgraph, error::CoreError>
collect_object_subgraph(const std::map<pdf::ObjectId, pdf::Object>& objects, pdf::ObjectId root);

// Rewrites every reference inside `object` (arrays, dictionaries and stream
// dictionaries, recursively): one the map holds becomes its mapped id, any
// other becomes null.
void remap_subgraph_references(pdf::Object& object, const IdMap& ids);

// Makes the subgraph part of `document` and returns the root's id there.
// When the document holds an object under the root's id whose own subgraph
// has the same fingerprint, that id is returned and nothing is stored (a
// paste into the document the objects were copied from). Otherwise every
// entry is stored, in entry order, under the next new numbers (generation 0),
// references remapped.
[[nodiscard]] pdf::ObjectId import_object_subgraph(const ObjectSubgraph& subgraph, pdf::Document& document);

} // namespace quorvane::core::objects
