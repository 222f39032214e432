#include "core/src/document/page_caches/page_boxes.hpp"

#include "core/src/document/page_caches/loaded_page.hpp"
#include "core/src/document/page_caches/page_tree_check.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/page_queries.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace quorvane::core::document::page_caches {

namespace {

using engine::PdfiumFunctions;

// What the engine draws for a page without a usable /MediaBox.
constexpr PageBox letter_page{0, 0, 612, 792};

// A page's boxes as the engine reads them, own space.
struct PageFrame {
    PageBox media{};
    std::optional<PageBox> crop{};
    std::uint8_t rotation = 0;
    float unit = 1.0F;
};

bool usable(const PageBox& box) {
    return box.x0 < box.x1 && box.y0 < box.y1;
}

PageBox intersect(const PageBox& a, const PageBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

template <auto Getter>
std::optional<PageBox> read_entry(const LoadedPage& page) {
    PageBox box{};
    if (page.bindings().call<Getter>(page.get(), &box.x0, &box.y0, &box.x1, &box.y1) == 0) {
        return std::nullopt;
    }
    return box;
}

// The caller holds the engine lock.
std::expected<PageFrame, error::CoreError> read_frame(const OpenDocument& document, std::uint64_t index) {
    auto page = load_page(document, index);
    if (!page) {
        return std::unexpected(std::move(page.error()));
    }
    PageFrame frame;
    const auto media = read_entry<&PdfiumFunctions::FPDFPage_GetMediaBox>(*page);
    frame.media = media && usable(*media) ? *media : letter_page;
    if (const auto crop = read_entry<&PdfiumFunctions::FPDFPage_GetCropBox>(*page)) {
        const PageBox inside = intersect(*crop, frame.media);
        if (usable(inside)) {
            frame.crop = inside;
        }
    }
    const int rotation = page->bindings().call<&PdfiumFunctions::FPDFPage_GetRotation>(page->get());
    frame.rotation = static_cast<std::uint8_t>(rotation < 0 ? 0 : rotation & 3);
    frame.unit = engine::page_user_unit(document, index);
    return frame;
}

PageBox ordered(float ax, float ay, float bx, float by) {
    return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

PageBox shown_page(const PageFrame& frame) {
    return own_to_displayed(frame.media, frame.media, frame.rotation, frame.unit);
}

error::CoreError crop_refused(const PageBox& shown, const PageBox& page) {
    return error::CoreError{error::InvalidParameter{fmt::format(
        "la zone de recadrage ({} ; {}, {} × {} pt) doit tenir dans la page ({} × {} pt) et mesurer "
        "au moins {} pt de côté",
        shown.x0,
        shown.y0,
        shown.width(),
        shown.height(),
        page.width(),
        page.height(),
        min_crop_side)}};
}

bool crop_fits(const PageBox& shown, const PageBox& page) {
    const std::array values{shown.x0, shown.y0, shown.x1, shown.y1};
    if (!std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); })) {
        return false;
    }
    return shown.x0 >= -crop_tolerance && shown.y0 >= -crop_tolerance &&
           shown.width() >= min_crop_side && shown.height() >= min_crop_side &&
           shown.x1 <= page.width() + crop_tolerance && shown.y1 <= page.height() + crop_tolerance;
}

// Writes the crop box on a page already loaded, under the engine lock.
void write_crop(OpenDocument& document, const LoadedPage& page, const PageBox& own) {
    page.bindings().call<&PdfiumFunctions::FPDFPage_SetCropBox>(page.get(), own.x0, own.y0, own.x1, own.y1);
    install_change(document);
}

} // namespace

bool boxes_match(const PageBox& a, const PageBox& b, float tolerance) {
    return std::fabs(a.x0 - b.x0) <= tolerance && std::fabs(a.y0 - b.y0) <= tolerance &&
           std::fabs(a.x1 - b.x1) <= tolerance && std::fabs(a.y1 - b.y1) <= tolerance;
}

