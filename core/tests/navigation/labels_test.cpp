#include "core/src/navigation/labels.hpp"

#include "core/src/navigation/text_string_object.hpp"
#include "core/src/pdf/layer.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::navigation {
namespace {

using Style = PageLabelStyle;

pdf::Document document_with_labels(
    std::string_view page_labels, std::vector<std::pair<int, std::string>> extra = {}) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R " + std::string(page_labels) + " >>");
    b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    for (const auto& [n, body] : extra) {
        b.add(n, body);
    }
    const auto bytes = quorvane::testing::to_bytes(b.build("<< /Root 1 0 R >>"));
    return pdf::layer_parse(bytes, std::nullopt).value().document;
}

PageLabelRange
range(std::uint64_t start, Style style, std::uint64_t first = 1, std::string prefix = {}) {
    return PageLabelRange{
        .prefix = std::move(prefix), .start_page = start, .first_number = first, .style = style};
}

std::optional<PageLabel> label(std::uint64_t number, Style style, std::string prefix = {}) {
    return PageLabel{.prefix = std::move(prefix), .number = number, .style = style};
}

TEST(ReadPageLabels, NumberTreeCases) {
    struct Row {
        std::string_view name;
        std::string entry;
        std::vector<std::pair<int, std::string>> extra;
        std::vector<PageLabelRange> expected;
    };
    const std::vector<Row> rows = {
        {"roman_then_decimal",
         "/PageLabels << /Nums [0 << /S /r >> 4 << /S /D /St 1 >>] >>",
         {},
         {range(0, Style::LowerRoman), range(4, Style::Decimal)}},
        {"same_start_first_wins",
         "/PageLabels << /Nums [0 << /P (A-) >> 0 << /S /D >>] >>",
         {},
         {range(0, Style::None, 1, "A-")}},
        {"bad_pairs_skipped",
         "/PageLabels << /Nums [-1 << /S /D >> 2 /NotADict 3 << /S /a /St 5 >> 9] >>",
         {},
         {range(3, Style::LowerLetters, 5)}},
        {"long_style_name_and_bad_first_numbers",
         "/PageLabels << /Nums [0 << /S /Roman /St 0 >> 1 << /S /A /St -5 >>] >>",
         {},
         {range(0, Style::None), range(1, Style::UpperLetters)}},
        {"kids_with_cycle_and_references",
         "/PageLabels 5 0 R",
         {{5, "<< /Kids [6 0 R 5 0 R] >>"},
          {6, "<< /Nums 7 0 R /Kids [5 0 R] >>"},
          {7, "[2 8 0 R]"},
          {8, "<< /S /R /P <FEFF00C9> >>"}},
         {range(2, Style::UpperRoman, 1, "\xC3\x89")}},
        {"absent", "", {}, {}},
        {"not_a_tree", "/PageLabels 12", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(read_page_labels(document_with_labels(row.entry, row.extra)), row.expected);
    }
}

TEST(NormalizePageLabelRanges, Cases) {
    struct Row {
        std::string_view name;
        std::vector<PageLabelRange> input;
        std::uint64_t pages;
        std::vector<PageLabelRange> expected;
    };
    const std::vector<Row> rows = {
        {"out_of_range_dropped_default_put_first",
         {range(3, Style::Decimal), range(12, Style::UpperRoman)},
         10,
         {range(0, Style::Decimal), range(3, Style::Decimal)}},
        {"later_of_same_start_wins",
         {range(0, Style::Decimal), range(0, Style::LowerRoman, 4)},
         5,
         {range(0, Style::LowerRoman, 4)}},
        {"sorted_and_zero_becomes_one",
         {range(4, Style::Decimal, 0), range(0, Style::UpperLetters)},
         5,
         {range(0, Style::UpperLetters), range(4, Style::Decimal, 1)}},
        {"empty_stays_empty", {}, 5, {}},
        {"all_out_of_range", {range(5, Style::Decimal)}, 5, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(normalize_page_label_ranges(row.input, row.pages), row.expected);
    }
}

TEST(NormalizePageLabelRanges, PrefixCutTo200Characters) {
    std::string prefix;
    for (int i = 0; i < 250; ++i) {
        prefix += "\xC3\xA9"; // é: two bytes, one character
    }
    const auto out = normalize_page_label_ranges(std::vector{range(0, Style::None, 1, prefix)}, 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].prefix, prefix.substr(0, 400));
}

TEST(PageLabelsToRanges, Cases) {
    using Labels = std::vector<std::optional<PageLabel>>;
    struct Row {
        std::string_view name;
        Labels labels;
        std::vector<PageLabelRange> expected;
    };
    const std::vector<Row> rows = {
        {"leading_unlabelled_pages_continue_into_the_run",
         {std::nullopt,
          std::nullopt,
          label(1, Style::Decimal, "A-"),
          label(2, Style::Decimal, "A-"),
          label(3, Style::Decimal, "A-")},
         {range(0, Style::Decimal, 1, "A-")}},
        {"leading_unlabelled_pages_count_up_to_a_high_number",
         {std::nullopt,
          std::nullopt,
          std::nullopt,
          label(10, Style::Decimal),
          label(11, Style::Decimal)},
         {range(0, Style::Decimal, 7)}},
        {"unlabelled_page_continues_a_range",
         {label(1, Style::LowerRoman),
          label(2, Style::LowerRoman),
          std::nullopt,
          label(4, Style::LowerRoman)},
         {range(0, Style::LowerRoman)}},
        {"jump_starts_a_range",
         {label(1, Style::Decimal),
          label(2, Style::Decimal),
          label(7, Style::Decimal),
          label(8, Style::Decimal)},
         {range(0, Style::Decimal), range(2, Style::Decimal, 7)}},
        {"no_labels", {std::nullopt, std::nullopt}, {range(0, Style::Decimal)}},
        {"trailing_unlabelled_pages",
         {label(1, Style::LowerRoman),
          label(2, Style::LowerRoman),
          label(3, Style::LowerRoman),
          std::nullopt,
          std::nullopt},
         {range(0, Style::LowerRoman)}},
        {"leading_pages_before_roman_with_prefix",
         {std::nullopt, std::nullopt, label(1, Style::UpperRoman, "B-")},
         {range(0, Style::UpperRoman, 1, "B-")}},
        {"prefix_only_style_ignores_numbers",
         {label(1, Style::None, "x"), label(9, Style::None, "x")},
         {range(0, Style::None, 1, "x")}},
        {"empty", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(page_labels_to_ranges(row.labels), row.expected);
    }
}

TEST(ExpandPageLabels, FollowsTheRangesOrCountsPages) {
    EXPECT_EQ(
        expand_page_labels(
            std::vector{range(0, Style::LowerRoman), range(2, Style::Decimal, 5, "A")}, 4),
        (std::vector<PageLabel>{
            {"", 1, Style::LowerRoman},
            {"", 2, Style::LowerRoman},
            {"A", 5, Style::Decimal},
            {"A", 6, Style::Decimal}}));
    EXPECT_EQ(
        expand_page_labels({}, 3),
        (std::vector<PageLabel>{
            {"", 1, Style::Decimal}, {"", 2, Style::Decimal}, {"", 3, Style::Decimal}}));
    EXPECT_EQ(
        expand_page_labels(std::vector{range(0, Style::Decimal, 18446744073709551615u)}, 2)[1]
            .number,
        18446744073709551615u);
}

TEST(WritePageLabels, WritesOneNodeAndReadsBack) {
    pdf::Document doc =
        document_with_labels("/PageLabels 5 0 R", {{5, "<< /Nums [0 << /S /D >>] >>"}});
    const std::vector<PageLabelRange> ranges = {
        range(0, Style::Decimal),
        range(2, Style::LowerRoman, 3, "\xC3\xA9-"),
        range(4, Style::None, 1, "Annexe"),
    };
    ASSERT_TRUE(write_page_labels(doc, ranges).has_value());
    EXPECT_EQ(doc.find(pdf::ObjectId{5, 0}), nullptr);
    EXPECT_EQ(read_page_labels(doc), ranges);

    const pdf::Object* entry = doc.catalog().value()->get("PageLabels");
    const pdf::Dictionary& tree = *doc.get_dictionary(entry->as_reference().value()).value();
    const pdf::Array& nums = *tree.get("Nums")->as_array().value();
    pdf::Dictionary first;
    first.set("S", pdf::Name{"D"});
    EXPECT_EQ(nums.items[0], pdf::Object{std::int64_t{0}});
    EXPECT_EQ(nums.items[1], pdf::Object{first});
    EXPECT_EQ(
        nums.items[3].as_dict().value()->get("P")->as_string().value()->bytes,
        std::string("\xFE\xFF\x00\xE9\x00-", 6));
    EXPECT_EQ(*nums.items[3].as_dict().value()->get("St"), pdf::Object{std::int64_t{3}});
    EXPECT_FALSE(nums.items[5].as_dict().value()->has("S"));
    EXPECT_EQ(nums.items[5].as_dict().value()->get("P")->as_string().value()->bytes, "Annexe");
}

TEST(WritePageLabels, EmptyListRemovesTheEntryAndBrokenCatalogFails) {
    pdf::Document doc = document_with_labels("/PageLabels 5 0 R", {{5, "<< /Nums [] >>"}});
    ASSERT_TRUE(write_page_labels(doc, {}).has_value());
    EXPECT_FALSE(doc.catalog().value()->has("PageLabels"));
    EXPECT_EQ(doc.find(pdf::ObjectId{5, 0}), nullptr);

    pdf::Document broken;
    broken.trailer.set("Root", pdf::ObjectId{9, 0});
    auto written = write_page_labels(broken, std::vector{range(0, Style::Decimal)});
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(
        written.error().get_if<error::DamagedStructure>()->text,
        "catalogue illisible : object ID 9 0 not found");
}

TEST(RemapPageLabels, LabelsFollowTheirPages) {
    pdf::Document doc =
        document_with_labels("/PageLabels << /Nums [0 << /S /r >> 3 << /S /D >>] >>");
    // The last of five pages (i, ii, iii, 1, 2) moved to the front.
    const std::vector<std::optional<std::uint64_t>> order{4, 0, 1, 2, 3};
    auto changed = remap_page_labels(doc, 5, order);
    ASSERT_TRUE(changed.has_value());
    EXPECT_TRUE(*changed);
    EXPECT_EQ(
        read_page_labels(doc),
        (std::vector{
            range(0, Style::Decimal, 2), range(1, Style::LowerRoman), range(4, Style::Decimal)}));
}

TEST(RemapPageLabels, NothingToWrite) {
    struct Row {
        std::string_view name;
        std::string entry;
        std::vector<std::optional<std::uint64_t>> order;
    };
    const std::vector<Row> rows = {
        {"no_labels", "", {1, 0}},
        {"same_ranges", "/PageLabels << /Nums [0 << /S /D >>] >>", {0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        pdf::Document doc = document_with_labels(row.entry);
        const pdf::Document before = doc;
        auto changed = remap_page_labels(doc, 2, row.order);
        ASSERT_TRUE(changed.has_value());
        EXPECT_FALSE(*changed);
        EXPECT_EQ(doc.objects, before.objects);
    }
}

TEST(RemapPageLabels, RangesThatPackIntoOneAreRewritten) {
    pdf::Document doc =
        document_with_labels("/PageLabels << /Nums [0 << /S /r >> 1 << /S /r /St 2 >>] >>");
    const std::vector<std::optional<std::uint64_t>> order{0, 1};
    ASSERT_TRUE(remap_page_labels(doc, 2, order).value());
    EXPECT_EQ(read_page_labels(doc), std::vector{range(0, Style::LowerRoman)});
}

TEST(RemapPageLabels, NewPagesGetNoLabelOfTheirOwn) {
    pdf::Document doc =
        document_with_labels("/PageLabels << /Nums [0 << /S /D /P (p) /St 5 >>] >>");
    const std::vector<std::optional<std::uint64_t>> order{0, std::nullopt, 1};
    ASSERT_TRUE(remap_page_labels(doc, 2, order).value());
    // p5, (none: continues the range), p6 -> the third page is a new range.
    EXPECT_EQ(
        read_page_labels(doc),
        (std::vector{range(0, Style::Decimal, 5, "p"), range(2, Style::Decimal, 6, "p")}));
}

TEST(PdfTextStringObject, AsciiAsBytesOtherwiseUtf16) {
    EXPECT_EQ(pdf_text_string_object("Chapter 1").bytes, "Chapter 1");
    EXPECT_EQ(
        pdf_text_string_object("a\tb").bytes,
        std::string(
            "\xFE\xFF\x00"
            "a\x00\t\x00"
            "b",
            8));
    EXPECT_EQ(utf16be_text_string("\xF0\x9F\x98\x80"), std::string("\xFE\xFF\xD8\x3D\xDE\x00", 6));
}

} // namespace
} // namespace quorvane::core::navigation
