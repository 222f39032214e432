// Documents of text pages for the tests of selection, search and page data:
// every page holds lines of Helvetica text at known places, so that a test
// knows what each page shows and where.
//
// Header-only: every test suite and benchmark of the project may include it.
#pragma once

#include "core/src/text/page_text.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::testing {

struct TextPage {
    std::vector<std::string> lines{}; // Latin-1 text, one entry a line
    std::string page_extra{};         // added to the page dictionary ("/Rotate 90")
    std::string annots{};             // the /Annots array's contents, as written
    float font_size = 12;
};

// First baseline 72 pt below the top of a 612 × 792 page, 72 pt from the
// left, lines `leading` apart.
inline constexpr float text_page_left = 72;
inline constexpr float text_page_first_baseline = 720;
inline constexpr float text_page_leading = 18;

inline std::string pdf_literal(std::string_view text) {
    std::string out = "(";
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out + ")";
}

inline std::string text_page_content(const TextPage& page) {
    std::string content = "BT /F1 " + std::to_string(page.font_size) + " Tf " +
                          std::to_string(text_page_leading) + " TL " + std::to_string(text_page_left) + " " +
                          std::to_string(text_page_first_baseline) + " Td";
    for (const std::string& line : page.lines) {
        content += " " + pdf_literal(line) + " Tj T*";
    }
    return content + " ET";
}

inline std::string text_pages_pdf(const std::vector<TextPage>& pages) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int page = 4 + 2 * static_cast<int>(i);
        kids += std::to_string(page) + " 0 R ";
        std::string dict = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R "
                           ">> >> /Contents " +
                           std::to_string(page + 1) + " 0 R " + pages[i].page_extra;
        if (!pages[i].annots.empty()) {
            dict += " /Annots [" + pages[i].annots + "]";
        }
        b.add(page, dict + " >>");
        b.add_stream(page + 1, "<< >>", text_page_content(pages[i]));
    }
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    return b.build("<< /Root 1 0 R >>");
}

// The object number of page `index` in text_pages_pdf.
inline int text_page_object(std::size_t index) {
    return 4 + 2 * static_cast<int>(index);
}

// The index of the first character of `needle` among the page's characters
// (npos when absent).
inline std::size_t first_char_index(const core::text::PageText& text, std::u32string_view needle) {
    std::u32string all;
    all.reserve(text.chars.size());
    for (const core::text::PageTextChar& c : text.chars) {
        all.push_back(c.code_point);
    }
    return all.find(needle);
}

} // namespace quorvane::testing
