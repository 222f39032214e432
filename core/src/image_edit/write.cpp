#include "core/src/image_edit/write.hpp"

#include "core/src/accessibility/text_entries.hpp"
#include "core/src/image_edit/image_block.hpp"
#include "core/src/image_edit/image_facts.hpp"
#include "core/src/image_edit/page_layers.hpp"
#include "core/src/image_edit/page_scan.hpp"
#include "core/src/navigation/unit_square_bounds.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/writer/content_edits.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

namespace quorvane::core::image_edit {

namespace writer = text_edit::writer;
namespace content = text_edit::content;

namespace {

error::CoreError invalid(std::string text) {
    return error::CoreError{error::InvalidParameter{std::move(text)}};
}

const writer::ReferenceCounts& counts_of(const ImageEditPage& page) {
    static const writer::ReferenceCounts none;
    return page.counts != nullptr ? *page.counts : none;
}

std::optional<Bounds> effective_crop(bool set, const Bounds& crop) {
    return set && !crop_is_whole_image(crop) ? std::optional<Bounds>(crop) : std::nullopt;
}

std::uint32_t thousandths(float opacity) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(opacity, 0.0F, 1.0F) * 1000));
}

// New pixels fitted into the visible part of the current placement, centred,
// keeping their aspect ratio, and turned upright.
Matrix fit_replaced_pixels(const ImagePlacementRequest& request, const DecodedImage& image, const PageObjectSet& set) {
    const Matrix view = content::multiply_matrices(request.matrix, set.page_to_view);
    const Point x{view[0], view[1]};
    const Point y{view[2], view[3]};
    const Bounds visible = request.crop_set ? request.crop : Bounds{0, 0, 1, 1};
    float w = static_cast<float>(image.width);
    float h = static_cast<float>(image.height);
    if (image.orientation >= 5) {
        std::swap(w, h);
    }
    const float r = w / std::max(h, 1.0F);
    const float ex = visible[2] - visible[0];
    const float ey = visible[3] - visible[1];
    const float width = std::hypot(x[0], x[1]) * ex;
    const float height = std::hypot(y[0], y[1]) * ey;
    float fx = ex;
    float fy = ey;
    if (height > 0 && width > 0 && r > 0 && std::isfinite(r)) {
        if (width / height > r) {
            fx = ex * (height * r / width);
        } else {
            fy = ey * (width / r / height);
        }
    }
    const float ox = visible[0] + (ex - fx) / 2;
    const float oy = visible[1] + (ey - fy) / 2;
    const Matrix fitted{
        fx * x[0],
        fx * x[1],
        fy * y[0],
        fy * y[1],
        view[4] + ox * x[0] + oy * y[0],
        view[5] + ox * x[1] + oy * y[1]};
    return content::multiply_matrices(orient_placement_matrix(fitted, image.orientation), set.view_to_user);
}

struct Operations {
    ImagePlacementRequest request{};
    bool alt_text_given = false;
};

std::expected<Operations, error::CoreError> apply_operations(
    const PageImageUse& image,
    const PageObjectSet& set,
    std::span<const ImageEditOp> operations,
    bool keep_placement) {
    Operations out;
    ImagePlacementRequest& request = out.request;
    request.alt_text = image.alt_text;
    request.opacity_set = image.gstate_opacity;
    request.opacity = image.gstate_opacity ? image.gstate_opacity_value : image.opacity;
    request.matrix = image.matrix;
    request.crop_set = image.cropped;
    request.crop = image.crop;
    for (const ImageEditOp& operation : operations) {
        if (const auto* place = std::get_if<PlaceOp>(&operation)) {
            const Matrix& m = place->matrix;
            const float det = m[0] * m[3] - m[1] * m[2];
            if (!std::ranges::all_of(m, [](float v) { return std::isfinite(v); }) || !std::isfinite(det) ||
                !(std::fabs(det) > 1e-9F)) {
                return std::unexpected(invalid("placement d'image invalide"));
            }
            request.matrix = content::multiply_matrices(m, set.view_to_user);
        } else if (const auto* crop = std::get_if<CropOp>(&operation)) {
            if (crop->enabled == 0) {
                request.crop_set = false;
                continue;
            }
            const Bounds& c = crop->rectangle;
            if (!(c[2] - c[0] >= 0.001F) || !(c[3] - c[1] >= 0.001F)) {
                return std::unexpected(invalid("recadrage vide"));
            }
            request.crop_set = !crop_is_whole_image(c);
            request.crop = c;
        } else if (const auto* replace = std::get_if<ReplaceOp>(&operation)) {
            request.source = SourcePixels{replace->image};
            if (!keep_placement && replace->image) {
                request.matrix = fit_replaced_pixels(request, *replace->image, set);
                request.crop_set = false;
            }
        } else if (std::holds_alternative<DeleteOp>(operation)) {
            request.remove = true;
        } else if (const auto* opacity = std::get_if<OpacityOp>(&operation)) {
            if (!std::isfinite(opacity->opacity)) {
                return std::unexpected(invalid("opacité invalide"));
            }
            const float value = std::clamp(opacity->opacity, 0.0F, 1.0F);
            request.opacity_set = request.opacity_set || !(std::fabs(value - image.opacity) < 0.0005F);
            request.opacity = value;
        } else if (const auto* reorder = std::get_if<ReorderOp>(&operation)) {
            request.reorder = reorder->kind;
        } else if (const auto* alt = std::get_if<AltTextOp>(&operation)) {
            out.alt_text_given = true;
            const std::string_view trimmed =
                alt->text ? support::trim_unicode_white_space(*alt->text) : std::string_view{};
            request.alt_text = trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
        }
    }
    return out;
}

