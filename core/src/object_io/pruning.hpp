// Dropping what a document no longer uses before it is rewritten as a whole.
#pragma once

#include "core/src/pdf/document.hpp"

#include <cstddef>

namespace quorvane::core::object_io {

// Keeps only the trailer's /Root, /Info, /Encrypt and /ID, then removes every
// object those entries do not reach, following references through arrays,
// dictionaries and stream dictionaries (never into stream data). References
// to absent objects are ignored; each reachable object is visited once
// (explicit stack, hash-set visited test). Returns the number of objects
// removed. Cannot fail.
std::size_t prune_unreachable_objects(pdf::Document& document);

} // namespace quorvane::core::object_io
