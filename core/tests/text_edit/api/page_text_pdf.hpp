// One-page PDFs for page-layout tests: a content stream (and optionally the
// content of a form XObject /X1) over the fonts /F1 Helvetica, /F2
// Helvetica-Bold, /F3 Helvetica whose ToUnicode map shows the bytes A to E as
// the Hebrew letters alef to he, and /F4 Times-Roman.
#pragma once

#include "core/tests/text_edit/fonts/font_test_pdf.hpp"

#include <string>

namespace quorvane::core::text_edit::testing {

inline const std::string hebrew_to_unicode =
    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
    "/CMapName /Hebrew def /CMapType 2 def\n"
    "1 begincodespacerange <00> <FF> endcodespacerange\n"
    "2 beginbfrange <41> <45> <05D0> <20> <20> <0020> endbfrange\n"
    "endcmap CMapName currentdict /CMap defineresource pop end end\n";

// Object 3 is the page.
inline std::string page_text_pdf(
    const std::string& content,
    const std::string& form_content = "",
    const std::string& resources = "4 0 R") {
    using fonts::testing::TestObject;
    return fonts::testing::build_pdf({
        {"<< /Type /Catalog /Pages 2 0 R >>"},
        {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources " + resources +
         " /Contents 5 0 R >>"},
        {"<< /Font << /F1 6 0 R /F2 7 0 R /F3 8 0 R /F4 11 0 R >> /XObject << /X1 10 0 R >> >>"},
        {"<< >>", content},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>"},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 9 0 R >>"},
        {"<< >>", hebrew_to_unicode},
        {"<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources 4 0 R >>", form_content},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>"},
    });
}

} // namespace quorvane::core::text_edit::testing
