#include "core/src/document/page_caches/page_structure.hpp"

#include "core/src/document/page_caches/page_caches.hpp"
#include "core/tests/document/page_caches/page_ops_test_support.hpp"
#include "core/tests/engine/log_capture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace quorvane::core::document::page_caches {
namespace {

using quorvane::testing::engine_bytes;
using quorvane::testing::engine_page_widths;
using quorvane::testing::handle_over;
using quorvane::testing::qpdf_view;
using quorvane::testing::sized_pages_pdf;

using Indices = std::vector<std::uint64_t>;

void expect_out_of_range(
    const std::expected<void, error::CoreError>& result, std::uint64_t page, std::uint64_t count) {
    ASSERT_FALSE(result);
    const auto* range = result.error().get_if<error::PageOutOfRange>();
    ASSERT_NE(range, nullptr) << error::to_string(result.error());
    EXPECT_EQ(range->page, page);
    EXPECT_EQ(range->page_count, count);
}

// Nothing of the handle's bookkeeping moved.
void expect_untouched(const OpenDocument& doc) {
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(doc.edit_counter, 0U);
    EXPECT_EQ(doc.change_generation.load(), 0U);
}

TEST(MovePages, MovesTheListedPagesInListOrder) {
    OpenDocument doc = handle_over(sized_pages_pdf(5)); // widths 100 … 140
    doc.page_user_units->set({1, 2, 3, 4, 5});
    const std::uint64_t text_generation = doc.page_text_cache->generation.load();
    ASSERT_TRUE(move_pages(doc, Indices{4, 0}, 1));
    EXPECT_EQ(engine_page_widths(doc), (std::vector<float>{110, 140, 100, 120, 130}));
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.edit_counter, 1U);
    EXPECT_EQ(doc.change_generation.load(), 1U);
    EXPECT_GT(doc.page_text_cache->generation.load(), text_generation);
    EXPECT_TRUE(doc.page_tree_checked);
    // The cache followed the pages instead of being dropped.
    EXPECT_EQ(doc.page_user_units->get(), (std::vector<float>{2, 5, 1, 3, 4}));
    // An independent reader sees the same order.
    EXPECT_EQ(qpdf_view(engine_bytes(doc)).widths, (std::vector<double>{110, 140, 100, 120, 130}));
}

TEST(MovePages, PagesAlreadyInPlaceOrNoPagesChangeNothing) {
    OpenDocument doc = handle_over(sized_pages_pdf(5));
    ASSERT_TRUE(move_pages(doc, Indices{2, 3}, 2));
    ASSERT_TRUE(move_pages(doc, Indices{}, 5));
    expect_untouched(doc);
    EXPECT_FALSE(doc.page_tree_checked); // no check before a change that is none
}

TEST(MovePages, DestinationIsBoundedByTheCount) {
    OpenDocument doc = handle_over(sized_pages_pdf(4));
    ASSERT_TRUE(move_pages(doc, Indices{0}, 3));
    EXPECT_EQ(engine_page_widths(doc), (std::vector<float>{110, 120, 130, 100}));

    OpenDocument other = handle_over(sized_pages_pdf(4));
    expect_out_of_range(move_pages(other, Indices{0}, 4), 4, 4);
    expect_out_of_range(move_pages(other, Indices{0, 1}, 3), 3, 4);
    expect_out_of_range(
        move_pages(other, Indices{0}, std::numeric_limits<std::uint64_t>::max()),
        std::numeric_limits<std::uint64_t>::max(),
        4);
    expect_untouched(other);
}

TEST(MovePages, AnIndexPastTheEndIsRefusedBeforeAnyChange) {
    OpenDocument doc = handle_over(sized_pages_pdf(4));
    expect_out_of_range(move_pages(doc, Indices{1, 4, 9}, 0), 4, 4);
    expect_untouched(doc);
    EXPECT_EQ(engine_page_widths(doc), (std::vector<float>{100, 110, 120, 130}));
}

