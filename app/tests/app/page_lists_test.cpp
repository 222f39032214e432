#include "app/src/app/page_commands/page_lists.hpp"

#include "app/src/i18n/translate.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::app {
namespace {

using Pages = std::vector<std::uint64_t>;
using Order = std::vector<std::optional<std::uint64_t>>;

TEST(FormatPageNumberList, NumbersPairsRangesAndTheCutAfterFour) {
    i18n::set_thread_language(i18n::UiLanguage::French);
    const std::pair<Pages, std::string> cases[] = {
        {{}, ""},
        {{4}, "5"},
        {{4, 4}, "5"},
        {{1, 0}, "1 et 2"},
        {{0, 1, 2}, "1 à 3"},
        {{0, 1, 2, 4, 5}, "1 à 3, 5 et 6"},
        {{9, 0, 2, 4}, "1, 3, 5 et 10"},
        {{0, 2, 4, 6, 8}, "1, 3, 5, 7…"},
        {{0, 1, 2, 3, 10, 11, 12}, "1 à 4 et 11 à 13"},
    };
    for (const auto& [pages, text] : cases) {
        EXPECT_EQ(format_page_number_list(pages), text) << ::testing::PrintToString(pages);
    }
    EXPECT_EQ(
        format_page_number_list({0, 1, 2, 4, 5}),
        i18n::tr_args(
            "scan-banner-list",
            {{"list", i18n::tr_args("scan-banner-range", {{"first", 1.0}, {"last", 3.0}}) + ", 5"}, {"last", "6"}}));
}

TEST(PageNumberRanges, SortedRunsFromOne) {
    EXPECT_EQ(
        page_number_ranges({7, 2, 3, 3, 0}),
        (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{1, 1}, {3, 4}, {8, 8}}));
    EXPECT_TRUE(page_number_ranges({}).empty());
}

TEST(InvertPageMapping, EachOldPageGetsThePositionNamingIt) {
    EXPECT_EQ(invert_page_mapping(3, {2, std::nullopt, 0}), (Order{2, std::nullopt, 0}));
    // Moved: the old page 0 now last.
    EXPECT_EQ(invert_page_mapping(3, {1, 2, 0}), (Order{2, 0, 1}));
    // The later position wins; an index past the count is ignored.
    EXPECT_EQ(invert_page_mapping(2, {0, 0, 7}), (Order{1, std::nullopt}));
    EXPECT_EQ(invert_page_mapping(0, {0}), Order{});
}

TEST(SelectionCoversAllPages, RepetitionsAndStrayIndicesDoNotCount) {
    EXPECT_TRUE(selection_covers_all_pages(3, {2, 0, 1}));
    EXPECT_TRUE(selection_covers_all_pages(3, {2, 2, 0, 1, 9}));
    EXPECT_FALSE(selection_covers_all_pages(3, {0, 1, 1, 9}));
    EXPECT_FALSE(selection_covers_all_pages(3, {}));
    EXPECT_TRUE(selection_covers_all_pages(0, {}));
    EXPECT_TRUE(selection_covers_all_pages(0, {4}));
}

TEST(ListSkippedFileNames, ThreeNamesQuotedThenAnEllipsis) {
    i18n::set_thread_language(i18n::UiLanguage::French);
    const auto quoted = [](const char* name) { return i18n::tr_args("drop-skipped-name", {{"name", name}}); };
    EXPECT_FALSE(list_skipped_file_names({}).has_value());
    EXPECT_EQ(
        list_skipped_file_names({"a"}),
        std::optional<std::string>(i18n::tr_args("merge-scripts-unfollowed", {{"names", quoted("a")}})));
    EXPECT_EQ(
        list_skipped_file_names({"a", "b", "c", "d"}),
        std::optional<std::string>(i18n::tr_args(
            "merge-scripts-unfollowed", {{"names", quoted("a") + ", " + quoted("b") + ", " + quoted("c") + ", …"}})));
    EXPECT_NE(list_skipped_file_names({"a"})->find('a'), std::string::npos);
}

} // namespace
} // namespace quorvane::app::app
