// Cross-reference data that reads but does not hold the page tree, and
// object streams packed in other object streams.
#include "core/src/pdf/parser.hpp"

#include "core/tests/pdf/parser_test_support.hpp"
#include "core/tests/support/damaged_pdfs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quorvane::core::pdf {
namespace {

namespace damaged = quorvane::testing::damaged;
using testing::bytes_of;

bool mentions(const std::vector<std::string>& warnings, std::string_view text) {
    return std::any_of(warnings.begin(), warnings.end(), [&](const std::string& w) {
        return w.find(text) != std::string::npos;
    });
}

TEST(PrevChainLoop, FileIsRecoveredWhenTheSectionsReadLackThePageTree) {
    const std::string pdf = damaged::prev_loop_pdf();
    auto file = parse_file(bytes_of(pdf));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->recovered);
    EXPECT_TRUE(mentions(file->warnings, "does not hold the whole page tree"));
    // The newest definitions win, and the pages of the first section are there.
    for (const std::uint32_t number : {2u, 3u, 4u, 5u}) {
        EXPECT_NE(file->document.find(ObjectId{number, 0}), nullptr) << number;
    }
    auto catalog = file->document.catalog();
    ASSERT_TRUE(catalog);
    EXPECT_TRUE((*catalog)->has("PageMode"));
}

TEST(PrevChainLoop, ALoopAfterEverySectionWasReadKeepsTheTable) {
    // The first section's /Prev names the newest one: every section is read
    // before the loop is met, so the table holds the whole tree.
    std::string pdf = damaged::base_builder().build(
        "<< /Root 1 0 R /Info 7 0 R /Prev 0000000000 >>");
    const std::size_t first_xref = std::stoul(pdf.substr(pdf.rfind("startxref") + 10));
    std::size_t newest_xref = 0;
    const std::string update = damaged::update_section(
        pdf.size(), {{7, "<< /Producer (again) >>"}}, first_xref, &newest_xref);
    const std::string digits = std::to_string(newest_xref);
    pdf.replace(pdf.find("0000000000 >>"), 10, std::string(10 - digits.size(), '0') + digits);
    pdf += update;
    auto file = parse_file(bytes_of(pdf));
    ASSERT_TRUE(file);
    EXPECT_TRUE(mentions(file->warnings, "loop"));
    EXPECT_FALSE(file->recovered);
    EXPECT_NE(file->document.find(ObjectId{5, 0}), nullptr);
}

TEST(NestedObjectStreams, ObjectsOfAnInnerStreamAreRead) {
    auto document = parse_document(bytes_of(damaged::nested_object_streams_pdf()));
    ASSERT_TRUE(document);
    const Object* inner = document->find(ObjectId{10, 0});
    ASSERT_NE(inner, nullptr);
    const auto* stream = std::get_if<Stream>(&inner->value);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->dict.get("Length")->as_integer().value(),
              static_cast<std::int64_t>(stream->content.size()));
    for (const std::uint32_t number : {4u, 5u}) {
        auto page = document->get_dictionary(ObjectId{number, 0});
        ASSERT_TRUE(page) << number;
        EXPECT_TRUE((*page)->has("MediaBox"));
    }
}

} // namespace
} // namespace quorvane::core::pdf
