#include "app/src/document_actions/changed_pages.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::app::document_actions {
namespace {

struct MapCase {
    const char* name;
    ChangedPages changed;
    std::uint64_t count;
    std::optional<PageMap> expected;
};

class PageMaps : public ::testing::TestWithParam<MapCase> {};

TEST_P(PageMaps, FollowTheChange) {
    EXPECT_EQ(expand_page_selection(GetParam().changed, GetParam().count), GetParam().expected);
}

constexpr std::nullopt_t gone = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Changes,
    PageMaps,
    ::testing::Values(
        MapCase{"whole_document", WholeDocument{}, 3, std::nullopt},
        MapCase{"nothing", NothingChanged{}, 3, PageMap{0, 1, 2}},
        MapCase{"in_place", ChangedInPlace{{2, 0, 7}}, 4, PageMap{gone, 1, gone, 3}},
        MapCase{"first_deleted", Deleted{{0}}, 3, PageMap{gone, 0, 1}},
        MapCase{"two_deleted", Deleted{{3, 1}}, 5, PageMap{0, gone, 1, gone, 2}},
        MapCase{"first_moved_to_the_end", Moved{{0}, 2}, 3, PageMap{2, 0, 1}},
        MapCase{"target_past_the_others", Moved{{0}, 9}, 3, PageMap{2, 0, 1}},
        MapCase{"block_in_list_order", Moved{{3, 1}, 0}, 4, PageMap{2, 1, 3, 0}},
        MapCase{"block_in_the_middle", Moved{{0, 4}, 1}, 5, PageMap{1, 0, 3, 4, 2}},
        MapCase{"inserted", Inserted{1, 2}, 3, PageMap{0, 3, 4}},
        MapCase{"appended", Inserted{3, 1}, 3, PageMap{0, 1, 2}},
        MapCase{"duplicated_run", Duplicated{{2, 1}}, 4, PageMap{0, 1, 2, 5}},
        MapCase{"duplicated_runs", Duplicated{{0, 2, 2}}, 4, PageMap{0, 2, 3, 5}},
        MapCase{"given_shorter", GivenPageMap{{1, gone}}, 3, PageMap{1, gone, gone}},
        MapCase{"given_longer", GivenPageMap{{2, 1, 0, 3}}, 2, PageMap{2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvane::app::document_actions