TEST(MovePages, APageListedTwiceIsAnEngineRefusal) {
    OpenDocument doc = handle_over(sized_pages_pdf(4));
    auto result = move_pages(doc, Indices{1, 1}, 0);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is<error::EngineFailure>()) << error::to_string(result.error());
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(engine_page_widths(doc), (std::vector<float>{100, 110, 120, 130}));
}

struct RotationCase {
    const char* name;
    int present; // /Rotate in degrees
    std::int32_t turns;
    std::uint8_t expected; // quarter turns
};

void PrintTo(const RotationCase& c, std::ostream* os) {
    *os << c.name;
}

class RotatePages : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotatePages, TurnsRelativeToThePresentRotation) {
    const RotationCase& c = GetParam();
    OpenDocument doc = handle_over(quorvane::testing::one_page_pdf(
        "", "[0 0 200 100]", "/Rotate " + std::to_string(c.present)));
    ASSERT_TRUE(rotate_pages(doc, 0, c.turns));
    auto rotation = page_rotation(doc, 0);
    ASSERT_TRUE(rotation);
    EXPECT_EQ(*rotation, c.expected);
    const bool changed = c.expected * 90 != c.present;
    EXPECT_EQ(doc.modified, changed);
    EXPECT_EQ(doc.change_generation.load(), changed ? 1U : 0U);
    EXPECT_EQ(qpdf_view(engine_bytes(doc)).rotations, (std::vector<int>{c.expected * 90}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    RotatePages,
    ::testing::Values(
        RotationCase{"quarter", 0, 1, 1},
        RotationCase{"four_turns_is_none", 90, 4, 1},
        RotationCase{"wraps_to_zero", 270, 1, 0},
        RotationCase{"minus_one_is_three", 0, -1, 3},
        RotationCase{"only_two_low_bits", 180, 0x7FFFFFFE, 0},
        RotationCase{"int_min_is_none", 90, std::numeric_limits<std::int32_t>::min(), 1}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(RotatePages, APageThatDoesNotExistIsOutOfRange) {
    OpenDocument doc = handle_over(sized_pages_pdf(2));
    expect_out_of_range(rotate_pages(doc, 2, 1), 2, 2);
    auto rotation = page_rotation(doc, 7);
    ASSERT_FALSE(rotation);
    EXPECT_TRUE(rotation.error().is<error::PageOutOfRange>());
    expect_untouched(doc);
}

TEST(RotatePages, AFailedPageTreeCheckIsOnlyLogged) {
    // Five pages for the engine, which counts a listed page it cannot parse;
    // the object layer cannot read that kid: the check fails, the rotation
    // still happens.
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 9 0 R 6 0 R] /Count 5 >>");
    for (int page : {3, 4, 5, 6}) {
        b.add(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
    }
    b.add(9, "<< /Type /Page /MediaBox [0 0 100 100] (never closed");
    OpenDocument doc = handle_over(b.build("<< /Root 1 0 R >>"));
    const quorvane::testing::LogCapture log(log_target);
    ASSERT_TRUE(rotate_pages(doc, 0, 1));
    EXPECT_EQ(page_rotation(doc, 0).value_or(9), 1);
    EXPECT_FALSE(doc.page_tree_checked);
    const std::vector<std::string> lines = log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("arbre des pages non vérifié avant rotation : "), std::string::npos)
        << lines.back();
}

TEST(InsertBlankPage, SidesMustLieBetweenThreeAndFourteenThousandFourHundredPoints) {
    struct Case {
        float width;
        float height;
        bool accepted;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case c :
         {Case{2.9F, 500, false},
          Case{14'400.1F, 500, false},
          Case{500, 2.9F, false},
          Case{nan, 500, false},
          Case{500, nan, false},
          Case{3, 14'400, true}}) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        OpenDocument doc = handle_over(sized_pages_pdf(1));
        auto result = insert_blank_page(doc, 0, c.width, c.height);
        EXPECT_EQ(result.has_value(), c.accepted);
        if (!c.accepted) {
            ASSERT_FALSE(result);
            const auto* size = result.error().get_if<error::InvalidPageSize>();
            ASSERT_NE(size, nullptr);
            EXPECT_TRUE(size->width == c.width || (std::isnan(size->width) && std::isnan(c.width)));
            expect_untouched(doc);
        }
    }
}

TEST(InsertBlankPage, TheNewPageGetsTheIndex) {
    OpenDocument doc = handle_over(sized_pages_pdf(2));
    doc.page_user_units->set({2, 3});
    ASSERT_TRUE(insert_blank_page(doc, 1, 300, 400));
    EXPECT_EQ(engine_page_widths(doc), (std::vector<float>{100, 300, 110}));
    EXPECT_EQ(doc.page_user_units->get(), (std::vector<float>{2, 1, 3}));
    EXPECT_EQ(doc.engine_document->structural_changes.load(), 1U);
    EXPECT_TRUE(doc.modified);

    ASSERT_TRUE(insert_blank_page(doc, 3, 50, 60)); // the count appends
    EXPECT_EQ(engine_page_widths(doc), (std::vector<float>{100, 300, 110, 50}));
    expect_out_of_range(insert_blank_page(doc, 5, 50, 60), 5, 4);
    EXPECT_EQ(qpdf_view(engine_bytes(doc)).problems, "");
}

TEST(DeletePages, RemovesTheListedPagesInAnyOrderAndRepeated) {
    struct Case {
        Indices doomed;
        std::vector<float> widths;
    };
    const Case cases[] = {
        {{1}, {100, 120, 130, 140}},
        {{3, 0, 3}, {110, 120, 140}},
        {{4, 2, 1}, {100, 130}},
    };
    for (const Case& c : cases) {
        OpenDocument doc = handle_over(sized_pages_pdf(5));
        doc.page_user_units->set({1, 2, 3, 4, 5});
        ASSERT_TRUE(delete_pages(doc, c.doomed));
        EXPECT_EQ(engine_page_widths(doc), c.widths);
        EXPECT_TRUE(doc.modified);
        EXPECT_EQ(doc.edit_counter, 1U);
        ASSERT_TRUE(doc.page_user_units->get());
        EXPECT_EQ(doc.page_user_units->get()->size(), c.widths.size());
        EXPECT_EQ(qpdf_view(engine_bytes(doc)).widths.size(), c.widths.size());
    }
}

TEST(DeletePages, KeepsTheUnitsOfTheRemainingPages) {
    OpenDocument doc = handle_over(sized_pages_pdf(4));
    doc.page_user_units->set({1, 2, 3, 4});
    ASSERT_TRUE(delete_pages(doc, Indices{0, 2}));
    EXPECT_EQ(doc.page_user_units->get(), (std::vector<float>{2, 4}));
}

TEST(DeletePages, RefusesToLeaveNoPageAndIndicesPastTheCount) {
    OpenDocument doc = handle_over(sized_pages_pdf(3));
    const auto all = delete_pages(doc, Indices{2, 0, 1, 1});
    ASSERT_FALSE(all);
    EXPECT_NE(all.error().get_if<error::InvalidParameter>(), nullptr);
    expect_out_of_range(delete_pages(doc, Indices{0, 3}), 3, 3);
    ASSERT_TRUE(delete_pages(doc, Indices{}));
    expect_untouched(doc);
    EXPECT_EQ(engine_page_widths(doc).size(), 3U);
}

TEST(DeletePages, LabelsStayWithTheirPages) {
    OpenDocument doc = handle_over(sized_pages_pdf(4, "<< /Nums [0 << /S /D >>] >>"));
    ASSERT_TRUE(delete_pages(doc, Indices{1}));
    EXPECT_EQ(quorvane::testing::engine_page_label(doc, 0), "1");
    EXPECT_EQ(quorvane::testing::engine_page_label(doc, 1), "3");
    EXPECT_EQ(quorvane::testing::engine_page_label(doc, 2), "4");
}

} // namespace
} // namespace quorvane::core::document::page_caches
