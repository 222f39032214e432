#include "core/src/annotations/read.hpp"

#include <algorithm>

namespace quorvane::core::annotations {

std::vector<PageAnnotationRef>
page_annotation_refs(const pdf::Document& document, pdf::ObjectId page) {
    std::vector<PageAnnotationRef> refs;
    auto dict = document.get_dictionary(page);
    if (!dict) {
        return refs;
    }
    const pdf::Object* annots = (*dict)->get("Annots");
    if (annots == nullptr) {
        return refs;
    }
    auto resolved = document.dereference(*annots);
    if (!resolved) {
        return refs;
    }
    auto array = resolved->object->as_array();
    if (!array) {
        return refs;
    }
    const std::size_t count = std::min((*array)->items.size(), max_page_annotation_refs);
    refs.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        PageAnnotationRef ref{i, nullptr};
        if (auto element = document.dereference((*array)->items[i])) {
            if (auto annotation = element->object->as_dict()) {
                ref.dictionary = *annotation;
            }
        }
        refs.push_back(ref);
    }
    return refs;
}

} // namespace quorvane::core::annotations
