// Who refers to which indirect object: the counts and referrers that image
// editing, clipping and the text writer consult before changing a shared
// object in place. Built by one walk over the object table per object-level
// view and then shared, read-only.
#pragma once

#include "core/src/object_io/view.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace quorvane::core::image_edit {

struct ReferenceIndex {
    // References met per target (plus the one-level propagation through
    // array objects referred to more than once); absent means 0.
    std::unordered_map<pdf::ObjectId, std::uint32_t, pdf::ObjectIdHash> reference_counts{};
    // For every reference met inside an indirect object, that object's id, in
    // walk order, duplicates kept.
    std::unordered_map<pdf::ObjectId, std::vector<pdf::ObjectId>, pdf::ObjectIdHash> referrers{};

    [[nodiscard]] std::uint32_t count(pdf::ObjectId id) const;
    [[nodiscard]] std::span<const pdf::ObjectId> referrers_of(pdf::ObjectId id) const;
};

// The walk: every indirect object in id order (references met inside it name
// it as referrer), then the trailer's values (no referrer); references are
// leaves, stream data is not read. Array objects referred to twice or more add
// (count − 1) to each reference they list.
[[nodiscard]] ReferenceIndex build_object_reference_index(const pdf::Document& document);

// The view's index, built on first demand and kept in the view until its
// caches are dropped. The caller has the view to itself (engine lock).
[[nodiscard]] std::shared_ptr<const ReferenceIndex>
object_reference_index(object_io::ObjectLevelView& view);

} // namespace quorvane::core::image_edit
