// Damaged files at object level: every page of each kind of damage is read,
// the page listing counts what the rendering engine counts, and the full
// rewrite keeps the pages, the password and qpdf's verdict.
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/page_listing.hpp"
#include "core/src/object_io/page_tree.hpp"
#include "core/src/pdf/parser.hpp"
#include "core/tests/support/damaged_pdfs.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::object_io {
namespace {

namespace damaged = quorvane::testing::damaged;

std::optional<std::string_view> view_of(const std::optional<std::string>& password) {
    if (password) {
        return std::string_view(*password);
    }
    return std::nullopt;
}

std::uint64_t listed_pages(const pdf::Document& document) {
    auto pages = collect_page_tree_object_ids(document);
    return pages ? pages->size() : 0;
}

class DamagedFileAtObjectLevel : public ::testing::TestWithParam<damaged::DamagedFile> {};

TEST_P(DamagedFileAtObjectLevel, KeepsEveryPageThroughARewrite) {
    const damaged::DamagedFile& file = GetParam();
    const auto bytes = quorvane::testing::to_bytes(file.pdf);
    auto loaded = load_object_document(bytes, view_of(file.password));
    ASSERT_TRUE(loaded) << error::to_string(loaded.error());
    EXPECT_EQ(listed_pages(loaded->document), file.pages);
    // The two readings of the tree are one listing.
    EXPECT_EQ(
        page_records_of(page_tree_page_ids(loaded->document).pages).size(),
        listed_pages(loaded->document));

    auto rewritten = serialize_object_document(std::move(*loaded));
    ASSERT_TRUE(rewritten) << error::to_string(rewritten.error());
    auto reloaded = load_object_document(*rewritten, view_of(file.password));
    ASSERT_TRUE(reloaded) << error::to_string(reloaded.error());
    EXPECT_EQ(listed_pages(reloaded->document), file.pages);
    EXPECT_EQ(reloaded->encryption.has_value(), file.password.has_value());

    const std::string written(rewritten->begin(), rewritten->end());
    if (damaged::qpdf_check(file.pdf, file.password) != QPDFJob::EXIT_ERROR) {
        EXPECT_NE(damaged::qpdf_check(written, file.password), QPDFJob::EXIT_ERROR);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damage,
    DamagedFileAtObjectLevel,
    ::testing::ValuesIn(damaged::damaged_files()),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DamagedFileAtObjectLevel, RewrittenRc4FileOpensWithBothPasswords) {
    const std::string pdf =
        damaged::rc4_repaired_pdf(damaged::Rc4Revision::R3, damaged::XrefDamage::JunkBeforeHeader);
    auto loaded = load_object_document(quorvane::testing::to_bytes(pdf), damaged::user_password);
    ASSERT_TRUE(loaded);
    auto rewritten = serialize_object_document(std::move(*loaded));
    ASSERT_TRUE(rewritten);
    for (const char* password : {damaged::user_password, damaged::owner_password}) {
        SCOPED_TRACE(password);
        auto reopened = load_object_document(*rewritten, password);
        ASSERT_TRUE(reopened) << error::to_string(reopened.error());
        EXPECT_EQ(listed_pages(reopened->document), 3u);
    }
    EXPECT_FALSE(load_object_document(*rewritten, "wrong"));
}

TEST(DirectPageKids, BecomeObjectsOfTheirOwnUnderTheirNode) {
    const auto cases = damaged::page_tree_cases();
    auto parsed = pdf::parse_document(quorvane::testing::to_bytes(cases.front().pdf));
    ASSERT_TRUE(parsed);
    // As parsed, the listing cannot name the direct pages.
    EXPECT_EQ(listed_pages(*parsed), 1u);
    EXPECT_EQ(make_direct_page_kids_indirect(*parsed), 2u);
    auto pages = collect_page_tree_object_ids(*parsed);
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 3u);
    for (const pdf::ObjectId id : *pages) {
        auto page = parsed->get_dictionary(id);
        ASSERT_TRUE(page);
        EXPECT_EQ((*page)->get("Parent")->as_reference().value(), (pdf::ObjectId{2, 0}));
    }
    EXPECT_EQ(make_direct_page_kids_indirect(*parsed), 0u);
}

} // namespace
} // namespace quorvane::core::object_io
