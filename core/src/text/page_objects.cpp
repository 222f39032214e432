#include "core/src/text/page_objects.hpp"

#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/text/cached_page_text.hpp"
#include "core/src/text/text_range.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace quorvane::core::text {

namespace {

using engine::PdfiumFunctions;

error::CoreError object_engine_failure(error::EngineError e) {
    return error::CoreError{error::EngineFailure{std::move(e)}};
}

PageObjectKind kind_of(int type) {
    switch (type) {
    case 1: return PageObjectKind::Text;
    case 2: return PageObjectKind::Path;
    case 3: return PageObjectKind::Image;
    case 4: return PageObjectKind::Shading;
    case 5: return PageObjectKind::Form;
    default: return PageObjectKind::Unknown;
    }
}

// A page loaded in the engine, closed when it goes. The caller holds the
// engine lock for its whole life.
class LoadedPage {
public:
    LoadedPage(const engine::PdfiumBindings& bindings, FPDF_PAGE page)
        : bindings_(&bindings)
        , page_(page) {}
    LoadedPage(const LoadedPage&) = delete;
    LoadedPage& operator=(const LoadedPage&) = delete;
    ~LoadedPage() { bindings_->call<&PdfiumFunctions::FPDF_ClosePage>(page_); }
    [[nodiscard]] FPDF_PAGE get() const { return page_; }

private:
    const engine::PdfiumBindings* bindings_;
    FPDF_PAGE page_;
};

std::expected<std::unique_ptr<LoadedPage>, error::CoreError>
load_page(const engine::LoadedPdfiumDocument& loaded, std::uint64_t page_index) {
    const engine::PdfiumBindings& bindings = loaded.bindings();
    FPDF_PAGE page = bindings.call<&PdfiumFunctions::FPDF_LoadPage>(loaded.handle(), static_cast<int>(page_index));
    if (page == nullptr) {
        return std::unexpected(object_engine_failure(
            error::engine_error_from_code(bindings.call<&PdfiumFunctions::FPDF_GetLastError>())));
    }
    return std::make_unique<LoadedPage>(bindings, page);
}

std::expected<PageGeometry, error::CoreError>
loaded_page_geometry(const engine::PdfiumBindings& bindings, FPDF_PAGE page) {
    FS_RECTF box{};
    const int rotation = bindings.call<&PdfiumFunctions::FPDFPage_GetRotation>(page);
    if (bindings.call<&PdfiumFunctions::FPDF_GetPageBoundingBox>(page, &box) == 0 || rotation < 0 || rotation > 3) {
        return std::unexpected(object_engine_failure(error::binding_error("boîte englobante de la page illisible")));
    }
    return make_page_geometry(box.left, box.bottom, box.right, box.top, 1.0f, static_cast<std::uint8_t>(rotation));
}

std::optional<PageObjectInfo> object_info(
    const engine::PdfiumBindings& bindings, FPDF_PAGEOBJECT object, int index, std::uint64_t page_index,
    const PageGeometry& geometry) {
    float left = 0, bottom = 0, right = 0, top = 0;
    if (object == nullptr ||
        bindings.call<&PdfiumFunctions::FPDFPageObj_GetBounds>(object, &left, &bottom, &right, &top) == 0) {
        return std::nullopt;
    }
    PageObjectInfo info;
    info.kind = kind_of(bindings.call<&PdfiumFunctions::FPDFPageObj_GetType>(object));
    info.content_id = {static_cast<std::uint64_t>(index), page_index, static_cast<std::uint64_t>(info.kind)};
    info.bounds = box_to_view(geometry, left, bottom, right, top);
    FS_QUADPOINTSF q{};
    if (bindings.call<&PdfiumFunctions::FPDFPageObj_GetRotatedBounds>(object, &q) != 0) {
        info.quad = {to_view(geometry, q.x1, q.y1), to_view(geometry, q.x2, q.y2), to_view(geometry, q.x3, q.y3),
                     to_view(geometry, q.x4, q.y4)};
    } else {
        const TextBox& b = info.bounds;
        info.quad = {ViewPoint{b.left, b.top}, ViewPoint{b.right, b.top}, ViewPoint{b.right, b.bottom},
                     ViewPoint{b.left, b.bottom}};
    }
    return info;
}

std::expected<std::vector<PageObjectInfo>, error::CoreError>
read_objects(const document::OpenDocument& document, std::uint64_t page_index) {
    const engine::EngineLockGuard lock = engine::acquire_engine_lock();
    const std::uint64_t count = engine::document_page_count(document);
    if (page_index >= count) {
        return std::unexpected(error::CoreError{error::PageOutOfRange{page_index, count}});
    }
    const engine::LoadedPdfiumDocument& loaded = document.engine_document->document();
    const engine::PdfiumBindings& bindings = loaded.bindings();
    auto page = load_page(loaded, page_index);
    if (!page) {
        return std::unexpected(std::move(page.error()));
    }
    std::vector<PageObjectInfo> objects;
    const auto geometry = loaded_page_geometry(bindings, (*page)->get());
    if (!geometry) {
        return objects;
    }
    const int n = std::max(0, bindings.call<&PdfiumFunctions::FPDFPage_CountObjects>((*page)->get()));
    for (int i = 0; i < n; ++i) {
        FPDF_PAGEOBJECT object = bindings.call<&PdfiumFunctions::FPDFPage_GetObject>((*page)->get(), i);
        if (auto info = object_info(bindings, object, i, page_index, *geometry)) {
            objects.push_back(std::move(*info));
        }
    }
    return objects;
}

// The characters whose box centre lies in the object's box, as one text.
std::string text_inside(const PageText& text, const TextBox& box) {
    PageText inside;
    inside.lines = text.lines;
    for (const PageTextChar& c : text.chars) {
        const float cx = (c.box.left + c.box.right) / 2;
        const float cy = (c.box.top + c.box.bottom) / 2;
        if (box_has_area(c.box) && cx >= box.left && cx <= box.right && cy >= box.top && cy <= box.bottom) {
            inside.chars.push_back(c);
        }
    }
    return page_text_range_to_string(inside, 0, inside.chars.size(), true);
}

float distance_to_segment(ViewPoint p, ViewPoint a, ViewPoint b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    float t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.x + t * dx - p.x;
    const float ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

} // namespace

std::expected<PageGeometry, error::CoreError>
engine_page_geometry(const document::OpenDocument& document, std::uint64_t page_index) {
    const engine::LoadedPdfiumDocument& loaded = document.engine_document->document();
    auto page = load_page(loaded, page_index);
    if (!page) {
        return std::unexpected(std::move(page.error()));
    }
    return loaded_page_geometry(loaded.bindings(), (*page)->get());
}

std::expected<std::optional<TextBox>, error::CoreError>
page_content_bounds(const document::OpenDocument& document, std::uint64_t page_index) {
    auto objects = read_objects(document, page_index);
    if (!objects) {
        return std::unexpected(std::move(objects.error()));
    }
    std::optional<TextBox> bounds;
    for (const PageObjectInfo& object : *objects) {
        const TextBox& box = object.bounds;
        if (!bounds) {
            bounds = box;
            continue;
        }
        bounds->left = std::min(bounds->left, box.left);
        bounds->top = std::min(bounds->top, box.top);
        bounds->right = std::max(bounds->right, box.right);
        bounds->bottom = std::max(bounds->bottom, box.bottom);
    }
    return bounds;
}

std::expected<std::vector<PageObjectInfo>, error::CoreError>
page_object_list(const document::OpenDocument& document, std::uint64_t page_index) {
    auto objects = read_objects(document, page_index);
    if (!objects) {
        return objects;
    }
    const bool has_text = std::any_of(objects->begin(), objects->end(), [](const PageObjectInfo& o) {
        return o.kind == PageObjectKind::Text;
    });
    if (has_text) {
        if (auto text = cached_page_text(document, page_index)) {
            for (PageObjectInfo& object : *objects) {
                if (object.kind == PageObjectKind::Text) {
                    object.text = text_inside((*text)->text, object.bounds);
                }
            }
        }
    }
    return objects;
}

bool quad_contains_point(const std::array<ViewPoint, 4>& quad, float x, float y, float tolerance) {
    float min_x = quad[0].x, max_x = quad[0].x, min_y = quad[0].y, max_y = quad[0].y;
    for (const ViewPoint& p : quad) {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    if (x < min_x - tolerance || x > max_x + tolerance || y < min_y - tolerance || y > max_y + tolerance) {
        return false;
    }
    const ViewPoint p{x, y};
    // Inside when the point is on the same side of every edge.
    bool positive = false;
    bool negative = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const ViewPoint a = quad[i];
        const ViewPoint b = quad[(i + 1) % 4];
        const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        positive = positive || cross > 0;
        negative = negative || cross < 0;
        if (distance_to_segment(p, a, b) <= tolerance) {
            return true;
        }
    }
    return !(positive && negative);
}

} // namespace quorvane::core::text
