#include "core/src/text/page_links.hpp"

#include "core/src/annotations/read.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/object_io/cached_view.hpp"
#include "core/src/text/page_objects.hpp"

#include <algorithm>

namespace quorvane::core::text {

namespace {

const pdf::Object* link_resolved(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    auto target = document.dereference(*object);
    return target ? target->object : nullptr;
}

const pdf::Dictionary* link_dictionary_at(const pdf::Document& document, const pdf::Dictionary& dict, std::string_view key) {
    const pdf::Object* object = link_resolved(document, dict.get(key));
    return object != nullptr ? pdf::dictionary_of(*object) : nullptr;
}

// The page that an explicit destination array names (its first element: a
// page reference, or a page number in remote-style arrays).
std::optional<std::uint64_t>
destination_page(const pdf::Document& document, const pdf::Object* dest, const std::vector<pdf::ObjectId>& pages) {
    const pdf::Object* object = link_resolved(document, dest);
    if (object == nullptr) {
        return std::nullopt;
    }
    auto array = object->as_array();
    if (!array || (*array)->items.empty()) {
        return std::nullopt;
    }
    const pdf::Object& first = (*array)->items.front();
    if (auto id = first.as_reference()) {
        const auto it = std::find(pages.begin(), pages.end(), *id);
        if (it != pages.end()) {
            return static_cast<std::uint64_t>(it - pages.begin());
        }
        return std::nullopt;
    }
    if (const auto* number = std::get_if<std::int64_t>(&first.value); number != nullptr && *number >= 0 &&
                                                                        static_cast<std::uint64_t>(*number) < pages.size()) {
        return static_cast<std::uint64_t>(*number);
    }
    return std::nullopt;
}

LinkTarget link_target(const pdf::Document& document, const pdf::Dictionary& annot, const std::vector<pdf::ObjectId>& pages) {
    LinkTarget target;
    if (auto page = destination_page(document, annot.get("Dest"), pages)) {
        target.kind = LinkTargetKind::Page;
        target.page = *page;
        return target;
    }
    const pdf::Dictionary* action = link_dictionary_at(document, annot, "A");
    if (action == nullptr) {
        return target;
    }
    const pdf::Object* kind = link_resolved(document, action->get("S"));
    auto name = kind != nullptr ? kind->as_name() : std::unexpected(pdf::ObjectError{});
    if (!name) {
        return target;
    }
    if (*name == "URI") {
        const pdf::Object* uri = link_resolved(document, action->get("URI"));
        if (auto text = uri != nullptr ? uri->as_string() : std::unexpected(pdf::ObjectError{})) {
            target.kind = LinkTargetKind::Uri;
            target.uri = (*text)->bytes;
        }
    } else if (*name == "GoTo") {
        if (auto page = destination_page(document, action->get("D"), pages)) {
            target.kind = LinkTargetKind::Page;
            target.page = *page;
        }
    }
    return target;
}

std::optional<TextBox> annotation_area(const pdf::Document& document, const pdf::Dictionary& annot, const PageGeometry& geometry) {
    const pdf::Object* rect = link_resolved(document, annot.get("Rect"));
    auto array = rect != nullptr ? rect->as_array() : std::unexpected(pdf::ObjectError{});
    if (!array || (*array)->items.size() != 4) {
        return std::nullopt;
    }
    float v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const pdf::Object* item = link_resolved(document, &(*array)->items[i]);
        auto number = item != nullptr ? item->as_number() : std::unexpected(pdf::ObjectError{});
        if (!number) {
            return std::nullopt;
        }
        v[i] = *number;
    }
    return box_to_view(geometry, v[0], v[1], v[2], v[3]);
}

} // namespace

std::expected<std::vector<PageLink>, error::CoreError>
read_page_links(const document::OpenDocument& document, std::uint64_t page_index) {
    auto geometry = [&]() -> std::expected<PageGeometry, error::CoreError> {
        const engine::EngineLockGuard lock = engine::acquire_engine_lock();
        const std::uint64_t count = engine::document_page_count(document);
        if (page_index >= count) {
            return std::unexpected(error::CoreError{error::PageOutOfRange{page_index, count}});
        }
        return engine_page_geometry(document, page_index);
    }();
    if (!geometry) {
        return std::unexpected(std::move(geometry.error()));
    }
    return object_io::with_object_level_view(document, [&](object_io::ObjectLevelView& view) {
        std::vector<PageLink> links;
        if (page_index >= view.page_ids.size()) {
            return links;
        }
        for (const annotations::PageAnnotationRef& ref :
             annotations::page_annotation_refs(view.document, view.page_ids[page_index])) {
            if (ref.dictionary == nullptr) {
                continue;
            }
            const pdf::Object* subtype = link_resolved(view.document, ref.dictionary->get("Subtype"));
            auto name = subtype != nullptr ? subtype->as_name() : std::unexpected(pdf::ObjectError{});
            if (!name || *name != "Link") {
                continue;
            }
            if (auto area = annotation_area(view.document, *ref.dictionary, *geometry)) {
                links.push_back(PageLink{*area, link_target(view.document, *ref.dictionary, view.page_ids)});
            }
        }
        return links;
    });
}

} // namespace quorvane::core::text
