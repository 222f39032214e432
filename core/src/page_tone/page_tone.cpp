#include "core/src/page_tone/page_tone.hpp"

#include "core/src/page_tone/image_regions.hpp"
#include "core/src/page_tone/tone.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <utility>

namespace quorvane::core::page_tone {

namespace {

using engine::PdfiumFunctions;

constexpr std::uint32_t max_side = 0x7FFF'FFFF;        // 2^31 − 1
constexpr std::int64_t max_region_pixels = 1LL << 30;  // w × h must stay below
constexpr std::int64_t max_bitmap_width = 536'870'911; // so that w × 4 fits 31 bits
constexpr int bitmap_format_bgra = 4;
constexpr int render_flags = FPDF_ANNOT | FPDF_REVERSE_BYTE_ORDER; // 0x11

error::CoreError engine_failure(error::EngineError e) {
    return error::CoreError{error::EngineFailure{std::move(e)}};
}

error::CoreError invalid_parameter(std::string text) {
    return error::CoreError{error::InvalidParameter{std::move(text)}};
}

// A loaded engine page, closed when it goes.
class Page {
public:
    Page(const engine::PdfiumBindings& bindings, FPDF_PAGE page)
        : bindings_(&bindings)
        , page_(page) {}
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    ~Page() { bindings_->call<&PdfiumFunctions::FPDF_ClosePage>(page_); }
    [[nodiscard]] FPDF_PAGE get() const { return page_; }

private:
    const engine::PdfiumBindings* bindings_;
    FPDF_PAGE page_;
};

// A form-fill environment made for one call, for a document that has none of
// its own: an information block with no callback, released after the page's
// close notice.
class CallFormEnvironment {
public:
    CallFormEnvironment(const engine::PdfiumBindings& bindings, FPDF_DOCUMENT document)
        : bindings_(&bindings)
        , info_(std::make_unique<FPDF_FORMFILLINFO>()) {
        info_->version = 2;
        info_->xfa_disabled = 1;
        form_ =
            bindings.call<&PdfiumFunctions::FPDFDOC_InitFormFillEnvironment>(document, info_.get());
    }
    CallFormEnvironment(const CallFormEnvironment&) = delete;
    CallFormEnvironment& operator=(const CallFormEnvironment&) = delete;
    ~CallFormEnvironment() {
        if (form_ != nullptr && page_ != nullptr) {
            bindings_->call<&PdfiumFunctions::FORM_OnBeforeClosePage>(page_, form_);
        }
        if (form_ != nullptr) {
            bindings_->call<&PdfiumFunctions::FPDFDOC_ExitFormFillEnvironment>(form_);
        }
    }
    [[nodiscard]] FPDF_FORMHANDLE form() const { return form_; }
    void set_page(FPDF_PAGE page) { page_ = page; }

private:
    const engine::PdfiumBindings* bindings_;
    std::unique_ptr<FPDF_FORMFILLINFO> info_;
    FPDF_FORMHANDLE form_ = nullptr;
    FPDF_PAGE page_ = nullptr;
};

// Whether the page carries a widget annotation: its annotations in order,
// each closed at once, until the first widget.
bool page_has_widget(const engine::PdfiumBindings& bindings, FPDF_PAGE page) {
    const int count = bindings.call<&PdfiumFunctions::FPDFPage_GetAnnotCount>(page);
    for (int i = 0; i < count; ++i) {
        FPDF_ANNOTATION annot = bindings.call<&PdfiumFunctions::FPDFPage_GetAnnot>(page, i);
        if (annot == nullptr) {
            continue;
        }
        const int subtype = bindings.call<&PdfiumFunctions::FPDFAnnot_GetSubtype>(annot);
        bindings.call<&PdfiumFunctions::FPDFPage_CloseAnnot>(annot);
        if (subtype == FPDF_ANNOT_WIDGET) {
            return true;
        }
    }
    return false;
}

std::uint32_t saturating_add(std::uint32_t a, std::uint32_t b) {
    const std::uint64_t sum = std::uint64_t{a} + b;
    return sum > std::numeric_limits<std::uint32_t>::max()
               ? std::numeric_limits<std::uint32_t>::max()
               : static_cast<std::uint32_t>(sum);
}

} // namespace

std::string region_text(const RenderRegion& region) {
    return fmt::format(
        "RenderRegion {{ x: {}, y: {}, width: {}, height: {} }}",
        region.x,
        region.y,
        region.width,
        region.height);
}

ImageSize page_image_size(std::uint32_t requested_width, float width_pt, float height_pt) {
    const std::uint32_t w = requested_width == 0 ? 1 : std::min(requested_width, max_side);
    const float scaled = height_pt * static_cast<float>(w) / width_pt;
    const float rounded = std::round(scaled);
    std::uint32_t h = 1;
    if (std::isfinite(rounded) && rounded >= 1.0F) {
        h = rounded >= static_cast<float>(max_side) ? max_side
                                                    : static_cast<std::uint32_t>(rounded);
    }
    return ImageSize{w, h};
}

void flatten_onto_white(std::span<std::uint8_t> pixels) {
    const std::size_t whole = pixels.size() - pixels.size() % 4;
    for (std::size_t i = 0; i < whole; i += 4) {
        const unsigned a = pixels[i + 3];
        if (a == 255) {
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            pixels[i + k] =
                static_cast<std::uint8_t>((pixels[i + k] * a + (255 - a) * 255 + 127) / 255);
        }
        pixels[i + 3] = 255;
    }
}

std::expected<RenderedRegion, error::CoreError> render_region_pixels(
    const engine::PdfiumBindings& bindings,
    FPDF_PAGE page,
    ImageSize image,
    const RenderRegion& region,
    bool draw_form_fields,
    FPDF_FORMHANDLE form,
    bool keep_transparency) {
    // The engine takes signed sizes and offsets.
    const auto x = static_cast<std::int32_t>(region.x);
    const auto y = static_cast<std::int32_t>(region.y);
    const auto w = static_cast<std::int32_t>(region.width);
    const auto h = static_cast<std::int32_t>(region.height);
    if (w < 0 || h < 0 || std::int64_t{w} * h >= max_region_pixels) {
        return std::unexpected(
            invalid_parameter(fmt::format("image de {} × {} px trop grande", w, h)));
    }
    const bool transparent =
        !keep_transparency && bindings.call<&PdfiumFunctions::FPDFPage_HasTransparency>(page) != 0;
    const std::uint8_t fill = keep_transparency || transparent ? 0x00 : 0xFF;
    const std::int64_t stride = std::int64_t{w} * 4;
    if (w > max_bitmap_width || stride * h > std::numeric_limits<std::int32_t>::max()) {
        return std::unexpected(engine_failure(error::binding_error(
            fmt::format("bitmap de {} × {} px hors des limites du moteur", w, h))));
    }
    RenderedRegion out;
    out.width = static_cast<std::uint32_t>(w);
    out.height = static_cast<std::uint32_t>(h);
    out.pixels.assign(static_cast<std::size_t>(stride * h), fill);

    FPDF_BITMAP bitmap = bindings.call<&PdfiumFunctions::FPDFBitmap_CreateEx>(
        w, h, bitmap_format_bgra, static_cast<void*>(out.pixels.data()), static_cast<int>(stride));
    if (bitmap == nullptr) {
        return std::unexpected(
            engine_failure(error::binding_error("création du bitmap impossible")));
    }
    const int size_x = static_cast<int>(image.width);
    const int size_y = static_cast<int>(image.height);
    bindings.call<&PdfiumFunctions::FPDF_RenderPageBitmap>(
        bitmap, page, -x, -y, size_x, size_y, 0, render_flags);
    if (draw_form_fields && form != nullptr) {
        bindings.call<&PdfiumFunctions::FPDF_FFLDraw>(
            form, bitmap, page, -x, -y, size_x, size_y, 0, render_flags);
    }
    bindings.call<&PdfiumFunctions::FPDFBitmap_Destroy>(bitmap);
    if (transparent) {
        flatten_onto_white(out.pixels);
    }
    return out;
}

std::expected<std::vector<RenderedRegion>, error::CoreError> apply_page_tone(
    const engine::PdfiumBindings& bindings,
    const engine::LoadedPdfiumDocument& document,
    std::uint64_t page_index,
    std::uint32_t width,
    const std::optional<std::vector<RenderRegion>>& regions,
    bool draw_form_fields,
    std::optional<PageTone> tone) {
    FPDF_DOCUMENT handle = document.handle();
    const int count = std::max(0, bindings.call<&PdfiumFunctions::FPDF_GetPageCount>(handle));
    if (page_index >= static_cast<std::uint64_t>(count)) {
        return std::unexpected(
            error::CoreError{error::PageOutOfRange{page_index, static_cast<std::uint64_t>(count)}});
    }
    FPDF_PAGE loaded =
        bindings.call<&PdfiumFunctions::FPDF_LoadPage>(handle, static_cast<int>(page_index));
    if (loaded == nullptr) {
        return std::unexpected(engine_failure(
            error::engine_error_from_code(bindings.call<&PdfiumFunctions::FPDF_GetLastError>())));
    }
    // Destroyed in reverse order: the call's form environment is told about
    // the page closing before the page is closed.
    const Page page(bindings, loaded);
    const ImageSize image = page_image_size(
        width,
        bindings.call<&PdfiumFunctions::FPDF_GetPageWidthF>(loaded),
        bindings.call<&PdfiumFunctions::FPDF_GetPageHeightF>(loaded));

    FPDF_FORMHANDLE form = nullptr;
    std::optional<CallFormEnvironment> call_form;
    if (draw_form_fields) {
        form = document.form_handle();
        // A document loaded without an environment of its own gets one for
        // this call when the page has a widget to draw; a page without one
        // is not drawn a second time by the form layer for nothing.
        if (form == nullptr && page_has_widget(bindings, loaded)) {
            call_form.emplace(bindings, handle);
            call_form->set_page(loaded);
            form = call_form->form();
        }
    }

    // Images keep their own colours under a reading tone.
    const std::vector<RenderRegion> images =
        tone ? page_image_exclusions(bindings, loaded, image.width, image.height)
             : std::vector<RenderRegion>{};
    const unsigned processors = std::thread::hardware_concurrency();

    const std::vector<RenderRegion> whole{RenderRegion{0, 0, image.width, image.height}};
    const std::vector<RenderRegion>& requested = regions ? *regions : whole;
    std::vector<RenderedRegion> out;
    out.reserve(requested.size());
    for (const RenderRegion& region : requested) {
        const std::uint32_t x1 = std::min(saturating_add(region.x, region.width), image.width);
        const std::uint32_t y1 = std::min(saturating_add(region.y, region.height), image.height);
        if (region.x >= x1 || region.y >= y1) {
            return std::unexpected(invalid_parameter(fmt::format(
                "zone {} hors de l'image de {} × {} px",
                region_text(region),
                image.width,
                image.height)));
        }
        const RenderRegion clipped{region.x, region.y, x1 - region.x, y1 - region.y};
        auto rendered =
            render_region_pixels(bindings, loaded, image, clipped, draw_form_fields, form, false);
        if (!rendered) {
            return std::unexpected(std::move(rendered.error()));
        }
        if (tone) {
            tone_region(*rendered, clipped, *tone, images, processors);
        }
        out.push_back(std::move(*rendered));
    }
    return out;
}

} // namespace quorvane::core::page_tone
