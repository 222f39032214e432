// Documents for the selection tests: Helvetica pages from text_pages_pdf, and
// a page of right-to-left (Hebrew) text drawn with a small Type 3 font whose
// glyphs are plain boxes and whose ToUnicode map names the letters.
#pragma once

#include "core/tests/support/text_pages_pdf.hpp"

#include <string>
#include <vector>

namespace quorvane::testing {

// Codes 1 to 4: alef, bet, gimel, space. Each line is drawn in visual order
// (the first code leftmost), as a right-to-left text is shown.
inline std::string hebrew_page_pdf(const std::vector<std::string>& visual_lines) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /H 5 0 R >> >> "
             "/Contents 4 0 R >>");
    std::string content = "BT /H 14 Tf 18 TL 300 720 Td";
    for (const std::string& line : visual_lines) {
        content += " " + pdf_literal(line) + " Tj T*";
    }
    b.add_stream(4, "<< >>", content + " ET");
    b.add(5, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 600 700] /FontMatrix [0.001 0 0 0.001 0 0] "
             "/CharProcs << /g1 6 0 R /g2 7 0 R /g3 8 0 R /sp 9 0 R >> "
             "/Encoding << /Type /Encoding /Differences [1 /g1 /g2 /g3 /sp] >> /FirstChar 1 /LastChar 4 "
             "/Widths [550 550 550 250] /ToUnicode 10 0 R /Resources << >> >>");
    b.add_stream(6, "<< >>", "550 0 0 0 500 650 d1 0 0 500 650 re f");
    b.add_stream(7, "<< >>", "550 0 0 0 500 650 d1 0 0 500 300 re f 0 350 500 300 re f");
    b.add_stream(8, "<< >>", "550 0 0 0 500 650 d1 0 0 250 650 re f");
    b.add_stream(9, "<< >>", "250 0 0 0 0 0 d1");
    b.add_stream(10, "<< >>",
                 "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry (Adobe) "
                 "/Ordering (UCS) /Supplement 0 >> def /CMapName /Adobe-Identity-UCS def /CMapType 2 def "
                 "1 begincodespacerange <00> <FF> endcodespacerange 4 beginbfchar <01> <05D0> <02> <05D1> "
                 "<03> <05D2> <04> <0020> endbfchar endcmap CMapName currentdict /CMap defineresource pop end end");
    return b.build("<< /Root 1 0 R >>");
}

} // namespace quorvane::testing