// Writes the alternate text into the image's structure element; whether it
// changed anything.
std::expected<bool, error::CoreError> write_structure_alt_text(
    pdf::Document& document,
    writer::ObjectEditJournal& journal,
    pdf::ObjectId page,
    const PageImageUse& image,
    const std::optional<std::string>& text) {
    const auto element = find_image_structure_element(document, page, image.marked_content_id);
    if (!element) {
        return false;
    }
    if (read_structure_alt_text(document, *element) == text) {
        return false;
    }
    writer::record_original_object(journal, document, *element);
    auto dict = document.get_dictionary_mut(*element);
    if (!dict) {
        return std::unexpected(error::core_error_damaged_structure(dict.error().message()));
    }
    accessibility::set_text_string_entry(**dict, "Alt", text);
    return true;
}

void add_edit(writer::PageContentEdits& edits, const content::ContentOrigin& origin, writer::ContentEdit edit) {
    writer::source_edit_list(edits, origin).push_back(std::move(edit));
}

std::expected<void, error::CoreError> apply_content_edits(
    writer::PageContentEdits edits,
    pdf::Document& document,
    writer::ObjectEditJournal& journal,
    const ImageEditPage& page) {
    for (const auto& [source, list] : edits.edits) {
        if (auto cached = writer::ensure_source_bytes_cached(edits, document, page.page, source); !cached) {
            return std::unexpected(error::core_error_damaged_structure("flux de contenu illisible"));
        }
    }
    auto written = writer::rewrite_page_contents(std::move(edits), document, journal, page.page, {}, counts_of(page));
    if (!written) {
        if (const auto* damaged = std::get_if<error::DamagedStructure>(&written.error().value);
            damaged != nullptr && damaged->text == "XObject de formulaire partagé avec d'autres pages") {
            return std::unexpected(error::CoreError{error::ImageNotEditable{damaged->text}});
        }
        return std::unexpected(written.error());
    }
    return {};
}

content::ContentOrigin shifted(const content::ContentOrigin& origin, bool shift) {
    if (const auto* piece = std::get_if<content::PageOrigin>(&origin); piece != nullptr && shift) {
        return content::PageOrigin{piece->piece + 1};
    }
    return origin;
}

// The first object after (forward) or before the image whose bounds overlap
// its bounds, edges included.
std::optional<std::size_t> overlapping_neighbour(std::span<const Bounds> bounds, std::size_t index, bool forward) {
    const Bounds& a = bounds[index];
    const auto overlaps = [&](std::size_t i) {
        const Bounds& b = bounds[i];
        return a[2] >= b[0] && a[0] <= b[2] && a[3] >= b[1] && a[1] <= b[3];
    };
    if (forward) {
        for (std::size_t i = index + 1; i < bounds.size(); ++i) {
            if (overlaps(i)) {
                return i;
            }
        }
    } else {
        for (std::size_t i = index; i-- > 0;) {
            if (overlaps(i)) {
                return i;
            }
        }
    }
    return std::nullopt;
}

// Where a block goes and what it is written against.
struct BlockPlace {
    content::ContentOrigin target{};
    Matrix in_force = content::identity_matrix;
    std::optional<ContextToRecreate> recreate{};
};

// The request's block for `place`, preceded by a line feed.
std::expected<std::string, error::CoreError> placed_block(
    pdf::Document& document,
    writer::ObjectEditJournal& journal,
    const ImageEditPage& page,
    const PageImageUse* original,
    const ImagePlacementRequest& request,
    const BlockPlace& place) {
    auto source = resolve_image_source(document, journal, page.page, place.target, request.source, original);
    if (!source) {
        return std::unexpected(source.error());
    }
    auto block = write_image_placement(
        document, journal, page.page, place.target, request, place.in_force, *source, place.recreate);
    if (!block) {
        return std::unexpected(block.error());
    }
    return "\n" + *block;
}

