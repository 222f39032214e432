// What the writer's round-trip tests read an edited file with: the text
// pdftotext finds, the pixels the rendering library draws (every change
// inside the edited box), and small generated pages in Helvetica.
#pragma once

#include "core/src/document/edit_outcome.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/object_io/cached_view.hpp"
#include "core/src/text_edit/api/commands.hpp"
#include "core/src/text_edit/api/document.hpp"
#include "core/src/text_edit/writer/transaction.hpp"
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

// Opening, editing, committing and installing an editor on a real open
// document, as the application does.

inline std::string error_text(const error::CoreError& error) {
    return error::to_string(error);
}

inline api::TextEditor
open_block(const core::document::OpenDocument& doc, std::string_view prefix) {
    const auto loaded = api::load_page_text_blocks(doc, 0);
    EXPECT_TRUE(loaded.has_value());
    for (std::uint64_t b = 0; loaded && b < loaded->blocks->block_infos.size(); ++b) {
        if (loaded->blocks->block_infos[b].key_text.starts_with(prefix)) {
            auto opened =
                api::open_page_text_editing(doc, api::TextBlockRef{0, b, loaded->revision});
            EXPECT_TRUE(opened.has_value()) << (opened ? "" : error_text(opened.error()));
            if (opened) {
                return std::move(*opened);
            }
        }
    }
    ADD_FAILURE() << "no block starts with " << prefix;
    return {};
}

inline void apply(api::TextEditor& editor, const api::TextEditCommand& command) {
    const auto applied = api::apply_text_edit_command(editor, command);
    ASSERT_TRUE(applied.has_value()) << error_text(applied.error());
}

inline TextWriteResult
write_ok(const core::document::OpenDocument& doc, const api::TextEditor& editor) {
    auto written = write_text_edit_to_document(doc, editor);
    EXPECT_TRUE(written.has_value()) << (written ? "" : error_text(written.error()));
    return written ? std::move(*written) : TextWriteResult{};
}

inline void install_ok(core::document::OpenDocument& doc, TextWriteResult result) {
    const auto installed = core::document::install_edit_outcome(doc, std::move(result));
    ASSERT_TRUE(installed.has_value()) << error_text(installed.error());
}

// The file the document now is, as its view holds it; the engine, asked to
// write it out again, gives the same bytes (it holds what was installed).
inline std::string document_bytes(const core::document::OpenDocument& doc) {
    const auto held = object_io::with_object_level_view(
        doc, [](object_io::ObjectLevelView& view) { return bytes_text(*view.source); });
    EXPECT_TRUE(held.has_value());
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    const auto engine =
        object_io::save_pdfium_document_incrementally(doc.engine_document->document());
    EXPECT_TRUE(engine.has_value());
    EXPECT_EQ(held.value_or("held"), engine ? bytes_text(*engine) : "engine");
    return held.value_or("");
}

// How many times `what` occurs in `text` (an update adds one "%%EOF").
inline std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

} // namespace quorvane::core::text_edit::writer::testing
