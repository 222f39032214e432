// Edits written into real generated files and read back by independent
// readers: qpdf checks the file, pdftotext reads the text, and the rendering
// library draws the page before and after (pixels outside the edit unchanged).
#include "core/src/engine/page_queries.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "core/tests/text_edit/writer/text_replacement.hpp"
#include "tests/support/qpdf_peer.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::writer {
namespace {

using testing::replace_run_text;
using testing::TextReplacement;

std::string bytes_text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string pdftotext_of(const std::string& pdf) {
    quorvane::testing::TempFolder folder("writer-round-trip");
    const auto path = folder / "page.pdf";
    {
        std::ofstream out(path, std::ios::binary);
        out << pdf;
    }
    const std::string command = "pdftotext -q -layout -enc UTF-8 '" + path.string() + "' - 2>/dev/null";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            text.append(buffer, n);
        }
        pclose(pipe);
    }
    return text;
}

// Words of a text, in order.
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\f' || c == '\r' || c == '\t') {
            if (!word.empty()) {
                words.push_back(std::move(word));
                word.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

engine::RenderedRegion render(const std::string& pdf, std::uint32_t width) {
    core::document::OpenDocument doc = quorvane::testing::handle_over(pdf);
    auto image = engine::render_page_bitmap(doc, 0, width);
    EXPECT_TRUE(image.has_value());
    return image ? *image : engine::RenderedRegion{};
}

struct PageFrame {
    std::array<float, 4> crop{0, 0, 300, 300};
    int rotate = 0;
};

// Every pixel that differs lies inside the edit's box (page space), drawn
// through the page's crop box and rotation, widened by `margin` pixels.
void expect_changes_inside(
    const std::string& before,
    const std::string& after,
    const std::array<float, 4>& box,
    const PageFrame& frame) {
    const std::uint32_t width = 600;
    const engine::RenderedRegion a = render(before, width);
    const engine::RenderedRegion b = render(after, width);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    ASSERT_GT(a.width, 0U);
    const bool turned = frame.rotate % 180 != 0;
    const float page_w = frame.crop[2] - frame.crop[0];
    const float page_h = frame.crop[3] - frame.crop[1];
    const float s = static_cast<float>(a.width) / (turned ? page_h : page_w);
    auto to_pixel = [&](float x, float y) -> std::array<float, 2> {
        const float u = x - frame.crop[0];
        const float v = y - frame.crop[1];
        switch (frame.rotate) {
        case 90:
            return {v * s, u * s};
        case 180:
            return {(page_w - u) * s, v * s};
        case 270:
            return {(page_h - v) * s, (page_w - u) * s};
        default:
            return {u * s, (page_h - v) * s};
        }
    };
    const auto p0 = to_pixel(box[0], box[1]);
    const auto p1 = to_pixel(box[2], box[3]);
    const float margin = 3;
    const float left = std::min(p0[0], p1[0]) - margin;
    const float right = std::max(p0[0], p1[0]) + margin;
    const float top = std::min(p0[1], p1[1]) - margin;
    const float bottom = std::max(p0[1], p1[1]) + margin;
    std::size_t changed = 0;
    std::size_t outside = 0;
    for (std::uint32_t y = 0; y < a.height; ++y) {
        for (std::uint32_t x = 0; x < a.width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 4;
            if (!std::equal(a.pixels.begin() + at, a.pixels.begin() + at + 4, b.pixels.begin() + at)) {
                ++changed;
                if (x < left || x > right || y < top || y > bottom) {
                    ++outside;
                }
            }
        }
    }
    EXPECT_GT(changed, 0U);
    EXPECT_EQ(outside, 0U) << "box in pixels " << left << " " << top << " " << right << " " << bottom;
}

struct RoundTripCase {
    const char* name;
    std::string pdf;
    TextReplacement edit;
    std::vector<std::string> words_before;
    std::vector<std::string> words_after;
    PageFrame frame{};
};

std::string helvetica() {
    return "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
}

std::string one_page(
    const std::vector<std::string>& streams,
    const std::string& page_extra = "",
    const std::string& form = "BT ET") {
    quorvane::testing::PdfBuilder b;
    std::string contents = "[";
    for (std::size_t i = 0; i < streams.size(); ++i) {
        contents += std::to_string(10 + i) + " 0 R ";
    }
    contents += "]";
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] " + page_extra +
                 " /Resources << /Font << /F1 4 0 R >> /XObject << /X1 5 0 R >> >> /Contents " +
                 contents + " >>");
    b.add(4, helvetica());
    b.add_stream(
        5,
        "<< /Type /XObject /Subtype /Form /BBox [0 0 300 300] /Matrix [1 0 0 1 20 -40] /Resources << /Font << /F1 4 0 R >> >> >>",
        form);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        b.add_stream(static_cast<int>(10 + i), "<< >>", streams[i]);
    }
    return b.build("<< /Root 1 0 R >>");
}

