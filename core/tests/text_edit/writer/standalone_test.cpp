#include "core/src/text_edit/writer/standalone.hpp"

#include "core/src/error/core_error.hpp"
#include "core/tests/text_edit/fonts/font_test_pdf.hpp"
#include "core/tests/text_edit/writer/writer_test_pdf.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::writer {
namespace {

using fonts::testing::TestObject;
using testing::decoded_stream;

constexpr pdf::ObjectId test_page{3, 0};

// A page (object 3) whose /Contents entry is `contents` (empty: none), and
// the given streams as objects 4, 5, ...
pdf::Document page_with(const std::string& contents, const std::vector<std::string>& streams) {
    std::vector<TestObject> objects{
        {"<< /Type /Catalog /Pages 2 0 R >>"},
        {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] " +
         (contents.empty() ? std::string() : "/Contents " + contents) + " >>"},
    };
    for (const std::string& stream : streams) {
        objects.push_back({"<< >>", stream});
    }
    return fonts::testing::parse_test_pdf(fonts::testing::build_pdf(objects));
}

// The decoded bytes of each /Contents entry, in order ("<direct>" for one
// that is not a reference).
std::vector<std::string> contents_of(const pdf::Document& document) {
    std::vector<std::string> out;
    const auto entries = page_content_entries(document, test_page);
    EXPECT_TRUE(entries.has_value());
    for (const pdf::Object& entry : entries.value_or(std::vector<pdf::Object>{})) {
        const auto id = entry.as_reference();
        out.push_back(id ? decoded_stream(document, *id) : "<direct>");
    }
    return out;
}

std::string damage_text(const error::CoreError& error) {
    const auto* damaged = error.get_if<error::DamagedStructure>();
    return damaged != nullptr ? damaged->text : error::to_string(error);
}

TEST(PageContentEntries, ReadsEveryFormOfContents) {
    struct Case {
        const char* name;
        std::string contents;
        std::vector<std::string> streams;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"none", "", {}, {}},
        {"one reference", "4 0 R", {"A"}, {"A"}},
        {"array", "[4 0 R 5 0 R]", {"A", "B"}, {"A", "B"}},
        {"reference to an array", "4 0 R", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pdf::Document document = page_with(c.contents, c.streams);
        if (std::string(c.name) == "reference to an array") {
            document.set_object(
                pdf::ObjectId{4, 0}, pdf::Array{{pdf::Object{pdf::ObjectId{5, 0}}}});
            document.set_object(
                pdf::ObjectId{5, 0}, pdf::Stream::with_content(pdf::Dictionary{}, "C"));
            EXPECT_EQ(contents_of(document), std::vector<std::string>{"C"});
            continue;
        }
        EXPECT_EQ(contents_of(document), c.expected);
    }
}

TEST(PageContentEntries, DirectStreamIsRefused) {
    pdf::Document document = page_with("", {});
    (*document.get_dictionary_mut(test_page))
        ->set("Contents", pdf::Stream::with_content(pdf::Dictionary{}, "q Q"));
    const auto entries = page_content_entries(document, test_page);
    ASSERT_FALSE(entries.has_value());
    EXPECT_EQ(damage_text(entries.error()), "/Contents inattendu");
}

