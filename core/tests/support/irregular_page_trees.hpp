// Small page trees that the engine cannot edit in place as they are, for the
// tests of the check that rewrites them before a page edit and of the
// background check that tells ahead whether a rewrite is needed.
#pragma once

#include "core/tests/support/pdf_builder.hpp"

#include <string>

namespace quorvane::testing {

// Three pages: the first two under an intermediate node that holds their
// /MediaBox (300 × 500), the third (100 × 100) directly under the root.
inline std::string inherited_media_box_pdf() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 3 >>");
    b.add(3, "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /MediaBox [0 0 300 500] >>");
    b.add(4, "<< /Type /Page /Parent 3 0 R >>");
    b.add(5, "<< /Type /Page /Parent 3 0 R >>");
    b.add(6, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
    return b.build("<< /Root 1 0 R >>");
}

// Two pages (100 and 200 points wide) naming the same /Annots array.
inline std::string shared_annots_pdf() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots 5 0 R >>");
    b.add(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots 5 0 R >>");
    b.add(5, "[6 0 R]");
    b.add(6, "<< /Type /Annot /Subtype /Square /Rect [10 10 50 50] >>");
    return b.build("<< /Root 1 0 R >>");
}

} // namespace quorvane::testing