// The stream of a foreground or background insertion point among the page's.
std::expected<content::ContentOrigin, error::CoreError>
insertion_stream(const pdf::Document& document, const ImageEditPage& page, const InsertionPoint& point) {
    if (point.piece >= content_stream_count(document, page.page)) {
        return std::unexpected(error::core_error_damaged_structure("flux du premier plan introuvable"));
    }
    return content::PageOrigin{point.piece};
}

std::expected<void, error::CoreError> rewrite_in_place(
    pdf::Document& document,
    writer::ObjectEditJournal& journal,
    const ImageEditPage& page,
    const PageImageUse& image,
    const ImagePlacementRequest& request,
    writer::PageContentEdits& edits) {
    auto block = placed_block(document, journal, page, &image, request, {image.origin, image.ctm, std::nullopt});
    if (!block) {
        return std::unexpected(block.error());
    }
    add_edit(edits, image.origin, {image.operators_start, image.operators_end, std::move(*block)});
    return {};
}

std::expected<void, error::CoreError> move_to_front_or_back(
    pdf::Document& document,
    writer::ObjectEditJournal& journal,
    const ImageEditPage& page,
    const PageImageUse& image,
    const ImagePlacementRequest& request,
    writer::PageContentEdits& edits) {
    auto recreate = compare_placement_contexts(image.context, top_level_placement_context());
    if (!recreate) {
        return std::unexpected(recreate.error());
    }
    auto point = *request.reorder == ReorderKind::Front
                     ? foreground_insertion_point(document, journal, page.page, counts_of(page))
                     : insert_background_content(document, journal, page.page, counts_of(page));
    if (!point) {
        return std::unexpected(point.error());
    }
    auto target = insertion_stream(document, page, *point);
    if (!target) {
        return std::unexpected(target.error());
    }
    PageImageUse moved = image;
    moved.origin = shifted(image.origin, point->shifted);
    auto block = placed_block(
        document, journal, page, &moved, request, {*target, content::identity_matrix, std::move(*recreate)});
    if (!block) {
        return std::unexpected(block.error());
    }
    add_edit(edits, moved.origin, {image.operators_start, image.operators_end, ""});
    add_edit(edits, *target, {point->offset, point->offset, std::move(*block)});
    return {};
}

std::expected<void, error::CoreError> move_next_to(
    pdf::Document& document,
    writer::ObjectEditJournal& journal,
    const ImageEditPage& page,
    const PageImageUse& image,
    const ObjectPlace& neighbour,
    bool forward,
    const ImagePlacementRequest& request,
    writer::PageContentEdits& edits) {
    if (neighbour.inside_text_object) {
        return std::unexpected(
            error::CoreError{error::ImageNotEditable{"l'image voisine est dans un bloc de texte"}});
    }
    auto recreate = compare_placement_contexts(image.context, neighbour.context);
    if (!recreate) {
        return std::unexpected(recreate.error());
    }
    auto block = placed_block(
        document, journal, page, &image, request, {neighbour.origin, neighbour.ctm, std::move(*recreate)});
    if (!block) {
        return std::unexpected(block.error());
    }
    const std::uint64_t at = forward ? neighbour.end : neighbour.start;
    add_edit(edits, image.origin, {image.operators_start, image.operators_end, ""});
    add_edit(edits, neighbour.origin, {at, at, std::move(*block)});
    return {};
}

} // namespace

bool image_request_differs(const ImagePlacementRequest& request, const PageImageUse& image) {
    if (!std::holds_alternative<SourceUnchanged>(request.source) || request.remove || request.reorder) {
        return true;
    }
    for (std::size_t i = 0; i < 6; ++i) {
        const float current = image.matrix[i];
        const float wanted = request.matrix[i];
        const float tolerance = std::max(std::fabs(current), std::fabs(wanted)) * 1e-5F + 1e-4F;
        if (!(std::fabs(current - wanted) <= tolerance)) {
            return true;
        }
    }
    const auto crop_now = effective_crop(image.cropped, image.crop);
    const auto crop_wanted = effective_crop(request.crop_set, request.crop);
    if (crop_now.has_value() != crop_wanted.has_value()) {
        return true;
    }
    if (crop_now) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (!(std::fabs((*crop_now)[i] - (*crop_wanted)[i]) <= 1e-5F)) {
                return true;
            }
        }
    }
    if (request.opacity_set != image.gstate_opacity ||
        (request.opacity_set && thousandths(request.opacity) != thousandths(image.gstate_opacity_value))) {
        return true;
    }
    return request.alt_text != image.alt_text;
}

