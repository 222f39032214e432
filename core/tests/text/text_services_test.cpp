#include "core/src/text/cached_page_text.hpp"
#include "core/src/text/char_hit.hpp"
#include "core/src/text/load_page_text.hpp"
#include "core/src/text/page_links.hpp"
#include "core/src/text/page_objects.hpp"
#include "core/src/text/search_text.hpp"
#include "core/src/text/text_range.hpp"

#include "core/src/support/utf8.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "core/tests/support/text_pages_pdf.hpp"

#include <gtest/gtest.h>

#include <unicode/uchar.h>

#include <string>
#include <vector>

namespace quorvane::core::text {
namespace {

using quorvane::testing::TextPage;

PageText read_page(const std::vector<TextPage>& pages, std::uint64_t index = 0) {
    document::OpenDocument document = quorvane::testing::handle_over(quorvane::testing::text_pages_pdf(pages));
    auto text = load_page_text(document, index);
    EXPECT_TRUE(text.has_value());
    return text ? std::move(*text) : PageText{};
}

std::uint64_t index_of(const PageText& text, std::u32string_view needle) {
    const std::size_t at = quorvane::testing::first_char_index(text, needle);
    EXPECT_NE(at, std::u32string::npos);
    return at;
}

TEST(PageTextRange, WholePageReadsAsItsLinesJoinedByLineFeeds) {
    const PageText text = read_page({TextPage{{"Hello world", "Second line here", "Third"}}});
    EXPECT_EQ(page_text_range_to_string(text, 0, text.chars.size(), true), "Hello world\nSecond line here\nThird");
    // An end past the page is clamped; an empty range is empty.
    EXPECT_EQ(page_text_range_to_string(text, 0, ~std::uint64_t{0}, true), "Hello world\nSecond line here\nThird");
    EXPECT_EQ(page_text_range_to_string(text, 3, 3, true), "");
}

TEST(PageTextRange, PartialRangeAcrossLinesTrimsAndBreaks) {
    const PageText text = read_page({TextPage{{"alpha beta ", "gamma delta"}}});
    const std::uint64_t start = index_of(text, U"beta");
    const std::uint64_t end = index_of(text, U"gamma") + 5;
    EXPECT_EQ(page_text_range_to_string(text, start, end, true), "beta\ngamma");
}

TEST(PageTextRange, ControlAndUnmappedCharactersAreLeftOut) {
    PageText text;
    const char32_t cps[] = {U'a', 0x01, 0xFFFD, 0x02, U'b', U'\t', U' ', U'\r', U'\n', U'c'};
    for (const char32_t c : cps) {
        text.chars.push_back(PageTextChar{TextBox{}, 0, c, false, false});
    }
    text.chars.push_back(PageTextChar{TextBox{}, 1, U'd', false, true}); // hidden
    text.chars.push_back(PageTextChar{TextBox{}, 1, U'e', false, false});
    EXPECT_EQ(page_text_range_to_string(text, 0, text.chars.size(), true), "a-b\nc\ne");
    EXPECT_EQ(page_text_range_to_string(text, 0, text.chars.size(), false), "a-b\nc\nde");
}

TEST(PageTextRange, RectanglesOnePerLineWithinTheLineBoxes) {
    const PageText text = read_page({TextPage{{"alpha beta", "gamma delta"}}});
    const std::uint64_t start = index_of(text, U"beta");
    const std::uint64_t end = index_of(text, U"gamma") + 5;
    const std::vector<RangeRect> rects = page_text_range_rects(text, start, end);
    ASSERT_EQ(rects.size(), 2u);
    // The first rectangle lies on the first line, right of its start; the
    // second starts at the left margin, one leading lower.
    EXPECT_GT(rects[0][0], quorvane::testing::text_page_left + 10);
    EXPECT_NEAR(rects[1][0], quorvane::testing::text_page_left, 1.5);
    EXPECT_NEAR(rects[1][1] - rects[0][1], quorvane::testing::text_page_leading, 1.0);
    for (const RangeRect& r : rects) {
        EXPECT_LT(r[0], r[2]);
        EXPECT_LT(r[1], r[3]);
    }
    EXPECT_TRUE(page_text_range_rects(text, 4, 4).empty());
}

TEST(SearchFold, AccentsCaseLigaturesAndSpaces) {
    const struct {
        std::string text;
        SearchOptions options;
        std::u32string folded;
    } cases[] = {
        {"  Élan   Vital ", {}, U" elan vital "},
        {"Élan", {1, 0, 0}, U"Elan"},
        {"Élan", {0, 1, 0}, U"e\u0301lan"},
        {"Œuvre Straße", {}, U"oeuvre strasse"},
        {"co\u00ADop", {}, U"coop"},
        {" \t\n", {}, U" "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(search_fold_text(c.text, c.options).folded, c.folded);
    }
}

TEST(SearchMatches, FindsOccurrencesAcrossLinesWithOptions) {
    const PageText text = read_page({TextPage{{"Cafe caf\xE9 CAFE", "cafeteria end of", "line cafe"}}});
    const auto count = [&](std::string query, SearchOptions options) {
        return find_text_matches_in_page(text, search_fold_text(query, options)).size();
    };
    EXPECT_EQ(count("cafe", {}), 5u);        // accents and case ignored, inside words too
    EXPECT_EQ(count("cafe", {1, 0, 0}), 3u); // case kept: "caf\xE9" still folds to cafe
    EXPECT_EQ(count("cafe", {0, 1, 0}), 4u); // accents kept
    EXPECT_EQ(count("cafe", {0, 0, 1}), 4u); // whole words: not "cafeteria"
    EXPECT_EQ(count("of line", {}), 1u);     // across a line change
    EXPECT_EQ(count("", {}), 0u);
    const auto matches = find_text_matches_in_page(text, search_fold_text("END", {}));
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(page_text_range_to_string(text, matches[0].start, matches[0].end, true), "end");
    const Snippet snippet = search_snippet(text, matches[0]);
    EXPECT_EQ(snippet.text.substr(snippet.highlight_start, snippet.highlight_end - snippet.highlight_start), "end");
}

TEST(SearchMatches, EveryAsciiWhiteSpaceSeparatesWordsAndNothingElseDoes) {
    // "a", one ASCII character, "b" on one line: the query "a b" finds them
    // exactly when that character is white space to Unicode (or a line break).
    for (char32_t c = 0; c < 0x80; ++c) {
        PageText text;
        for (const char32_t code_point : {U'a', c, U'b'}) {
            const float left = 10.0f * static_cast<float>(text.chars.size());
            text.chars.push_back(PageTextChar{TextBox{left, 0, left + 8, 10}, 0, code_point, false, false});
        }
        text.lines.push_back(PageTextLine{0, 3, TextBox{0, 0, 28, 10}, 0, false});
        const bool white = c == U'\r' || c == U'\n' || u_isUWhiteSpace(static_cast<UChar32>(c)) != 0;
        EXPECT_EQ(find_text_matches_in_page(text, search_fold_text("a b", {})).size(), white ? 1u : 0u)
            << "U+" << std::hex << static_cast<std::uint32_t>(c);
    }
}

TEST(CharHit, PointsFindTheNearestCharacterOfTheNearestLine) {
    const PageText text = read_page({TextPage{{"abcdef", "ghijkl"}}});
    const std::uint64_t c = index_of(text, U"c");
    const PageTextChar& box = text.chars[c];
    const ViewPoint left_half{box.box.left + 0.1f, (box.box.top + box.box.bottom) / 2};
    const ViewPoint right_half{box.box.right - 0.1f, left_half.y};
    EXPECT_EQ(page_char_at_point(text, left_half), c);
    EXPECT_EQ(page_char_at_point(text, right_half), c + 1);
    EXPECT_TRUE(point_on_page_chars(text.chars, left_half));
    // Far to the right of the first line: just after its last character.
    EXPECT_EQ(page_char_at_point(text, ViewPoint{500, left_half.y}), index_of(text, U"f") + 1);
    // Below everything: the second line.
    EXPECT_EQ(page_char_at_point(text, ViewPoint{0, 780}), index_of(text, U"g"));
    EXPECT_FALSE(point_on_page_chars(text.chars, ViewPoint{500, 780}));
    EXPECT_EQ(page_char_at_point(PageText{}, ViewPoint{1, 1}), std::nullopt);
}

TEST(CharHit, WordCharactersAndApostrophes) {
    PageText text;
    for (const char32_t c : std::u32string(U"l'a x' \u00E9_2\u00B2")) {
        text.chars.push_back(PageTextChar{TextBox{}, 0, c, false, false});
    }
    const bool expected[] = {true, true, true, false, true, false, false, true, true, true, true};
    for (std::size_t i = 0; i < text.chars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(page_char_is_word(text.chars, 0, i), expected[i]);
    }
    EXPECT_FALSE(page_char_is_word(text.chars, 1, 0)) << "another line";
}

TEST(PageObjects, TextObjectsWithTheirTextAndQuads) {
    document::OpenDocument document =
        quorvane::testing::handle_over(quorvane::testing::text_pages_pdf({TextPage{{"one", "two"}}}));
    auto objects = page_object_list(document, 0);
    ASSERT_TRUE(objects.has_value());
    ASSERT_FALSE(objects->empty());
    std::string all;
    for (const PageObjectInfo& object : *objects) {
        EXPECT_EQ(object.kind, PageObjectKind::Text);
        ASSERT_TRUE(object.text.has_value());
        all += *object.text;
        const float cx = (object.bounds.left + object.bounds.right) / 2;
        const float cy = (object.bounds.top + object.bounds.bottom) / 2;
        EXPECT_TRUE(quad_contains_point(object.quad, cx, cy, 2.0f));
        EXPECT_FALSE(quad_contains_point(object.quad, object.bounds.right + 3, cy, 2.0f));
        EXPECT_TRUE(quad_contains_point(object.quad, object.bounds.right + 1.5f, cy, 2.0f));
    }
    EXPECT_NE(all.find("one"), std::string::npos);
    EXPECT_NE(all.find("two"), std::string::npos);
    EXPECT_FALSE(page_object_list(document, 1).has_value());
}

TEST(PageContentBounds, TheBoxAroundWhatThePageDrawsInViewCoordinates) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R /Resources << >> >>");
    b.add(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    b.add_stream(5, "<< >>", "0 0 1 rg 100 500 200 100 re f 400 100 50 50 re f");
    document::OpenDocument document = quorvane::testing::handle_over(b.build("<< /Root 1 0 R >>"));
    auto drawn = page_content_bounds(document, 0);
    ASSERT_TRUE(drawn.has_value());
    ASSERT_TRUE(drawn->has_value());
    EXPECT_NEAR((*drawn)->left, 100, 1);
    EXPECT_NEAR((*drawn)->right, 450, 1);
    EXPECT_NEAR((*drawn)->top, 192, 1);    // 792 − 600
    EXPECT_NEAR((*drawn)->bottom, 692, 1); // 792 − 100
    auto empty = page_content_bounds(document, 1);
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->has_value());
    EXPECT_FALSE(page_content_bounds(document, 2).has_value());
}

TEST(PageLinks, UriAndPageTargetsInViewCoordinates) {
    TextPage first{{"links"}};
    first.annots = "<< /Type /Annot /Subtype /Link /Rect [72 700 172 720] /A << /S /URI /URI (https://example.org) >> >> "
                   "<< /Type /Annot /Subtype /Link /Rect [72 600 172 620] /Dest [" +
                   std::to_string(quorvane::testing::text_page_object(1)) + " 0 R /Fit] >> "
                   "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] >>";
    document::OpenDocument document =
        quorvane::testing::handle_over(quorvane::testing::text_pages_pdf({first, TextPage{{"target"}}}));
    auto links = read_page_links(document, 0);
    ASSERT_TRUE(links.has_value()) << error::to_string(links.error());
    ASSERT_EQ(links->size(), 2u);
    EXPECT_EQ((*links)[0].target, (LinkTarget{LinkTargetKind::Uri, 0, "https://example.org"}));
    EXPECT_EQ((*links)[1].target, (LinkTarget{LinkTargetKind::Page, 1, ""}));
    EXPECT_NEAR((*links)[0].area.top, 792 - 720, 0.01);
    EXPECT_NEAR((*links)[0].area.bottom, 792 - 700, 0.01);
    EXPECT_FALSE(read_page_links(document, 2).has_value());
}

TEST(CachedPageText, SecondReadSharesTheRecordUntilTheDocumentChanges) {
    document::OpenDocument document =
        quorvane::testing::handle_over(quorvane::testing::text_pages_pdf({TextPage{{"cached"}}}));
    auto first = cached_page_text(document, 0);
    auto second = cached_page_text(document, 0);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(first->get(), second->get());
    document::clear_arc_cache_and_bump_generation(*document.page_text_cache);
    auto third = cached_page_text(document, 0);
    ASSERT_TRUE(third.has_value());
    EXPECT_NE(first->get(), third->get());
    EXPECT_EQ((*first)->text.chars.size(), (*third)->text.chars.size());
    EXPECT_FALSE(cached_page_text(document, 5).has_value());
}

TEST(CachedPageText, PassingReadsUseTheCacheButDoNotFillIt) {
    document::OpenDocument document = quorvane::testing::handle_over(
        quorvane::testing::text_pages_pdf({TextPage{{"kept"}}, TextPage{{"passing"}}}));
    auto kept = cached_page_text(document, 0);
    ASSERT_TRUE(kept.has_value());
    auto hit = page_text_passing_through(document, 0);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->get(), kept->get());
    auto passing = page_text_passing_through(document, 1);
    ASSERT_TRUE(passing.has_value());
    EXPECT_FALSE((*passing)->text.chars.empty());
    EXPECT_FALSE(document.page_text_cache->state.lock()->records.contains(1));
    EXPECT_FALSE(page_text_passing_through(document, 2).has_value());
}

} // namespace
} // namespace quorvane::core::text
