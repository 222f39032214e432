// Documents of pages that look like scans or not: each page may show one
// image covering a given share of the page and may carry a line of text,
// visible or invisible (the way recognised text lies over a scan).
//
// Header-only: every test suite of the project may include it.
#pragma once

#include "core/tests/support/pdf_builder.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace quorvane::testing {

struct ScanPage {
    // The image's width and height as shares of the page's (0: no image).
    float image_share_x = 0;
    float image_share_y = 0;
    std::string text{}; // Latin-1; empty: no text
    bool text_invisible = false;
};

inline constexpr float scan_page_width = 600;
inline constexpr float scan_page_height = 800;

// A page covered by an image without text.
inline ScanPage scanned_page() {
    return ScanPage{.image_share_x = 1, .image_share_y = 1};
}

inline ScanPage text_only_page(std::string text = "Some text") {
    return ScanPage{.text = std::move(text)};
}

inline std::string scan_pages_pdf(const std::vector<ScanPage>& pages) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    // A 2 × 2 grey image shared by every page that shows one.
    b.add_stream(4, "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                    "/BitsPerComponent 8 >>",
                 std::string("\x20\x80\xc0\xff", 4));
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const ScanPage& page = pages[i];
        const int number = 10 + 2 * static_cast<int>(i);
        kids += std::to_string(number) + " 0 R ";
        std::string content;
        if (page.image_share_x > 0 && page.image_share_y > 0) {
            content += "q " + std::to_string(page.image_share_x * scan_page_width) + " 0 0 " +
                       std::to_string(page.image_share_y * scan_page_height) + " 0 0 cm /Im1 Do Q ";
        }
        if (!page.text.empty()) {
            content += std::string("BT /F1 12 Tf ") + (page.text_invisible ? "3 Tr " : "") + "72 700 Td (" +
                       page.text + ") Tj ET";
        }
        b.add(number, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Resources << /Font << /F1 3 0 R >> "
                      "/XObject << /Im1 4 0 R >> >> /Contents " +
                          std::to_string(number + 1) + " 0 R >>");
        b.add_stream(number + 1, "<< >>", content);
    }
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    return b.build("<< /Root 1 0 R >>");
}

} // namespace quorvane::testing
