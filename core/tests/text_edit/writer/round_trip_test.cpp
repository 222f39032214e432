// Edits written into real generated files and read back by independent
// readers: qpdf checks the file, pdftotext reads the text, and the rendering
// library draws the page before and after (pixels outside the edit unchanged).
#include "core/src/engine/page_queries.hpp"
#include "core/src/text_edit/api/commands.hpp"
#include "core/src/text_edit/api/document.hpp"
#include "core/src/text_edit/writer/transaction.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "core/tests/text_edit/writer/round_trip_support.hpp"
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
using testing::bytes_text;
using testing::expect_changes_inside;
using testing::helvetica;
using testing::one_page;
using testing::PageFrame;
using testing::pdftotext_of;
using testing::words_of;

struct RoundTripCase {
    const char* name;
    std::string pdf;
    TextReplacement edit;
    std::vector<std::string> words_before;
    std::vector<std::string> words_after;
    PageFrame frame{};
};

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
    const std::string signed_pdf = testing::signed_page_pdf(two_lines);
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

// An editor opened on the block whose text starts with `prefix`, one command
// applied, the editor written into the file.
struct EditorWrite {
    std::string before{};
    std::string after{};
    TextWriteOutcome outcome{};
};

EditorWrite write_with_editor(const std::string& pdf, std::string_view prefix, const api::TextEditCommand& command) {
    EditorWrite out;
    out.before = pdf;
    core::document::OpenDocument doc = quorvane::testing::handle_over(pdf);
    const auto loaded = api::load_page_text_blocks(doc, 0);
    EXPECT_TRUE(loaded.has_value());
    std::optional<api::TextEditor> editor;
    for (std::uint64_t b = 0; loaded && b < loaded->blocks->block_infos.size(); ++b) {
        if (loaded->blocks->block_infos[b].key_text.starts_with(prefix)) {
            auto opened = api::open_page_text_editing(doc, api::TextBlockRef{0, b, loaded->revision});
            EXPECT_TRUE(opened.has_value());
            if (opened) {
                editor = std::move(*opened);
            }
        }
    }
    if (!editor) {
        ADD_FAILURE() << "no block starts with " << prefix;
        return out;
    }
    auto applied = api::apply_text_edit_command(*editor, command);
    EXPECT_TRUE(applied.has_value());
    auto written = write_text_edit_to_document(doc, *editor);
    EXPECT_TRUE(written.has_value()) << (written ? "" : error::to_string(written.error()));
    if (written) {
        out.after = bytes_text(*written->view.source);
        out.outcome = std::move(written->outcome);
    }
    return out;
}

std::string three_line_page(const std::string& page_extra = "") {
    const std::string block =
        "BT /F1 12 Tf 14 TL 72 250 Td (Line one here) Tj T* (Line two here) Tj T* (Line three here) Tj ET\n"
        "BT /F1 12 Tf 72 100 Td (Elsewhere on the page) Tj ET\n";
    return one_page({block}, page_extra);
}

TEST(EditorWriteRoundTrip, ChangedLineIsRewrittenAndTheOthersKept) {
    const std::string pdf = three_line_page();
    // "Line one here Line two here Line three here": "two" starts at 19.
    const EditorWrite w = write_with_editor(pdf, "Line one", api::command::ReplaceRange{"2", 19, 22});
    ASSERT_TRUE(w.outcome.written);
    EXPECT_EQ(w.after.compare(0, pdf.size(), pdf), 0);
    EXPECT_EQ(quorvane::testing::qpdf_problems(w.after), "");
    EXPECT_EQ(
        words_of(pdftotext_of(w.after)),
        (std::vector<std::string>{"Line", "one", "here", "Line", "2", "here", "Line", "three", "here", "Elsewhere",
                                  "on", "the", "page"}));
    ASSERT_EQ(w.outcome.keep.size(), 3U);
    EXPECT_TRUE(w.outcome.keep[0].kept);
    EXPECT_FALSE(w.outcome.keep[1].kept);
    EXPECT_TRUE(w.outcome.keep[2].kept);
    // The kept lines keep their operators.
    const std::string update = w.after.substr(pdf.size());
    EXPECT_NE(update.find("(Line one here) Tj"), std::string::npos);
    EXPECT_NE(update.find("(Line three here) Tj"), std::string::npos);
    EXPECT_EQ(update.find("(Line two here) Tj"), std::string::npos);
    // Only the second line's band changes on screen.
    expect_changes_inside(pdf, w.after, {60, 232, 250, 247}, PageFrame{{0, 0, 300, 300}, 0});
}

TEST(EditorWriteRoundTrip, UnchangedEditorWritesNothing) {
    const std::string pdf = three_line_page();
    const EditorWrite w = write_with_editor(pdf, "Line one", api::command::ReplaceRange{"two", 19, 22});
    EXPECT_FALSE(w.outcome.written);
    EXPECT_EQ(w.after, pdf);
}

TEST(EditorWriteRoundTrip, DeletingEveryCharacterRemovesTheBlockText) {
    const std::string pdf = three_line_page();
    const EditorWrite w = write_with_editor(pdf, "Line one", api::command::DeleteRange{0, 43});
    ASSERT_TRUE(w.outcome.written);
    EXPECT_EQ(quorvane::testing::qpdf_problems(w.after), "");
    EXPECT_EQ(words_of(pdftotext_of(w.after)), (std::vector<std::string>{"Elsewhere", "on", "the", "page"}));
}

TEST(EditorWriteRoundTrip, RestyledWordsAreWrittenInTheirNewStyle) {
    struct Case {
        const char* name;
        api::TextEditCommand command;
        std::string operator_text; // in the update
    };
    const Case cases[] = {
        {"colour", api::command::ChangeStyle{api::style_change::SetTextColor{api::SimpleColor{1, {1, 0, 0, 0}}}, 19, 22},
         "1 0 0 rg"},
        {"size", api::command::ChangeStyle{api::style_change::SetFontSize{18}, 19, 22}, "/F1 18 Tf"},
        {"underline", api::command::ChangeStyle{api::style_change::SetUnderline{true}, 19, 22}, "/TavikUnderline BMC q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = three_line_page();
        const EditorWrite w = write_with_editor(pdf, "Line one", c.command);
        ASSERT_TRUE(w.outcome.written);
        EXPECT_EQ(w.after.compare(0, pdf.size(), pdf), 0);
        EXPECT_EQ(quorvane::testing::qpdf_problems(w.after), "");
        EXPECT_EQ(
            words_of(pdftotext_of(w.after)),
            (std::vector<std::string>{"Line", "one", "here", "Line", "two", "here", "Line", "three", "here",
                                      "Elsewhere", "on", "the", "page"}));
        EXPECT_NE(w.after.find(c.operator_text, pdf.size()), std::string::npos);
    }
}

} // namespace
} // namespace quorvane::core::text_edit::writer
