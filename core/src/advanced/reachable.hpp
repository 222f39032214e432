// Which objects the trailer still reaches: structure editors compare the set
// before and after an edit to find what the edit cut loose.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/reduce/prune.hpp"

namespace quorvane::core::advanced {

// The objects reached from the trailer's /Info, /Root, /Encrypt and /ID
// through references in arrays, dictionaries and stream dictionaries (never
// stream data), each visited once; only objects that exist are kept.
reduce::ObjectIdSet reachable_object_ids(const pdf::Document& document);

} // namespace quorvane::core::advanced
