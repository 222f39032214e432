// The document the task panel tests work on, made here: two 300-point
// square pages; the first with one line of text ("Bonjour tout le monde"
// at y 200), a text field "nom" at [20 20 120 40] and two redaction marks,
// at y 250 and y 100 (annotations 1 and 2 of the page).
#pragma once

#include "core/src/document/open.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvane::testing {

inline std::string task_panels_fixture_pdf() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 9 0 R] /Count 2 >>");
    b.add(3,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font << /F1 4 0 R >> >> "
          "/Contents 5 0 R /Annots [6 0 R 7 0 R 8 0 R] >>");
    b.add(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.add_stream(5, "<< >>", "BT /F1 24 Tf 30 200 Td (Bonjour tout le monde) Tj ET");
    b.add(6, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (nom) /Rect [20 20 120 40] /P 3 0 R >>");
    b.add(7, "<< /Type /Annot /Subtype /Redact /Rect [10 250 50 260] >>");
    b.add(8, "<< /Type /Annot /Subtype /Redact /Rect [50 110 10 100] >>");
    b.add(9, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>");
    b.add(10, "<< /Producer (Quorvane tests) >>");
    return b.build("<< /Root 1 0 R /Info 10 0 R >>");
}

// The fixture opened by the engine; none (with a test failure) when it does not open.
inline std::optional<core::document::OpenDocument> open_task_panels_fixture() {
    auto engine = core::engine::initialize_pdf_engine();
    EXPECT_TRUE(engine);
    if (!engine) {
        return std::nullopt;
    }
    const std::string pdf = task_panels_fixture_pdf();
    auto document = core::document::open_document_with_engine(
        *engine, std::vector<std::uint8_t>(pdf.begin(), pdf.end()), std::nullopt);
    EXPECT_TRUE(document) << core::error::to_string(document.error());
    if (!document) {
        return std::nullopt;
    }
    return std::move(*document);
}

} // namespace quorvane::testing
