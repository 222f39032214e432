// A document of four pages of one size, turned by their own /Rotate 0, 90,
// 180 and 270, for tests of where page positions land on the page as shown.
#pragma once

#include "core/tests/support/pdf_builder.hpp"

#include <string>

namespace quorvane::testing {

inline std::string turned_pages_pdf(int width, int height) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < 4; ++i) {
        kids += std::to_string(3 + i) + " 0 R ";
        b.add(3 + i,
              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " + std::to_string(height) +
                  "] /Rotate " + std::to_string(90 * i) + " >>");
    }
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count 4 >>");
    return b.build("<< /Root 1 0 R >>");
}

} // namespace quorvane::testing
