#include "app/src/app/page_commands/page_bodies.hpp"

#include "app/tests/support/page_documents.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/src/engine/page_queries.hpp"

#include <gtest/gtest.h>

#include <array>

namespace quorvane::app::app {
namespace {

namespace page_caches = core::document::page_caches;
using Pages = std::vector<std::uint64_t>;

TEST(SetPagesRotation, APageAlreadyAtTheTargetIsNotTouched) {
    auto doc = quorvane::testing::open_test_pdf(quorvane::testing::pages_of_widths(3));
    ASSERT_TRUE(doc);
    ASSERT_TRUE(page_caches::rotate_pages(*doc, 0, 1));
    const std::uint64_t counter = doc->edit_counter;
    ASSERT_TRUE(set_pages_rotation(*doc, Pages{0, 1}, 1));
    EXPECT_EQ(doc->edit_counter, counter + 1) << "only page 1 turned";
    EXPECT_EQ(page_caches::page_rotation(*doc, 0).value_or(9), 1);
    EXPECT_EQ(page_caches::page_rotation(*doc, 1).value_or(9), 1);
    EXPECT_EQ(page_caches::page_rotation(*doc, 2).value_or(9), 0);

    ASSERT_TRUE(set_pages_rotation(*doc, Pages{1}, 3));
    EXPECT_EQ(page_caches::page_rotation(*doc, 1).value_or(9), 3);
    const auto beyond = set_pages_rotation(*doc, Pages{2, 7}, 2);
    ASSERT_FALSE(beyond);
    EXPECT_EQ(page_caches::page_rotation(*doc, 2).value_or(9), 2) << "pages before the failure stay changed";
}

TEST(CropPagesBody, StopsAtTheFirstRefusedBoxWithItsReason) {
    auto doc = quorvane::testing::open_test_pdf(quorvane::testing::pages_of_widths(3));
    ASSERT_TRUE(doc);
    const std::array<CropEntry, 3> entries{{
        {0, page_caches::PageBox{0, 0, 100, 200}},     // the whole page: accepted
        {1, page_caches::PageBox{0, 0, 110.02F, 200}}, // past the edge
        {2, page_caches::PageBox{0, 0, 50, 50}},
    }};
    const auto cropped = crop_pages_body(*doc, entries);
    ASSERT_FALSE(cropped);
    const auto* refused = cropped.error().get_if<core::error::InvalidParameter>();
    ASSERT_NE(refused, nullptr);
    EXPECT_NE(refused->text.find("la zone de recadrage"), std::string::npos) << refused->text;
    EXPECT_NE(refused->text.find("110.0"), std::string::npos) << refused->text;
    EXPECT_EQ(core::engine::page_size_points(*doc, 2)->width, 120.0F) << "the page after it is left";

    const std::array<CropEntry, 1> narrow{{{2, page_caches::PageBox{0, 0, 2.9F, 50}}}};
    const auto too_narrow = crop_pages_body(*doc, narrow);
    ASSERT_FALSE(too_narrow);
    EXPECT_NE(too_narrow.error().get_if<core::error::InvalidParameter>(), nullptr);
}

TEST(ResetPagesCropBody, GivesCroppedPagesTheirWholeBoxAndLeavesTheOthers) {
    auto doc = quorvane::testing::open_test_pdf(quorvane::testing::pages_of_widths(3));
    ASSERT_TRUE(doc);
    const std::array<CropEntry, 1> entry{{{1, page_caches::PageBox{10, 10, 60, 60}}}};
    ASSERT_TRUE(crop_pages_body(*doc, entry));
    EXPECT_EQ(core::engine::page_size_points(*doc, 1)->width, 50.0F);
    const std::uint64_t counter = doc->edit_counter;
    ASSERT_TRUE(reset_pages_crop_body(*doc, Pages{0, 1, 2}));
    EXPECT_EQ(core::engine::page_size_points(*doc, 1)->width, 110.0F);
    EXPECT_EQ(doc->edit_counter, counter + 1) << "only the cropped page was written";
    EXPECT_FALSE(reset_pages_crop_body(*doc, Pages{3}));
}

} // namespace
} // namespace quorvane::app::app
