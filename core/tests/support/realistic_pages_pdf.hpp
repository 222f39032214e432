// Documents whose pages look like real ones, for the tests and benchmarks of
// page actions, undo and saving: every page holds lines of Helvetica text
// naming the page, a small colour image drawn through an image XObject, a
// link, a sticky note and a square annotation with its own appearance.
// Pages are told apart by their text and the image's colour. Optionally
// the document carries a filled-in text field and a signature field whose
// signature covers the whole file with a zero placeholder (no certificate:
// the engine sees a signed document, nobody can verify it).
//
// Header-only: every test suite and benchmark of the project may include it.
#pragma once

#include "core/tests/support/pdf_builder.hpp"

#include <cstddef>
#include <cstdio>
#include <string>

namespace quorvane::testing {

struct RealisticPdf {
    int pages = 10;
    int first_page_label = 1; // the number the first page's text shows
    bool signed_form = false; // a text field and a signed signature field on page 0
};

// The line that names page `index` of a document made with `first` as its
// first label.
inline std::string realistic_page_title(int index, int first = 1) {
    return "Page " + std::to_string(first + index) + " of the test report";
}

namespace realistic_detail {

// Object numbers: 1 catalog, 2 page tree, 3 font, 4 info, 5 text field, 6
// signature field, 7 signature value, 8 field appearance; page i owns the
// seven numbers from 10 + 7 i (page, contents, image, note, square, the
// square's and the note's appearances; the link is direct in /Annots).
inline int page_object(int index) {
    return 10 + 7 * index;
}

// A 4 × 4 RGB image whose colour follows the page.
inline std::string image_pixels(int index) {
    std::string pixels;
    for (int p = 0; p < 16; ++p) {
        pixels.push_back(static_cast<char>((index * 37 + p * 5) % 256));
        pixels.push_back(static_cast<char>((index * 91) % 256));
        pixels.push_back(static_cast<char>(255 - (index * 13) % 256));
    }
    return pixels;
}

inline std::string page_content(int index, int first) {
    std::string content = "q 120 0 0 90 400 640 cm /Im1 Do Q\nBT /F1 14 Tf 18 TL 72 720 Td (" +
                          realistic_page_title(index, first) + ") Tj T*";
    for (int line = 0; line < 6; ++line) {
        content += " (Line " + std::to_string(line + 1) + " says something about item " +
                   std::to_string(index * 7 + line) + ".) Tj T*";
    }
    return content + " ET\n0.2 0.4 0.6 RG 2 w 72 560 m 540 560 l S\n";
}

} // namespace realistic_detail

inline std::string realistic_pages_pdf(const RealisticPdf& options) {
    using namespace realistic_detail;
    PdfBuilder b;
    std::string catalog = "<< /Type /Catalog /Pages 2 0 R";
    if (options.signed_form) {
        catalog += " /AcroForm << /Fields [5 0 R 6 0 R] /SigFlags 3 /DA (/Helv 0 Tf 0 g) "
                   "/DR << /Font << /Helv 3 0 R >> >> >>";
    }
    b.add(1, catalog + " >>");
    b.add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.add(4, "<< /Producer (Quorvane tests) /Title (Generated report) >>");
    std::string kids;
    for (int i = 0; i < options.pages; ++i) {
        const int page = page_object(i);
        kids += std::to_string(page) + " 0 R ";
        std::string annots = "<< /Type /Annot /Subtype /Link /Rect [72 700 300 716] /Border [0 0 0] "
                             "/A << /S /URI /URI (https://example.org/item/" +
                             std::to_string(i) + ") >> >> " + std::to_string(page + 3) + " 0 R " +
                             std::to_string(page + 4) + " 0 R";
        if (options.signed_form && i == 0) {
            annots += " 5 0 R 6 0 R";
        }
        b.add(
            page,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> "
            "/XObject << /Im1 " +
                std::to_string(page + 2) + " 0 R >> >> /Contents " + std::to_string(page + 1) +
                " 0 R /Annots [" + annots + "] >>");
        b.add_stream(page + 1, "<< >>", page_content(i, options.first_page_label));
        b.add_stream(
            page + 2,
            "<< /Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 >>",
            image_pixels(i));
        b.add(
            page + 3,
            "<< /Type /Annot /Subtype /Text /Rect [560 740 580 760] /Contents (Note on page " +
                std::to_string(options.first_page_label + i) + ") /Name /Comment /C [1 1 0] /P " +
                std::to_string(page) + " 0 R /AP << /N " + std::to_string(page + 6) + " 0 R >> >>");
        b.add_stream(
            page + 6, "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] >>", "1 1 0 rg 0 0 0 RG 0.5 0.5 19 19 re B");
        b.add(
            page + 4,
            "<< /Type /Annot /Subtype /Square /Rect [72 480 272 540] /C [0.8 0 0] /Border [0 0 3] /P " +
                std::to_string(page) + " 0 R /AP << /N " + std::to_string(page + 5) + " 0 R >> >>");
        b.add_stream(
            page + 5, "<< /Type /XObject /Subtype /Form /BBox [0 0 200 60] >>", "0.8 0 0 RG 3 w 1.5 1.5 197 57 re S");
    }
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(options.pages) + " >>");
    if (!options.signed_form) {
        return b.build("<< /Root 1 0 R /Info 4 0 R >>");
    }
    b.add(
        5,
        "<< /FT /Tx /T (name) /V (Ada) /DA (/Helv 12 Tf 0 g) /Type /Annot /Subtype /Widget "
        "/Rect [72 400 272 424] /P 10 0 R /AP << /N 8 0 R >> >>");
    b.add_stream(8, "<< /Type /XObject /Subtype /Form /BBox [0 0 200 24] /Resources << /Font << /Helv 3 0 R >> >> >>",
                 "/Tx BMC BT /Helv 12 Tf 0 g 2 7 Td (Ada) Tj ET EMC");
    b.add(
        6,
        "<< /FT /Sig /T (signature) /V 7 0 R /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /F 132 "
        "/P 10 0 R >>");
    // Ten digits each, so that the real offsets replace them in place.
    b.add(
        7,
        "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached "
        "/ByteRange [0000000000 0000000000 0000000000 0000000000] /M (D:20260101120000Z) /Contents <" +
            std::string(2048, '0') + "> >>");
    std::string file = b.build("<< /Root 1 0 R /Info 4 0 R >>");
    // The signed range is the whole file but the /Contents string.
    const std::size_t hex = file.find("/Contents <" + std::string(16, '0'));
    const std::size_t start = hex + 10;                 // at "<"
    const std::size_t end = file.find('>', start) + 1; // after ">"
    const std::size_t range = file.find("/ByteRange [");
    char digits[64];
    std::snprintf(digits, sizeof digits, "%010zu %010zu %010zu %010zu", std::size_t{0}, start, end, file.size() - end);
    file.replace(range + 12, 43, digits);
    return file;
}

} // namespace quorvane::testing