PageBox own_to_displayed(const PageBox& own, const PageBox& media, std::uint8_t quarter_turns, float user_unit) {
    const auto point = [&](float x, float y) -> std::pair<float, float> {
        switch (quarter_turns & 3U) {
        case 1:
            return {y - media.y0, x - media.x0};
        case 2:
            return {media.x1 - x, y - media.y0};
        case 3:
            return {media.y1 - y, media.x1 - x};
        default:
            return {x - media.x0, media.y1 - y};
        }
    };
    const auto [ax, ay] = point(own.x0, own.y0);
    const auto [bx, by] = point(own.x1, own.y1);
    const PageBox box = ordered(ax, ay, bx, by);
    return {box.x0 * user_unit, box.y0 * user_unit, box.x1 * user_unit, box.y1 * user_unit};
}

PageBox displayed_to_own(const PageBox& shown, const PageBox& media, std::uint8_t quarter_turns, float user_unit) {
    const float unit = user_unit > 0 ? user_unit : 1.0F;
    const auto point = [&](float sx, float sy) -> std::pair<float, float> {
        const float x = sx / unit;
        const float y = sy / unit;
        switch (quarter_turns & 3U) {
        case 1:
            return {y + media.x0, x + media.y0};
        case 2:
            return {media.x1 - x, y + media.y0};
        case 3:
            return {media.x1 - y, media.y1 - x};
        default:
            return {x + media.x0, media.y1 - y};
        }
    };
    const auto [ax, ay] = point(shown.x0, shown.y0);
    const auto [bx, by] = point(shown.x1, shown.y1);
    return ordered(ax, ay, bx, by);
}

std::expected<PageBox, error::CoreError> page_box(const OpenDocument& document, std::uint64_t page) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto frame = read_frame(document, page);
    if (!frame) {
        return std::unexpected(std::move(frame.error()));
    }
    return shown_page(*frame);
}

std::expected<std::optional<PageBox>, error::CoreError>
page_crop_box(const OpenDocument& document, std::uint64_t page) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto frame = read_frame(document, page);
    if (!frame) {
        return std::unexpected(std::move(frame.error()));
    }
    if (!frame->crop || boxes_match(*frame->crop, frame->media, crop_tolerance)) {
        return std::nullopt;
    }
    return own_to_displayed(*frame->crop, frame->media, frame->rotation, frame->unit);
}

std::expected<void, error::CoreError>
set_page_crop_box(OpenDocument& document, std::uint64_t page, const PageBox& own) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto loaded = load_page(document, page);
    if (!loaded) {
        return std::unexpected(std::move(loaded.error()));
    }
    write_crop(document, *loaded, own);
    return {};
}

std::expected<void, error::CoreError>
crop_page(OpenDocument& document, std::uint64_t page, const PageBox& shown) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto frame = read_frame(document, page);
    if (!frame) {
        return std::unexpected(std::move(frame.error()));
    }
    const PageBox whole = shown_page(*frame);
    if (!crop_fits(shown, whole)) {
        return std::unexpected(crop_refused(shown, whole));
    }
    // The check may replace the engine document: pages are loaded after it.
    if (auto checked = verify_page_tree_before_edit(document); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    auto loaded = load_page(document, page);
    if (!loaded) {
        return std::unexpected(std::move(loaded.error()));
    }
    const PageBox own = intersect(
        displayed_to_own(shown, frame->media, frame->rotation, frame->unit), frame->media);
    if (!usable(own)) {
        return std::unexpected(crop_refused(shown, whole));
    }
    write_crop(document, *loaded, own);
    return {};
}

std::expected<void, error::CoreError> reset_page_crop(OpenDocument& document, std::uint64_t page) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto frame = read_frame(document, page);
    if (!frame) {
        return std::unexpected(std::move(frame.error()));
    }
    if (!frame->crop || boxes_match(*frame->crop, frame->media, crop_tolerance)) {
        return {};
    }
    if (auto checked = verify_page_tree_before_edit(document); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    auto loaded = load_page(document, page);
    if (!loaded) {
        return std::unexpected(std::move(loaded.error()));
    }
    write_crop(document, *loaded, frame->media);
    return {};
}

} // namespace quorvane::core::document::page_caches
