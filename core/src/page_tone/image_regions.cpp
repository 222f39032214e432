#include "core/src/page_tone/image_regions.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace quorvane::core::page_tone {

namespace {

using engine::PdfiumFunctions;

constexpr int max_form_depth = 8;

constexpr FS_MATRIX identity{1, 0, 0, 1, 0, 0};

std::int64_t clamp_to(std::int64_t value, std::uint32_t limit) {
    return std::clamp<std::int64_t>(value, 0, limit);
}

// first × then: `first` applied first.
FS_MATRIX concat(const FS_MATRIX& m, const FS_MATRIX& n) {
    return FS_MATRIX{
        m.a * n.a + m.b * n.c,
        m.a * n.b + m.b * n.d,
        m.c * n.a + m.d * n.c,
        m.c * n.b + m.d * n.d,
        m.e * n.a + m.f * n.c + n.e,
        m.e * n.b + m.f * n.d + n.f,
    };
}

} // namespace

void collect_image_regions(
    const engine::PdfiumBindings& bindings,
    FPDF_PAGE page,
    FPDF_PAGEOBJECT object,
    std::uint32_t width,
    std::uint32_t height,
    std::vector<RenderRegion>& regions,
    bool& overflow,
    int depth,
    const FS_MATRIX& to_page) {
    if (object == nullptr || depth > max_form_depth || overflow) {
        return;
    }
    const int type = bindings.call<&PdfiumFunctions::FPDFPageObj_GetType>(object);
    if (type == FPDF_PAGEOBJ_FORM) {
        FS_MATRIX form_matrix = identity;
        if (bindings.call<&PdfiumFunctions::FPDFPageObj_GetMatrix>(object, &form_matrix) == 0) {
            form_matrix = identity;
        }
        const FS_MATRIX children_to_page = concat(form_matrix, to_page);
        const int children =
            std::max(0, bindings.call<&PdfiumFunctions::FPDFFormObj_CountObjects>(object));
        for (int i = 0; i < children && !overflow; ++i) {
            collect_image_regions(
                bindings,
                page,
                bindings.call<&PdfiumFunctions::FPDFFormObj_GetObject>(
                    object, static_cast<unsigned long>(i)),
                width,
                height,
                regions,
                overflow,
                depth + 1,
                children_to_page);
        }
        return;
    }
    if (type != FPDF_PAGEOBJ_IMAGE) {
        return;
    }
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    if (bindings.call<&PdfiumFunctions::FPDFPageObj_GetBounds>(
            object, &left, &bottom, &right, &top) == 0) {
        return;
    }
    if (regions.size() >= max_image_exclusions) {
        overflow = true;
        return;
    }
    const std::array<std::array<float, 2>, 4> corners = {
        {{left, bottom}, {right, bottom}, {right, top}, {left, top}}};
    std::int64_t min_x = std::numeric_limits<std::int64_t>::max();
    std::int64_t min_y = std::numeric_limits<std::int64_t>::max();
    std::int64_t max_x = std::numeric_limits<std::int64_t>::min();
    std::int64_t max_y = std::numeric_limits<std::int64_t>::min();
    for (const auto& [local_x, local_y] : corners) {
        const float x = to_page.a * local_x + to_page.c * local_y + to_page.e;
        const float y = to_page.b * local_x + to_page.d * local_y + to_page.f;
        int device_x = 0;
        int device_y = 0;
        if (bindings.call<&PdfiumFunctions::FPDF_PageToDevice>(
                page,
                0,
                0,
                static_cast<int>(width),
                static_cast<int>(height),
                0,
                static_cast<double>(x),
                static_cast<double>(y),
                &device_x,
                &device_y) == 0) {
            return;
        }
        min_x = std::min<std::int64_t>(min_x, device_x);
        max_x = std::max<std::int64_t>(max_x, device_x);
        min_y = std::min<std::int64_t>(min_y, device_y);
        max_y = std::max<std::int64_t>(max_y, device_y);
    }
    // The largest device coordinate is included; its +1 saturates at 2^31 − 1.
    constexpr std::int64_t saturation = std::numeric_limits<std::int32_t>::max();
    const std::int64_t x0 = clamp_to(min_x, width);
    const std::int64_t x1 = clamp_to(std::min(max_x + 1, saturation), width);
    const std::int64_t y0 = clamp_to(min_y, height);
    const std::int64_t y1 = clamp_to(std::min(max_y + 1, saturation), height);
    if (x0 < x1 && y0 < y1) {
        regions.push_back(RenderRegion{
            static_cast<std::uint32_t>(x0),
            static_cast<std::uint32_t>(y0),
            static_cast<std::uint32_t>(x1 - x0),
            static_cast<std::uint32_t>(y1 - y0)});
    }
}

std::vector<RenderRegion> page_image_exclusions(
    const engine::PdfiumBindings& bindings,
    FPDF_PAGE page,
    std::uint32_t width,
    std::uint32_t height) {
    std::vector<RenderRegion> regions;
    bool overflow = false;
    const int count = std::max(0, bindings.call<&PdfiumFunctions::FPDFPage_CountObjects>(page));
    for (int i = 0; i < count && !overflow; ++i) {
        collect_image_regions(
            bindings,
            page,
            bindings.call<&PdfiumFunctions::FPDFPage_GetObject>(page, i),
            width,
            height,
            regions,
            overflow,
            0,
            identity);
    }
    if (overflow) {
        return {};
    }
    const float page_area = static_cast<float>(width) * static_cast<float>(height);
    std::erase_if(regions, [&](const RenderRegion& r) {
        return static_cast<float>(r.width) * static_cast<float>(r.height) >= 0.8f * page_area;
    });
    return regions;
}

} // namespace quorvane::core::page_tone