const std::string two_lines =
    "BT /F1 14 Tf 1 0 0 1 30 200 Tm (Hello World) Tj 0 -30 Td (Second line stays) Tj ET";

std::vector<RoundTripCase> round_trip_cases() {
    std::vector<RoundTripCase> cases;
    cases.push_back({"one stream", one_page({two_lines}), {0, 0, 6, 11, "Monde"},
                     {"Hello", "World", "Second", "line", "stays"},
                     {"Hello", "Monde", "Second", "line", "stays"}});
    cases.push_back({"split over streams",
                     one_page({"q 0 0 1 rg", "BT /F1 12 Tf 40 150 Td (Alpha Beta) Tj ET", "Q " + two_lines}),
                     {0, 0, 0, 5, "Gamma"},
                     {"Hello", "World", "Second", "line", "stays", "Alpha", "Beta"},
                     {"Hello", "World", "Second", "line", "stays", "Gamma", "Beta"}});
    cases.push_back({"form XObject", one_page({two_lines + " /X1 Do"}, "",
                                              "BT /F1 10 Tf 50 100 Td (Inside the form) Tj ET"),
                     {0, 2, 7, 10, "of"},
                     {"Hello", "World", "Second", "line", "stays", "Inside", "the", "form"},
                     {"Hello", "World", "Second", "line", "stays", "Inside", "of", "form"}});
    RoundTripCase turned{"rotate and crop box", one_page({two_lines}, "/Rotate 90 /CropBox [10 20 280 260]"),
                         {0, 1, 7, 11, "moves"},
                         {"Hello", "World", "Second", "line", "stays"},
                         {"Hello", "World", "Second", "moves", "stays"}};
    turned.frame = PageFrame{{10, 20, 280, 260}, 90};
    cases.push_back(turned);
    return cases;
}

TEST(WriterRoundTrip, EditedPagesReadBackAsExpected) {
    for (const RoundTripCase& c : round_trip_cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(quorvane::testing::qpdf_problems(c.pdf), "");
        const auto original = quorvane::testing::to_bytes(c.pdf);
        EXPECT_EQ(words_of(pdftotext_of(c.pdf)), c.words_before);
        auto edited = replace_run_text(original, c.edit);
        ASSERT_TRUE(edited.has_value()) << edited.error();
        const std::string after = bytes_text(edited->bytes);
        // One incremental update behind the untouched original.
        ASSERT_GT(after.size(), c.pdf.size());
        EXPECT_EQ(after.compare(0, c.pdf.size(), c.pdf), 0);
        EXPECT_NE(after.find("startxref", c.pdf.size()), std::string::npos);
        EXPECT_EQ(quorvane::testing::qpdf_problems(after), "");
        EXPECT_EQ(words_of(pdftotext_of(after)), c.words_after);
        expect_changes_inside(c.pdf, after, edited->box, c.frame);
    }
}

TEST(WriterRoundTrip, SignedRevisionStaysByteForByte) {
    // A signature whose byte ranges cover the whole first revision but its
    // /Contents hole.
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] /SigFlags 3 >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font << /F1 4 0 R >> >> "
             "/Contents 5 0 R /Annots [6 0 R] >>");
    b.add(4, helvetica());
    b.add_stream(5, "<< >>", two_lines);
    b.add(6, "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Signature1) /Rect [0 0 0 0] /P 3 0 R /V 7 0 R >>");
    b.add(7, "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached "
             "/ByteRange [0 0 0 0] /Contents <" + std::string(64, '0') + "> >>");
    const std::string signed_pdf = b.build("<< /Root 1 0 R >>");
    const auto original = quorvane::testing::to_bytes(signed_pdf);
    auto edited = replace_run_text(original, {0, 1, 0, 6, "First"});
    ASSERT_TRUE(edited.has_value()) << edited.error();
    ASSERT_GE(edited->bytes.size(), original.size());
    EXPECT_TRUE(std::equal(original.begin(), original.end(), edited->bytes.begin()));
    // The signature value is not among the objects the update carries.
    const std::string update = bytes_text(edited->bytes).substr(original.size());
    EXPECT_EQ(update.find("/adbe.pkcs7.detached"), std::string::npos);
    EXPECT_EQ(update.find("7 0 obj"), std::string::npos);
    EXPECT_EQ(quorvane::testing::qpdf_problems(bytes_text(edited->bytes)), "");
}

} // namespace
} // namespace quorvane::core::text_edit::writer
