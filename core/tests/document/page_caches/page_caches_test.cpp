#include "core/src/document/page_caches/page_caches.hpp"

#include "core/src/document/page_caches/page_structure.hpp"
#include "core/tests/document/page_caches/page_ops_test_support.hpp"
#include "core/tests/engine/log_capture.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace quorvane::core::document::page_caches {
namespace {

using quorvane::testing::engine_page_label;
using quorvane::testing::handle_over;
using quorvane::testing::sized_pages_pdf;

std::optional<std::vector<char>> letters_after(const PageChange& change) {
    return apply_page_change(
        std::vector<char>{'a', 'b', 'c', 'd', 'e'}, change, [](std::uint64_t k) {
            return static_cast<char>('X' + k);
        });
}

struct ListCase {
    const char* name;
    PageChange change;
    std::optional<std::vector<char>> expected;
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class ApplyPageChange : public ::testing::TestWithParam<ListCase> {};

TEST_P(ApplyPageChange, EditsTheListLikeThePages) {
    EXPECT_EQ(letters_after(GetParam().change), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    ApplyPageChange,
    ::testing::Values(
        ListCase{"remove_middle", Removed{2}, std::vector<char>{'a', 'b', 'd', 'e'}},
        ListCase{"remove_last", Removed{4}, std::vector<char>{'a', 'b', 'c', 'd'}},
        ListCase{"remove_past_end", Removed{5}, std::nullopt},
        ListCase{"insert_front", Inserted{0, 1}, std::vector<char>{'X', 'a', 'b', 'c', 'd', 'e'}},
        ListCase{
            "insert_two_at_end",
            Inserted{5, 2},
            std::vector<char>{'a', 'b', 'c', 'd', 'e', 'X', 'Y'}},
        ListCase{"insert_past_end", Inserted{6, 1}, std::nullopt},
        // The pages not moved keep their order (b, c, d); e then a start at 1.
        ListCase{"move_two_to_one", Moved{1, {4, 0}}, std::vector<char>{'b', 'e', 'a', 'c', 'd'}},
        ListCase{"move_first_to_end", Moved{4, {0}}, std::vector<char>{'b', 'c', 'd', 'e', 'a'}},
        ListCase{"move_in_place", Moved{2, {2, 3}}, std::vector<char>{'a', 'b', 'c', 'd', 'e'}},
        ListCase{"move_nothing", Moved{5, {}}, std::vector<char>{'a', 'b', 'c', 'd', 'e'}},
        ListCase{"move_repeated_index", Moved{0, {1, 1}}, std::nullopt},
        ListCase{"move_index_past_end", Moved{0, {5}}, std::nullopt},
        ListCase{"move_block_past_end", Moved{4, {0, 1}}, std::nullopt},
        ListCase{
            "move_destination_overflows",
            Moved{std::numeric_limits<std::uint64_t>::max(), {0}},
            std::nullopt}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(NewPageOrder, GivesEachPageItsOldIndexOrNoneForNewPages) {
    using Order = std::vector<std::optional<std::uint64_t>>;
    EXPECT_EQ(new_page_order(3, Removed{0}), (Order{1, 2}));
    EXPECT_EQ(new_page_order(3, Inserted{1, 2}), (Order{0, std::nullopt, std::nullopt, 1, 2}));
    EXPECT_EQ(new_page_order(3, Moved{0, {2}}), (Order{2, 0, 1}));
    EXPECT_EQ(new_page_order(3, Removed{3}), std::nullopt);
    EXPECT_EQ(new_page_order(3, Inserted{4, 1}), std::nullopt);
    EXPECT_EQ(new_page_order(3, Moved{2, {0, 1}}), std::nullopt);
    // A count no list could hold is refused before any list is built.
    EXPECT_EQ(
        new_page_order(
            std::numeric_limits<std::uint64_t>::max(),
            Removed{std::numeric_limits<std::uint64_t>::max()}),
        std::nullopt);
}

TEST(EnginePageIndices, NarrowsToSignedIntegersOrNamesTheFirstTooLargeIndex) {
    const std::vector<std::uint64_t> fine{0, 7, 2'147'483'647};
    auto narrowed = engine_page_indices(fine, 9);
    ASSERT_TRUE(narrowed);
    EXPECT_EQ(*narrowed, (std::vector<int>{0, 7, 2'147'483'647}));
    EXPECT_TRUE(engine_page_indices({}, 0)->empty());

    const std::vector<std::uint64_t> too_large{3, 2'147'483'648ULL, 1ULL << 40};
    auto refused = engine_page_indices(too_large, 9);
    ASSERT_FALSE(refused);
    const auto* range = refused.error().get_if<error::PageOutOfRange>();
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->page, 2'147'483'648ULL);
    EXPECT_EQ(range->page_count, 9U);
}

// A five-page handle whose three lists are computed: /UserUnit values and the
// two per-page byte lists of the form caches.
OpenDocument handle_with_lists() {
    OpenDocument doc = handle_over(sized_pages_pdf(5));
    doc.page_user_units->set({1, 1, 2, 1, 1});
    {
        auto forms = doc.form_state->lock();
        forms->page_has_widgets = std::vector<std::uint8_t>{0, 1, 0, 0, 1};
        forms->page_tab_orders = std::vector<std::uint8_t>{2, 0, 1, 2, 2};
    }
    return doc;
}

TEST(RefreshPageCaches, RemovingAPageRemovesItsEntries) {
    OpenDocument doc = handle_with_lists();
    refresh_page_caches(doc, Removed{3});
    EXPECT_EQ(doc.page_user_units->get(), (std::vector<float>{1, 1, 2, 1}));
    const auto forms = doc.form_state->lock();
    EXPECT_EQ(forms->page_has_widgets, (std::vector<std::uint8_t>{0, 1, 0, 1}));
    EXPECT_EQ(forms->page_tab_orders, (std::vector<std::uint8_t>{2, 0, 1, 2}));
}

TEST(RefreshPageCaches, InsertedPagesTakeTheGivenUnitsThenOne) {
    OpenDocument doc = handle_with_lists();
    const std::vector<float> units{3.5F};
    refresh_page_caches(doc, Inserted{5, 2}, units);
    EXPECT_EQ(doc.page_user_units->get(), (std::vector<float>{1, 1, 2, 1, 1, 3.5F, 1}));
    const auto forms = doc.form_state->lock();
    EXPECT_EQ(forms->page_has_widgets, (std::vector<std::uint8_t>{0, 1, 0, 0, 1, 0, 0}));

    OpenDocument plain = handle_with_lists();
    refresh_page_caches(plain, Inserted{5, 2});
    EXPECT_EQ(plain.page_user_units->get(), (std::vector<float>{1, 1, 2, 1, 1, 1, 1}));
}

TEST(RefreshPageCaches, MovesFollowThePages) {
    OpenDocument doc = handle_with_lists();
    refresh_page_caches(doc, Moved{1, {4, 0}});
    EXPECT_EQ(doc.page_user_units->get(), (std::vector<float>{1, 1, 1, 2, 1}));
    const auto forms = doc.form_state->lock();
    EXPECT_EQ(forms->page_has_widgets, (std::vector<std::uint8_t>{1, 1, 0, 0, 0}));
    EXPECT_EQ(forms->page_tab_orders, (std::vector<std::uint8_t>{0, 2, 2, 1, 2}));
}

TEST(RefreshPageCaches, AChangeThatDoesNotFitMakesEveryListNotComputed) {
    for (const PageChange& change :
         {PageChange{Removed{5}},
          PageChange{Inserted{6, 1}},
          PageChange{Moved{0, {1, 1}}},
          PageChange{Moved{0, {5}}},
          PageChange{Moved{4, {0, 1}}}}) {
        SCOPED_TRACE(change.index());
        OpenDocument doc = handle_with_lists();
        refresh_page_caches(doc, change);
        EXPECT_FALSE(doc.page_user_units->is_set());
        const auto forms = doc.form_state->lock();
        EXPECT_FALSE(forms->page_has_widgets.has_value());
        EXPECT_FALSE(forms->page_tab_orders.has_value());
    }
}

TEST(RefreshPageCaches, ListsNotComputedStayNotComputed) {
    OpenDocument doc = handle_over(sized_pages_pdf(2));
    refresh_page_caches(doc, Inserted{0, 1});
    EXPECT_FALSE(doc.page_user_units->is_set());
    const auto forms = doc.form_state->lock();
    EXPECT_FALSE(forms->page_has_widgets || forms->page_tab_orders);
}

// i, ii, iii, then 1, 2.
const std::string roman_then_decimal = "<< /Nums [0 << /S /r >> 3 << /S /D >>] >>";

TEST(DocumentHasPageLabels, AsksTheEngineForTheFirstPage) {
    EXPECT_TRUE(document_has_page_labels(handle_over(sized_pages_pdf(5, roman_then_decimal))));
    EXPECT_FALSE(document_has_page_labels(handle_over(sized_pages_pdf(5))));
}

TEST(UpdatePageLabels, LabelsFollowTheirPagesWhenTheLastPageMovesToTheFront) {
    OpenDocument doc = handle_over(sized_pages_pdf(5, roman_then_decimal));
    ASSERT_TRUE(move_pages(doc, std::vector<std::uint64_t>{4}, 0));
    const std::vector<std::string> expected{"2", "i", "ii", "iii", "1"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(engine_page_label(doc, i), expected[static_cast<std::size_t>(i)]) << i;
    }
    // The rewritten labels were installed as a new engine document.
    EXPECT_EQ(doc.engine_document->structural_changes.load(), 1U);
}

TEST(UpdatePageLabels, NothingIsWrittenWhenTheLabelsComeOutTheSame) {
    // One decimal range: a page appended continues it, so the ranges stay.
    OpenDocument doc = handle_over(sized_pages_pdf(3, "<< /Nums [0 << /S /D >>] >>"));
    ASSERT_TRUE(insert_blank_page(doc, 3, 100, 100));
    // Only the insertion itself counts; no reload of rewritten labels.
    EXPECT_EQ(doc.engine_document->structural_changes.load(), 1U);
    EXPECT_EQ(doc.change_generation.load(), 1U);
    EXPECT_EQ(engine_page_label(doc, 3), "4");
}

TEST(UpdatePageLabels, ADocumentWithoutLabelsIsNotRewritten) {
    OpenDocument doc = handle_over(sized_pages_pdf(3));
    ASSERT_TRUE(move_pages(doc, std::vector<std::uint64_t>{2}, 0));
    EXPECT_EQ(doc.engine_document->structural_changes.load(), 0U);
    EXPECT_EQ(doc.change_generation.load(), 1U);
}

TEST(UpdatePageLabels, AChangeThatDoesNotFitLeavesTheLabelsWithoutALog) {
    OpenDocument doc = handle_over(sized_pages_pdf(5, roman_then_decimal));
    const quorvane::testing::LogCapture log(log_target);
    update_page_labels(doc, 5, Moved{0, {1, 1}});
    update_page_labels(doc, 5, Removed{7});
    EXPECT_EQ(doc.engine_document->structural_changes.load(), 0U);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(engine_page_label(doc, 3), "1");
}

} // namespace
} // namespace quorvane::core::document::page_caches
