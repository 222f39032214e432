// Documents for the page-image tests: generated PDFs opened through the
// engine, and a renderer that paints each requested region with a colour
// derived from its page and place, so tests can tell images apart without
// the engine.
#pragma once

#include "app/src/render_worker/render_worker.hpp"
#include "core/src/document/open.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "core/tests/support/test_engine.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>

namespace quorvane::testing {

namespace render_worker = app::render_worker;

inline std::unique_ptr<core::document::OpenDocument> open_test_pdf(const std::string& bytes) {
    auto opened =
        core::document::open_document_with_engine(test_engine(), to_bytes(bytes), std::nullopt);
    if (!opened) {
        ADD_FAILURE() << core::error::to_string(opened.error());
        return nullptr;
    }
    return std::make_unique<core::document::OpenDocument>(std::move(*opened));
}

// `pages` pages 200 points high whose widths are first_width, first_width +
// 10, … (so that their order can be read back), each with a blue square.
inline std::string pages_of_widths(int pages, int first_width = 100) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        const int page = 3 + 2 * i;
        kids += std::to_string(page) + " 0 R ";
        b.add(
            page,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(first_width + 10 * i) +
                " 200] /Contents " + std::to_string(page + 1) + " 0 R >>");
        b.add_stream(page + 1, "<< >>", "0 0 1 rg 10 10 50 50 re f");
    }
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    return b.build("<< /Root 1 0 R >>");
}

// Pages of 600 × 800 points unless told otherwise.
inline std::unique_ptr<core::document::OpenDocument>
open_pages_pdf(int pages, std::string_view media_box = "[0 0 600 800]") {
    return open_test_pdf(many_pages_pdf(pages, media_box));
}

// A renderer without the engine: a whole page is `width` × (width × 4/3)
// pixels, a region exactly its rectangle; every pixel is (page, width % 256,
// 7, 0) so tests see what was rendered (the alpha 0 shows that the thread
// makes pages opaque). Counts its calls.
struct SyntheticRenderer {
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);

    render_worker::BatchRenderer renderer() const {
        auto counter = calls;
        return [counter](const render_worker::RenderHandles&, const render_worker::BatchRender& batch)
                   -> render_worker::BatchOutcome {
            ++*counter;
            const auto image = [&](std::uint32_t w, std::uint32_t h) {
                core::engine::RenderedRegion region;
                region.width = w;
                region.height = h;
                region.pixels.resize(static_cast<std::size_t>(w) * h * 4);
                for (std::size_t i = 0; i < region.pixels.size(); i += 4) {
                    region.pixels[i] = static_cast<std::uint8_t>(batch.page);
                    region.pixels[i + 1] = static_cast<std::uint8_t>(batch.width % 256);
                    region.pixels[i + 2] = 7;
                    region.pixels[i + 3] = 0;
                }
                return region;
            };
            std::vector<core::engine::RenderedRegion> images;
            const auto page_height = static_cast<std::uint32_t>(std::lround(batch.width * 4.0 / 3.0));
            if (!batch.regions) {
                images.push_back(image(batch.width, page_height));
                return images;
            }
            for (const auto& r : *batch.regions) {
                const std::uint32_t w = std::min(r[2], batch.width - std::min(batch.width, r[0]));
                const std::uint32_t h = std::min(r[3], page_height - std::min(page_height, r[1]));
                images.push_back(image(w, h));
            }
            return images;
        };
    }
};

} // namespace quorvane::testing
