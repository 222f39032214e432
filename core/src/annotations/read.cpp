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

std::optional<std::array<float, 4>> annotation_rect(const pdf::Document& document, const pdf::Dictionary& annotation) {
    const pdf::Object* entry = annotation.get("Rect");
    if (entry == nullptr) {
        return std::nullopt;
    }
    const auto resolved = document.dereference(*entry);
    if (!resolved) {
        return std::nullopt;
    }
    const auto array = resolved->object->as_array();
    if (!array || (*array)->items.size() != 4) {
        return std::nullopt;
    }
    std::array<float, 4> rect{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto value = (*array)->items[i].as_number();
        if (!value) {
            return std::nullopt;
        }
        rect[i] = *value;
    }
    return std::array<float, 4>{std::min(rect[0], rect[2]), std::min(rect[1], rect[3]), std::max(rect[0], rect[2]),
                                std::max(rect[1], rect[3])};
}

} // namespace quorvane::core::annotations
