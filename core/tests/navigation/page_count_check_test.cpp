#include "core/src/navigation/page_count_check.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::navigation {
namespace {

pdf::Document two_pages() {
    pdf::Document doc;
    pdf::Dictionary catalog;
    catalog.set("Pages", pdf::ObjectId{2, 0});
    doc.set_object({1, 0}, catalog);
    pdf::Dictionary pages;
    pages.set(
        "Kids", pdf::Array{{pdf::Object{pdf::ObjectId{3, 0}}, pdf::Object{pdf::ObjectId{4, 0}}}});
    doc.set_object({2, 0}, pages);
    doc.set_object({3, 0}, pdf::Dictionary{});
    doc.set_object({4, 0}, pdf::Dictionary{});
    doc.trailer.set("Root", pdf::ObjectId{1, 0});
    return doc;
}

TEST(CheckObjectLevelPageCount, MatchingCountGivesThePages) {
    auto pages = check_object_level_page_count(two_pages(), 2);
    ASSERT_TRUE(pages);
    EXPECT_EQ(*pages, (std::vector<pdf::ObjectId>{{3, 0}, {4, 0}}));
}

TEST(CheckObjectLevelPageCount, OtherCountIsDamage) {
    auto pages = check_object_level_page_count(two_pages(), 3);
    ASSERT_FALSE(pages);
    EXPECT_EQ(
        error::to_string(pages.error()),
        "structure du document endommagée ou non prise en charge : 2 pages lues au niveau des "
        "objets au lieu de 3");
    auto unreadable = check_object_level_page_count(pdf::Document{}, 1);
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(
        error::to_string(unreadable.error()),
        "structure du document endommagée ou non prise en charge : 0 pages lues au niveau des "
        "objets au lieu de 1");
}

} // namespace
} // namespace quorvane::core::navigation
