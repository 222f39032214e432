// What the writer's round-trip tests read an edited file with: the text
// pdftotext finds, the pixels the rendering library draws (every change
// inside the edited box), and small generated pages in Helvetica.
#pragma once

#include "core/src/engine/page_queries.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::writer::testing {

inline std::string bytes_text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

inline std::string pdftotext_of(const std::string& pdf) {
    quorvane::testing::TempFolder folder("writer-round-trip");
    const auto path = folder / "page.pdf";
    {
        std::ofstream out(path, std::ios::binary);
        out << pdf;
    }
    const std::string command =
        "pdftotext -q -layout -enc UTF-8 '" + path.string() + "' - 2>/dev/null";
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
inline std::vector<std::string> words_of(const std::string& text) {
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

inline engine::RenderedRegion render(const std::string& pdf, std::uint32_t width) {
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
inline void expect_changes_inside(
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
            if (!std::equal(
                    a.pixels.begin() + at, a.pixels.begin() + at + 4, b.pixels.begin() + at)) {
                ++changed;
                if (x < left || x > right || y < top || y > bottom) {
                    ++outside;
                }
            }
        }
    }
    EXPECT_GT(changed, 0U);
    EXPECT_EQ(outside, 0U) << "box in pixels " << left << " " << top << " " << right << " "
                           << bottom;
}

inline std::string helvetica() {
    return "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
}

inline std::string one_page(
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
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] " + page_extra +
            " /Resources << /Font << /F1 4 0 R >> /XObject << /X1 5 0 R >> >> /Contents " +
            contents + " >>");
    b.add(4, helvetica());
    b.add_stream(
        5,
        "<< /Type /XObject /Subtype /Form /BBox [0 0 300 300] /Matrix [1 0 0 1 20 -40] /Resources "
        "<< /Font << /F1 4 0 R >> >> >>",
        form);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        b.add_stream(static_cast<int>(10 + i), "<< >>", streams[i]);
    }
    return b.build("<< /Root 1 0 R >>");
}

// One signed page showing `content` in Helvetica: a signature whose byte
// ranges would cover the whole file but its /Contents hole (objects 6 and 7).
inline std::string signed_page_pdf(const std::string& content) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] /SigFlags 3 >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font << /F1 4 0 R >> "
        ">> "
        "/Contents 5 0 R /Annots [6 0 R] >>");
    b.add(4, helvetica());
    b.add_stream(5, "<< >>", content);
    b.add(
        6,
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Signature1) /Rect [0 0 0 0] /P 3 0 R /V 7 0 "
        "R >>");
    b.add(
        7,
        "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached "
        "/ByteRange [0 0 0 0] /Contents <" +
            std::string(64, '0') + "> >>");
    return b.build("<< /Root 1 0 R >>");
}

} // namespace quorvane::core::text_edit::writer::testing
