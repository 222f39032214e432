#include "core/src/objects/locate.hpp"

#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/api/document.hpp"
#include "core/src/text_edit/api/editor_text.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace quorvane::core::objects {

namespace {

constexpr float f32_epsilon = 1.1920929e-7F;

float area(const Box& box) noexcept {
    return std::max(box[2] - box[0], 0.0F) * std::max(box[3] - box[1], 0.0F);
}

std::array<float, 2> centre(const Box& box) noexcept {
    return {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
}

// The later of equal ratios wins.
template <class BoxAt>
FoundIndex best_overlap(std::size_t count, const Box& target, float minimum, BoxAt&& box_at) {
    FoundIndex best;
    float best_ratio = -1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<float> ratio = overlap_ratio(box_at(i), target);
        if (ratio && *ratio >= minimum && *ratio >= best_ratio) {
            best = FoundIndex{true, i};
            best_ratio = *ratio;
        }
    }
    return best;
}

error::CoreError not_found_again() {
    return error::CoreError{error::TextBlockChanged{}};
}

} // namespace

std::optional<float> overlap_ratio(const Box& first, const Box& second) noexcept {
    // A bound that is not a number takes the other box's.
    Box a = first;
    Box b = second;
    for (std::size_t i = 0; i < 4; ++i) {
        a[i] = std::isnan(a[i]) ? b[i] : a[i];
        b[i] = std::isnan(b[i]) ? a[i] : b[i];
    }
    const float width = std::min(a[2], b[2]) - std::max(a[0], b[0]);
    const float height = std::min(a[3], b[3]) - std::max(a[1], b[1]);
    const float intersection = std::max(width, 0.0F) * std::max(height, 0.0F);
    const float union_area = area(a) + area(b) - intersection;
    if (union_area <= f32_epsilon) {
        float difference = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            difference += std::fabs(a[i] - b[i]);
        }
        return difference < 0.5F ? std::optional<float>(1.0F) : std::nullopt;
    }
    if (width < 0 || height < 0) {
        return std::nullopt;
    }
    return intersection / union_area;
}

FoundIndex find_page_object_by_placement(
    std::span<const image_edit::PageObjectInfo> objects, const Box& bounds, const image_edit::Matrix& matrix) {
    FoundIndex best;
    float best_difference = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        float largest = 0;
        for (std::size_t k = 0; k < 6; ++k) {
            const float difference = std::fabs(objects[i].matrix[k] - matrix[k]);
            if (!std::isnan(difference)) {
                largest = std::max(largest, difference);
            }
        }
        if (largest < 0.5F && largest < best_difference) {
            best = FoundIndex{true, i};
            best_difference = largest;
        }
    }
    if (best.found) {
        return best;
    }
    return best_overlap(objects.size(), bounds, 0.9F, [&](std::size_t i) { return objects[i].bounds; });
}

std::string collapse_whitespace(std::string_view text) {
    std::string out;
    bool pending_space = false;
    for (std::size_t at = 0; at < text.size();) {
        const support::Utf8Char c = support::decode_utf8_at(text, at);
        if (c.valid && support::is_unicode_white_space(c.code_point)) {
            pending_space = !out.empty();
        } else {
            if (pending_space) {
                out += ' ';
                pending_space = false;
            }
            out.append(text.substr(at, c.length));
        }
        at += c.length;
    }
    return out;
}

bool text_block_matches_target(
    std::string_view key, const Box& bounds, std::string_view block_text, const Box& block_bounds) {
    if (collapse_whitespace(block_text) != key) {
        return false;
    }
    const float radius =
        std::max(0.5F * std::min(bounds[2] - bounds[0], bounds[3] - bounds[1]), 4.0F);
    const auto a = centre(bounds);
    const auto b = centre(block_bounds);
    if (std::hypot(a[0] - b[0], a[1] - b[1]) <= radius) {
        return true;
    }
    const std::optional<float> ratio = overlap_ratio(block_bounds, bounds);
    return ratio && *ratio >= 0.3F;
}