TEST(BackgroundMark, GoesRightAfterTheMarkerOfAnEditableFirstStream) {
    struct Case {
        const char* name;
        std::string contents;
        std::vector<std::string> streams;
        std::uint32_t references_to_first; // as counted by the reference index
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"no contents", "", {}, 1, {"%TavikFond\nq\nBG\nQ\n"}},
        {"one stream", "4 0 R", {"0 0 m"}, 1, {"%TavikFond\nq\nBG\nQ\n", "0 0 m"}},
        {"marked first stream",
         "[4 0 R 5 0 R]",
         {"%TavikFond\nq\nOLD\nQ\n", "0 0 m"},
         1,
         {"%TavikFond\nq\nBG\nQ\nq\nOLD\nQ\n", "0 0 m"}},
        {"marked but shared",
         "[4 0 R 5 0 R]",
         {"%TavikFond\nq\nOLD\nQ\n", "0 0 m"},
         2,
         {"%TavikFond\nq\nBG\nQ\n", "%TavikFond\nq\nOLD\nQ\n", "0 0 m"}},
        {"marker without its line feed",
         "4 0 R",
         {"%TavikFond"},
         1,
         {"%TavikFond\nq\nBG\nQ\n", "%TavikFond"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pdf::Document document = page_with(c.contents, c.streams);
        ObjectEditJournal journal = begin_object_edit(document);
        const ReferenceCounts counts{{pdf::ObjectId{4, 0}, c.references_to_first}};
        ASSERT_TRUE(
            write_page_background_mark(document, journal, test_page, "BG", counts).has_value());
        EXPECT_EQ(contents_of(document), c.expected);
        // Rolled back, the test_page is as it was.
        apply_object_changes(journal, document);
        EXPECT_EQ(
            contents_of(document),
            c.streams.empty() || c.contents.empty() ? std::vector<std::string>{} : c.streams);
    }
}

TEST(BackgroundMark, SecondInsertionLandsBeforeTheFirst) {
    pdf::Document document = page_with("4 0 R", {"0 0 m"});
    ObjectEditJournal journal = begin_object_edit(document);
    ASSERT_TRUE(write_page_background_mark(document, journal, test_page, "FIRST", {}).has_value());
    const std::uint32_t after_first = document.max_id;
    ASSERT_TRUE(write_page_background_mark(document, journal, test_page, "SECOND", {}).has_value());
    EXPECT_EQ(document.max_id, after_first);
    EXPECT_EQ(
        contents_of(document),
        (std::vector<std::string>{"%TavikFond\nq\nSECOND\nQ\nq\nFIRST\nQ\n", "0 0 m"}));
}

TEST(ForegroundContent, WrapsThePageOnceAndAppendsAfterItsQ) {
    struct Case {
        const char* name;
        std::string contents;
        std::vector<std::string> streams;
        std::vector<std::string> expected;
        bool new_streams;
    };
    const std::vector<Case> cases = {
        {"no contents", "", {}, {"q\n", "\nQFG"}, true},
        {"one stream", "4 0 R", {"0 0 m"}, {"q\n", "0 0 m", "\nQFG"}, true},
        {"dangling operands cut",
         "4 0 R",
         {"BT ET 1 0 0 1 50 50"},
         {"q\n", "BT ET ", "\nQFG"},
         true},
        {"inline image then operands",
         "4 0 R",
         {"BI /W 1 /H 1 ID x EI 7 8"},
         {"q\n", "BI /W 1 /H 1 ID x EI ", "\nQFG"},
         true},
        {"already wrapped",
         "[4 0 R 5 0 R 6 0 R]",
         {"q\n", "0 0 m", "\nQOLD"},
         {"q\n", "0 0 m", "\nQOLDFG"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pdf::Document document = page_with(c.contents, c.streams);
        const std::uint32_t before = document.max_id;
        ObjectEditJournal journal = begin_object_edit(document);
        ASSERT_TRUE(
            append_page_foreground_content(document, journal, test_page, "FG", {}).has_value());
        EXPECT_EQ(contents_of(document), c.expected);
        EXPECT_EQ(document.max_id > before, c.new_streams);
    }
}

TEST(ForegroundContent, SharedClosingStreamIsNotChanged) {
    pdf::Document document = page_with("[4 0 R 5 0 R]", {"q\n", "\nQ"});
    ObjectEditJournal journal = begin_object_edit(document);
    const ReferenceCounts counts{{pdf::ObjectId{5, 0}, 2}};
    ASSERT_TRUE(
        append_page_foreground_content(document, journal, test_page, "FG", counts).has_value());
    EXPECT_EQ(contents_of(document), (std::vector<std::string>{"q\n", "q\n", "\nQ", "\nQFG"}));
    EXPECT_EQ(decoded_stream(document, pdf::ObjectId{5, 0}), "\nQ");
}

TEST(SetPageContents, RefusesAPageThatIsNoDictionary) {
    pdf::Document document = page_with("", {});
    document.set_object(test_page, pdf::Object{std::int64_t{7}});
    ObjectEditJournal journal = begin_object_edit(document);
    const auto set = set_page_contents(document, journal, test_page, {});
    ASSERT_FALSE(set.has_value());
    EXPECT_TRUE(damage_text(set.error()).starts_with("test_page illisible : "))
        << damage_text(set.error());
}

} // namespace
} // namespace quorvane::core::text_edit::writer
