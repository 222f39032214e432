#include "core/src/objects/apply.hpp"

#include "core/src/document/page_text_layouts.hpp"
#include "core/src/image_edit/page_scan.hpp"
#include "core/src/image_edit/placement.hpp"
#include "core/src/image_edit/reference_index.hpp"
#include "core/src/image_edit/write.hpp"
#include "core/src/text_edit/writer/journal_update.hpp"

#include <fmt/format.h>

namespace quorvane::core::objects {

namespace {

struct EditPage {
    pdf::ObjectId id{};
    text_edit::layout::ViewPlacement placement{};
};

std::expected<EditPage, error::CoreError>
edit_page(const pdf::Document& document, PageIds pages, std::uint64_t page_index) {
    if (page_index >= pages.size()) {
        return std::unexpected(error::CoreError{error::PageOutOfRange{page_index, pages.size()}});
    }
    const pdf::ObjectId id = pages[page_index];
    const auto dict = document.get_dictionary(id);
    if (!dict) {
        return std::unexpected(error::core_error_damaged_structure(
            fmt::format("page {} {} illisible", id.number, id.generation)));
    }
    return EditPage{id, document::page_view_placement(document, **dict)};
}

// Runs `edit` on a copy of `view` and appends what it changed to `file`.
template <class Edit>
std::expected<ObjectEditWrite, error::CoreError> write_edit(
    std::span<const std::uint8_t> file,
    const pdf::Document& view,
    const pdf::DocumentEncryption* encryption,
    PageIds pages,
    std::uint64_t page_index,
    Edit&& edit) {
    auto page = edit_page(view, pages, page_index);
    if (!page) {
        return std::unexpected(page.error());
    }
    pdf::Document document = view;
    const auto counts = image_edit::build_object_reference_index(document).reference_counts;
    text_edit::writer::ObjectEditJournal journal = text_edit::writer::begin_object_edit(document);
    const image_edit::ImageEditPage target{page->id, page->placement, &counts};
    auto outcome = edit(document, journal, target);
    if (!outcome) {
        return std::unexpected(outcome.error());
    }
    ObjectEditWrite result;
    result.outcome = *outcome;
    if (!outcome->changed) {
        result.bytes.assign(file.begin(), file.end());
        return result;
    }
    auto appended = text_edit::writer::append_journaled_update(file, document, journal, encryption);
    if (!appended) {
        return std::unexpected(appended.error());
    }
    result.bytes = std::move(*appended);
    result.written = true;
    return result;
}

} // namespace

std::expected<ObjectEditWrite, error::CoreError> write_image_edit_to_bytes(
    std::span<const std::uint8_t> file,
    const pdf::Document& view,
    const pdf::DocumentEncryption* encryption,
    PageIds pages,
    std::uint64_t page_index,
    std::uint64_t object_index,
    std::span<const image_edit::ImageEditOp> operations,
    bool keep_placement) {
    return write_edit(
        file,
        view,
        encryption,
        pages,
        page_index,
        [&](pdf::Document& document, text_edit::writer::ObjectEditJournal& journal, const image_edit::ImageEditPage& page) {
            return image_edit::write_image_edit(document, journal, page, object_index, operations, keep_placement);
        });
}

std::expected<ObjectEditWrite, error::CoreError> write_new_image_to_bytes(
    std::span<const std::uint8_t> file,
    const pdf::Document& view,
    const pdf::DocumentEncryption* encryption,
    PageIds pages,
    std::uint64_t page_index,
    const NewImage& image) {
    return write_edit(
        file,
        view,
        encryption,
        pages,
        page_index,
        [&](pdf::Document& document,
            text_edit::writer::ObjectEditJournal& journal,
            const image_edit::ImageEditPage& page) -> std::expected<image_edit::ImageEditOutcome, error::CoreError> {
            image_edit::ImagePlacementRequest request;
            request.alt_text = image.alt_text;
            image_edit::Matrix placement = image.placement;
            if (image.pixels && *image.pixels) {
                request.source = image_edit::SourcePixels{*image.pixels};
                placement = image_edit::orient_placement_matrix(placement, (*image.pixels)->orientation);
            } else if (image.xobject) {
                request.source = image_edit::SourceXObject{import_object_subgraph(*image.xobject, document)};
            }
            const image_edit::Matrix to_user = image_edit::view_to_user_matrix(page.placement);
            request.matrix = image_edit::view_matrix_to_user_space(placement, to_user);
            if (auto written = image_edit::rewrite_image_in_content(document, journal, page, nullptr, request);
                !written) {
                return std::unexpected(written.error());
            }
            const image_edit::Matrix view_matrix =
                text_edit::content::multiply_matrices(request.matrix, image_edit::page_to_view_matrix(page.placement));
            const image_edit::Bounds bounds = image_edit::corner_bounds(image_edit::placed_image_corners(view_matrix));
            return image_edit::ImageEditOutcome{bounds, bounds, true};
        });
}

} // namespace quorvane::core::objects
