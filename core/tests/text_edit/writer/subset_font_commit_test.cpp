// Text drawn with an embedded Type0 (Identity-H) subset font, edited and
// committed into the open document: characters the subset holds are written
// with the page's own font, others with a fallback face, and the file stays
// one clean incremental update whose untouched text and pixels are as before.
#include "core/src/pdf/writer_full.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/src/text_edit/writer/font_resources.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/text_edit/fonts/font_test_pdf.hpp"
#include "core/tests/text_edit/writer/round_trip_support.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::writer {
namespace {

using testing::apply;
using testing::document_bytes;
using testing::install_ok;
using testing::occurrences;
using testing::open_block;
using testing::write_ok;

const std::string subset_edited_line = "Hello world";
const std::string subset_other_line = "Another line";

struct SubsetPage {
    std::string bytes{};
    std::string font_name{}; // the page's resource name of the subset font
};

// A 300 x 300 page whose two lines are drawn with a subset, cut by the
// project's own subset writer from a built-in sans face, holding only the
// characters of those lines.
SubsetPage subset_font_page() {
    pdf::Document document = fonts::testing::parse_test_pdf(fonts::testing::build_pdf({
        {"<< /Type /Catalog /Pages 2 0 R >>"},
        {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 4 0 R /Contents 5 0 R "
         ">>"},
        {"<< /Font << >> >>"},
        {"<< >>", "q Q"},
    }));
    ObjectEditJournal journal = begin_object_edit(document);
    layout::TextStyle style;
    style.font = fonts::missing_font();
    const std::vector<StyleFontRequest> requests = {
        {true, api::FaceKey{api::BuiltinFaceKey{false, false, 0}}}};
    const auto slots = ensure_font_resources(
        document,
        journal,
        InsertionPoint{{3, 0}, std::nullopt},
        std::vector{style},
        requests,
        std::vector<StyleTextUse>{{0, subset_edited_line + " " + subset_other_line}});
    EXPECT_TRUE(slots.has_value()) << (slots ? "" : testing::error_text(slots.error()));
    if (!slots || !(*slots)[0].resource_name) {
        return {};
    }
    const std::string name = *(*slots)[0].resource_name;
    const auto shown = [&](const std::string& text) {
        const auto codes = (*slots)[0].font->encode(text);
        EXPECT_TRUE(codes.has_value());
        std::string hex;
        for (const char c : codes.value_or("")) {
            hex += fmt::format("{:02X}", static_cast<unsigned char>(c));
        }
        return "<" + hex + ">";
    };
    document.set_object(
        {5, 0},
        pdf::Stream::with_content(
            {},
            "BT /" + name + " 14 Tf 72 250 Td " + shown(subset_edited_line) + " Tj ET\nBT /" +
                name + " 14 Tf 72 100 Td " + shown(subset_other_line) + " Tj ET\n"));
    const auto bytes = pdf::write_document_bytes(std::move(document), nullptr);
    EXPECT_TRUE(bytes.has_value());
    return {bytes ? testing::bytes_text(*bytes) : "", name};
}

TEST(SubsetFontCommit, PageFontIsAnEmbeddedType0Subset) {
    const SubsetPage page = subset_font_page();
    ASSERT_FALSE(page.bytes.empty());
    const pdf::Document document = fonts::testing::parse_test_pdf(page.bytes);
    const auto entries =
        list_resource_entries(document, InsertionPoint{{3, 0}, std::nullopt}, "Font");
    ASSERT_EQ(entries.size(), 1U);
    const pdf::Dictionary* font = pdf::dictionary_of(entries[0].value);
    if (font == nullptr) {
        font = *document.get_dictionary(std::get<pdf::ObjectId>(entries[0].value.value));
    }
    ASSERT_NE(font, nullptr);
    const fonts::LoadedFont loaded = fonts::load_pdf_font_guarded(document, *font);
    ASSERT_NE(loaded.font, nullptr);
    EXPECT_TRUE(loaded.kind.starts_with("Type0")) << loaded.kind;
    EXPECT_EQ(loaded.program_format, 1); // an embedded TrueType program
    // The subset holds the page's characters and nothing else of the face.
    EXPECT_TRUE(loaded.font->encode("Hello").has_value());
    EXPECT_FALSE(loaded.font->encode("z").has_value());
    EXPECT_FALSE(loaded.font->encode("W").has_value());
    EXPECT_EQ(
        testing::words_of(testing::pdftotext_of(page.bytes)),
        (std::vector<std::string>{"Hello", "world", "Another", "line"}));
}

TEST(SubsetFontCommit, EditsRoundTripWithTheSubsetAndAFallbackFace) {
    const struct {
        const char* name;
        api::TextEditCommand command;
        std::vector<std::string> words;
        std::vector<char32_t> missing; // characters drawn with a fallback face
        std::size_t page_fonts;        // font resources of the page afterwards
    } cases[] = {
        {"characters the subset holds",
         api::command::InsertText{" low", 5},
         {"Hello", "low", "world", "Another", "line"},
         {},
         1},
        {"one character the subset lacks among ones it holds",
         api::command::InsertText{" zone", 5},
         {"Hello", "zone", "world", "Another", "line"},
         {U'z'},
         2},
        {"a word replaced, its capital missing from the subset",
         api::command::ReplaceRange{"Welt", 6, 11},
         {"Hello", "Welt", "Another", "line"},
         {U'W'},
         2},
    };
    const SubsetPage page = subset_font_page();
    ASSERT_FALSE(page.bytes.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core::document::OpenDocument doc = quorvane::testing::handle_over(page.bytes);
        api::TextEditor editor = open_block(doc, "Hello");
        apply(editor, c.command);
        TextWriteResult result = write_ok(doc, editor);
        EXPECT_TRUE(result.outcome.written);
        std::vector<char32_t> missing;
        for (const MissingChar& m : result.outcome.missing) {
            missing.push_back(m.code_point);
            EXPECT_FALSE(m.face_name.empty()) << "no face drew " << static_cast<int>(m.code_point);
        }
        EXPECT_EQ(missing, c.missing);
        install_ok(doc, std::move(result));
        const std::string after = document_bytes(doc);

        EXPECT_EQ(after.compare(0, page.bytes.size(), page.bytes), 0);
        EXPECT_EQ(occurrences(after, "%%EOF"), occurrences(page.bytes, "%%EOF") + 1);
        EXPECT_EQ(quorvane::testing::qpdf_problems(after), "");
        EXPECT_EQ(testing::words_of(testing::pdftotext_of(after)), c.words);
        const pdf::Document written = fonts::testing::parse_test_pdf(after);
        const auto fonts_after =
            list_resource_entries(written, InsertionPoint{{3, 0}, std::nullopt}, "Font");
        EXPECT_EQ(fonts_after.size(), c.page_fonts);
        EXPECT_TRUE(std::ranges::any_of(
            fonts_after, [&](const ResourceEntry& e) { return e.name == page.font_name; }));
        // Only the edited line's area changes; "Another line" below keeps its pixels.
        testing::expect_changes_inside(
            page.bytes, after, {60, 236, 300, 270}, testing::PageFrame{});
    }
}

} // namespace
} // namespace quorvane::core::text_edit::writer
