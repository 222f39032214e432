// Reference bookkeeping over the object table that the size reduction, the
// pruning of unreachable objects, merging and extraction share.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"

#include <map>
#include <unordered_set>
#include <vector>

namespace quorvane::core::reduce {

using ObjectIdSet = std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash>;

// Appends to `out`, in walking order, the id of every reference met inside
// `object`: array items in order, dictionary values in entry order, the values
// of a stream's dictionary (never its data), recursively. References are not
// followed, a reference met twice is appended twice, and `out` is never
// cleared. Nesting is bounded by the object layer's parser, so the recursion
// is too; values built in memory deeper than that are walked without a limit.
void collect_references_in_object(const pdf::Object& object, std::vector<pdf::ObjectId>& out);

// The ids of every object of the table (its keys).
[[nodiscard]] ObjectIdSet all_object_ids(const std::map<pdf::ObjectId, pdf::Object>& objects);

} // namespace quorvane::core::reduce
