// The object a value stands for once references are followed, for readers
// that skip what they cannot read.
#pragma once

#include "core/src/pdf/document.hpp"

namespace quorvane::core::navigation {

// `object` with its references followed; null when it is null itself or a
// reference leads nowhere.
[[nodiscard]] inline const pdf::Object* resolved(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    auto r = document.dereference(*object);
    return r ? r->object : nullptr;
}

} // namespace quorvane::core::navigation