FoundIndex find_text_block_by_content_or_bounds(
    const text_edit::api::PageTextBlocks& blocks, const Box& bounds, std::string_view text) {
    const std::string key = collapse_whitespace(text);
    const auto& infos = blocks.block_infos;
    const auto target_centre = centre(bounds);
    FoundIndex best;
    float best_distance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < infos.size(); ++i) {
        if (!text_block_matches_target(key, bounds, infos[i].key_text, infos[i].bounds)) {
            continue;
        }
        const auto c = centre(infos[i].bounds);
        const float distance = std::hypot(c[0] - target_centre[0], c[1] - target_centre[1]);
        if (!best.found || distance < best_distance) {
            best = FoundIndex{true, i};
            best_distance = distance;
        }
    }
    if (best.found) {
        return best;
    }
    return best_overlap(infos.size(), bounds, 0.85F, [&](std::size_t i) { return infos[i].bounds; });
}

std::expected<LocatedObject, error::CoreError> locate_edited_objects(
    const text_edit::api::PageTextBlocks& blocks,
    std::span<const image_edit::PageObjectInfo> objects,
    const EditedObjectTarget& target,
    LocatedSet& seen) {
    LocatedObject located;
    if (target.kind == EditedObjectKind::TextBlock) {
        const FoundIndex found = find_text_block_by_content_or_bounds(blocks, target.bounds, target.text);
        if (!found.found) {
            return std::unexpected(not_found_again());
        }
        if (const auto& lock = blocks.block_infos[found.index].lock) {
            return std::unexpected(
                error::CoreError{error::TextNotEditable{text_edit::api::block_refusal_message(*lock)}});
        }
        located = LocatedObject{0, found.index};
    } else {
        const FoundIndex found = find_page_object_by_placement(objects, target.bounds, target.matrix);
        if (!found.found) {
            return std::unexpected(not_found_again());
        }
        if (const std::uint8_t reason = objects[found.index].reason; reason != image_edit::object_editable) {
            return std::unexpected(
                error::CoreError{error::ImageNotEditable{image_edit::image_not_editable_reason(reason)}});
        }
        located = LocatedObject{1, found.index};
    }
    if (!seen.emplace(static_cast<std::uint32_t>(located.kind), located.index).second) {
        return std::unexpected(error::CoreError{error::InvalidParameter{"un même objet est visé deux fois"}});
    }
    return located;
}

std::expected<text_edit::api::TextEditor, error::CoreError> open_editor_for_page_block(
    std::shared_ptr<const text_edit::api::PageTextBlocks> blocks, const text_edit::api::TextBlockRef& target) {
    const auto& infos = blocks->block_infos;
    if (target.block >= infos.size()) {
        return std::unexpected(
            error::CoreError{error::InvalidParameter{fmt::format("bloc de texte {} absent", target.block)}});
    }
    if (const auto& lock = infos[target.block].lock) {
        return std::unexpected(
            error::CoreError{error::TextNotEditable{text_edit::api::block_refusal_message(*lock)}});
    }
    if (target.block >= blocks->layouts.size() || !blocks->layouts[target.block]) {
        return std::unexpected(text_edit::api::empty_block_error());
    }
    const text_edit::layout::BlockLayout prepared = *blocks->layouts[target.block];
    return text_edit::api::build_block_editor(
        target,
        std::move(blocks),
        prepared.model,
        prepared.frame,
        prepared.frame.restored,
        prepared.shrink_to_fit != 0 ? std::optional<float>(prepared.fit_scale) : std::nullopt);
}

text_edit::api::TextEditor open_new_block_editor(
    std::shared_ptr<const text_edit::api::PageTextBlocks> blocks,
    const text_edit::api::TextBlockRef& target,
    text_edit::layout::LayoutModel content,
    const text_edit::api::TextBlockPlacement& placement) {
    text_edit::layout::TextStyle first =
        content.styles.empty() ? text_edit::layout::TextStyle{} : content.styles.front();
    text_edit::layout::LayoutModel empty = text_edit::api::text_content_from_plain_text("", std::move(first));
    text_edit::api::TextEditor editor =
        text_edit::api::build_block_editor(target, std::move(blocks), std::move(content), placement, 1, std::nullopt);
    editor.snapshot = std::move(empty);
    editor.new_block = true;
    return editor;
}

} // namespace quorvane::core::objects
