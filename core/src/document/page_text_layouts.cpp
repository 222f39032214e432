#include "core/src/document/page_text_layouts.hpp"

#include "core/src/image_edit/reference_index.hpp"
#include "core/src/image_edit/sharing.hpp"
#include "core/src/reduce/page_attributes.hpp"
#include "core/src/text_edit/content/font_loading.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

namespace quorvane::core::document {

namespace {

std::optional<float> finite_number(const pdf::Document& document, const pdf::Object& object) {
    auto resolved = document.dereference(object);
    if (!resolved) {
        return std::nullopt;
    }
    auto number = resolved->object->as_number();
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return *number;
}

// Four finite numbers of an inherited rectangle, normalised.
std::optional<std::array<float, 4>>
page_rectangle(const pdf::Document& document, const pdf::Dictionary& page, std::string_view key) {
    const pdf::Object* entry = reduce::get_inherited_page_attribute(document, page, key);
    if (entry == nullptr) {
        return std::nullopt;
    }
    const auto array = entry->as_array();
    if (!array || (*array)->items.size() != 4) {
        return std::nullopt;
    }
    std::array<float, 4> values{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto number = finite_number(document, (*array)->items[i]);
        if (!number) {
            return std::nullopt;
        }
        values[i] = *number;
    }
    return std::array<float, 4>{
        std::min(values[0], values[2]),
        std::min(values[1], values[3]),
        std::max(values[0], values[2]),
        std::max(values[1], values[3])};
}

float page_user_unit(const pdf::Document& document, const pdf::Dictionary& page) {
    const pdf::Object* entry = page.get("UserUnit");
    const auto number = entry != nullptr ? finite_number(document, *entry) : std::nullopt;
    return number && *number > 0 ? *number : 1.0F;
}

std::uint8_t page_quarter_turns(const pdf::Document& document, const pdf::Dictionary& page) {
    const pdf::Object* entry = reduce::get_inherited_page_attribute(document, page, "Rotate");
    if (entry == nullptr) {
        return 0;
    }
    const auto degrees = entry->as_integer();
    if (!degrees || *degrees % 90 != 0) {
        return 0;
    }
    return static_cast<std::uint8_t>(((*degrees / 90) % 4 + 4) % 4);
}

} // namespace

text_edit::layout::ViewPlacement
page_view_placement(const pdf::Document& document, const pdf::Dictionary& page) {
    text_edit::layout::ViewPlacement placement;
    placement.box = page_rectangle(document, page, "CropBox")
                        .or_else([&] { return page_rectangle(document, page, "MediaBox"); })
                        .value_or(std::array<float, 4>{0, 0, 612, 792});
    placement.scale = page_user_unit(document, page);
    placement.rotation = page_quarter_turns(document, page);
    return placement;
}

text_edit::layout::ReachableFromOtherPage form_reachability(object_io::ObjectLevelView& view) {
    std::shared_ptr<const image_edit::ReferenceIndex> index =
        image_edit::object_reference_index(view);
    const pdf::Document& document = view.document;
    return [index = std::move(index), &document](pdf::ObjectId form, pdf::ObjectId page) {
        return image_edit::xobject_reachable_from_elsewhere(*index, document, form, page);
    };
}

std::expected<std::shared_ptr<const text_edit::api::PageTextLayout>, error::CoreError>
view_page_text_layout(object_io::ObjectLevelView& view, std::uint64_t page_index) {
    PageTextLayouts& kept = view.slots.get_or_insert<PageTextLayouts>();
    if (const auto it = kept.pages.find(page_index); it != kept.pages.end()) {
        return it->second;
    }
    if (page_index >= view.page_ids.size()) {
        return std::unexpected(
            error::CoreError{error::PageOutOfRange{page_index, view.page_ids.size()}});
    }
    const pdf::ObjectId page_id = view.page_ids[page_index];
    text_edit::layout::ViewPlacement placement;
    if (const auto page = view.document.get_dictionary(page_id)) {
        placement = page_view_placement(view.document, **page);
    }
    auto built = text_edit::api::build_page_text_layout(
        view.document,
        text_edit::content::view_font_cache(view),
        page_index,
        page_id,
        placement.scale,
        view.generation,
        placement,
        form_reachability(view));
    if (!built) {
        return std::unexpected(std::move(built.error()));
    }
    auto shared = std::make_shared<const text_edit::api::PageTextLayout>(std::move(*built));
    kept.pages.insert_or_assign(page_index, shared);
    return shared;
}

} // namespace quorvane::core::document
