// Pages made of one content stream for the object and text tests, with the
// standard fonts every test may use (no font file is embedded) and helpers
// that read the object list and the text page back.
#pragma once

#include "core/tests/support/pdf_builder.hpp"
#include "platform/pdfium/tests/pdfium_api.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::platform::pdfium::testing {

// An object added to the document; with `stream` set, a stream whose
// dictionary is `dict`.
struct ExtraObject {
    int number = 0;
    std::string dict;
    std::optional<std::string> stream{};
};

// A one-page document, page 200 x 200 points, drawing `content`, with the
// fonts /F1 Helvetica (object 5), /F2 Courier (6), /F3 Helvetica-Bold (7).
// `resources` is added to the page's /Resources after the fonts, `fonts` to
// its /Font dictionary; extra objects should be numbered from 10; `catalog`
// is added to the catalog.
inline std::string content_pdf(
    std::string_view content,
    std::string_view resources = "",
    const std::vector<ExtraObject>& extra = {},
    std::string_view catalog = "",
    std::string_view fonts = "") {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R " + std::string(catalog) + " >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        std::string(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << ") +
            "/Font << /F1 5 0 R /F2 6 0 R /F3 7 0 R " + std::string(fonts) + " >> " +
            std::string(resources) + " >> >>");
    b.add_stream(4, "<< >>", content);
    b.add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.add(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    b.add(
        7,
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    for (const ExtraObject& o : extra) {
        if (o.stream) {
            b.add_stream(o.number, o.dict, *o.stream);
        } else {
            b.add(o.number, o.dict);
        }
    }
    return b.build("<< /Root 1 0 R >>");
}

// A loaded one-page document and its page.
struct LoadedPage {
    Document doc;
    Page page;
    explicit LoadedPage(std::string bytes)
        : doc(std::move(bytes))
        , page(doc.get(), 0) {}
};

class TextPage {
public:
    explicit TextPage(FPDF_PAGE page)
        : text_(api().FPDFText_LoadPage(page)) {}
    TextPage(const TextPage&) = delete;
    TextPage& operator=(const TextPage&) = delete;
    ~TextPage() {
        if (text_ != nullptr) {
            api().FPDFText_ClosePage(text_);
        }
    }
    FPDF_TEXTPAGE get() const { return text_; }

private:
    FPDF_TEXTPAGE text_;
};

inline std::vector<FPDF_PAGEOBJECT> page_objects(FPDF_PAGE page) {
    std::vector<FPDF_PAGEOBJECT> out;
    const int n = api().FPDFPage_CountObjects(page);
    for (int i = 0; i < n; ++i) {
        out.push_back(api().FPDFPage_GetObject(page, i));
    }
    return out;
}

inline std::vector<FPDF_PAGEOBJECT> form_children(FPDF_PAGEOBJECT form) {
    std::vector<FPDF_PAGEOBJECT> out;
    const int n = api().FPDFFormObj_CountObjects(form);
    for (int i = 0; i < n; ++i) {
        out.push_back(api().FPDFFormObj_GetObject(form, static_cast<unsigned long>(i)));
    }
    return out;
}

inline std::vector<int> types_of(const std::vector<FPDF_PAGEOBJECT>& objects) {
    std::vector<int> out;
    for (FPDF_PAGEOBJECT o : objects) {
        out.push_back(api().FPDFPageObj_GetType(o));
    }
    return out;
}

struct Box {
    float left = 0, bottom = 0, right = 0, top = 0;
};

inline Box bounds_of(FPDF_PAGEOBJECT object) {
    Box b;
    if (!api().FPDFPageObj_GetBounds(object, &b.left, &b.bottom, &b.right, &b.top)) {
        return Box{-1, -1, -1, -1};
    }
    return b;
}

inline FS_MATRIX matrix_of(FPDF_PAGEOBJECT object) {
    FS_MATRIX m{0, 0, 0, 0, 0, 0};
    api().FPDFPageObj_GetMatrix(object, &m);
    return m;
}

// The text page's characters as UTF-8.
inline std::string text_of(FPDF_TEXTPAGE text) {
    std::string out;
    const int n = api().FPDFText_CountChars(text);
    for (int i = 0; i < n; ++i) {
        core::support::append_utf8(out, api().FPDFText_GetUnicode(text, i));
    }
    return out;
}

// One character per text-page character: 'g' generated, '.' drawn.
inline std::string generated_of(FPDF_TEXTPAGE text) {
    std::string out;
    const int n = api().FPDFText_CountChars(text);
    for (int i = 0; i < n; ++i) {
        out += api().FPDFText_IsGenerated(text, i) == 1 ? 'g' : '.';
    }
    return out;
}

// A UTF-16LE answer of the "length first, then fill" kind as UTF-8.
template <class Call>
std::string utf16_answer(Call call) {
    unsigned long length = 0;
    if (!call(nullptr, 0ul, &length) || length == 0) {
        return "<failed>";
    }
    std::vector<std::uint8_t> bytes(length);
    unsigned long again = 0;
    if (!call(bytes.data(), length, &again) || again != length) {
        return "<failed>";
    }
    return utf16le_to_utf8(bytes);
}

} // namespace quorvane::platform::pdfium::testing