std::expected<ImageEditOutcome, error::CoreError> write_image_edit(
    pdf::Document& document,
    writer::ObjectEditJournal& journal,
    const ImageEditPage& page,
    std::uint64_t object_index,
    std::span<const ImageEditOp> operations,
    bool keep_placement) {
    auto collected = collect_page_objects(document, page.page, page.placement);
    if (!collected) {
        return std::unexpected(collected.error());
    }
    const PageObjectSet& set = *collected;
    if (object_index >= set.objects.size() || !set.images[object_index]) {
        return std::unexpected(invalid("image introuvable"));
    }
    const PageObjectInfo& info = set.objects[object_index];
    if (info.reason != object_editable) {
        return std::unexpected(error::CoreError{error::ImageNotEditable{image_not_editable_reason(info.reason)}});
    }
    const PageImageUse& image = *set.images[object_index];
    auto applied = apply_operations(image, set, operations, keep_placement);
    if (!applied) {
        return std::unexpected(applied.error());
    }
    ImagePlacementRequest request = std::move(applied->request);
    ImageEditOutcome outcome;
    outcome.bounds_before = info.bounds;
    if (applied->alt_text_given) {
        auto written = write_structure_alt_text(document, journal, page.page, image, request.alt_text);
        if (!written) {
            return std::unexpected(written.error());
        }
        outcome.changed = *written;
    }
    if (request.remove) {
        request.reorder.reset();
    }
    std::optional<std::size_t> neighbour;
    if (request.reorder == ReorderKind::Forward || request.reorder == ReorderKind::Backward) {
        neighbour = overlapping_neighbour(set.bounds, object_index, request.reorder == ReorderKind::Forward);
        if (!neighbour) {
            request.reorder.reset();
        }
    }
    if (image_request_differs(request, image)) {
        ImagePlacementRequest written = request;
        if (!written.alt_text && written.reorder) {
            written.alt_text = image.tag_alt_text;
        }
        writer::PageContentEdits edits;
        std::expected<void, error::CoreError> step;
        if (written.remove) {
            add_edit(edits, image.origin, {image.operators_start, image.operators_end, ""});
        } else if (written.reorder == ReorderKind::Front || written.reorder == ReorderKind::Back) {
            step = move_to_front_or_back(document, journal, page, image, written, edits);
        } else if (written.reorder) {
            step = move_next_to(
                document,
                journal,
                page,
                image,
                set.places[*neighbour],
                *written.reorder == ReorderKind::Forward,
                written,
                edits);
        } else {
            step = rewrite_in_place(document, journal, page, image, written, edits);
        }
        if (!step) {
            return std::unexpected(step.error());
        }
        if (auto applied_edits = apply_content_edits(std::move(edits), document, journal, page); !applied_edits) {
            return std::unexpected(applied_edits.error());
        }
        const bool replaced = !std::holds_alternative<SourceUnchanged>(written.source);
        if ((replaced || written.remove) && image.xobject) {
            if (const auto fingerprint = image_object_fingerprint(document.objects, *image.xobject)) {
                journal.replaced_images.push_back(writer::ReplacedImage{*image.xobject, *fingerprint});
            }
        }
        outcome.changed = true;
    }
    if (request.remove) {
        outcome.bounds_after = outcome.bounds_before;
    } else {
        const Matrix view = content::multiply_matrices(request.matrix, set.page_to_view);
        outcome.bounds_after = request.crop_set ? corner_bounds(placed_crop_corners(view, request.crop))
                                                : navigation::unit_square_bounds(view);
    }
    return outcome;
}

std::expected<void, error::CoreError> rewrite_image_in_content(
    pdf::Document& document,
    writer::ObjectEditJournal& journal,
    const ImageEditPage& page,
    const PageImageUse* original,
    const ImagePlacementRequest& request) {
    auto point = foreground_insertion_point(document, journal, page.page, counts_of(page));
    if (!point) {
        return std::unexpected(point.error());
    }
    auto target = insertion_stream(document, page, *point);
    if (!target) {
        return std::unexpected(target.error());
    }
    BlockPlace place{*target, content::identity_matrix, std::nullopt};
    std::optional<PageImageUse> moved;
    if (original != nullptr) {
        auto compared = compare_placement_contexts(original->context, top_level_placement_context());
        if (!compared) {
            return std::unexpected(compared.error());
        }
        place.recreate = std::move(*compared);
        moved = *original;
        moved->origin = shifted(original->origin, point->shifted);
    }
    auto block = placed_block(document, journal, page, moved ? &*moved : nullptr, request, place);
    if (!block) {
        return std::unexpected(block.error());
    }
    writer::PageContentEdits edits;
    add_edit(edits, *target, {point->offset, point->offset, std::move(*block)});
    return apply_content_edits(std::move(edits), document, journal, page);
}

} // namespace quorvane::core::image_edit
