#include "core/src/text_edit/writer/contents.hpp"

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/filters.hpp"
#include "core/tests/text_edit/writer/writer_test_pdf.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::writer {
namespace {

using testing::decoded_stream;
using testing::interpret;
using testing::page_id;
using testing::writer_test_pdf;

pdf::Document parse_writer_pdf(const std::string& bytes) {
    return fonts::testing::parse_test_pdf(bytes);
}

std::string refusal_text(const error::CoreError& error) {
    const auto* damaged = error.get_if<error::DamagedStructure>();
    return damaged != nullptr ? damaged->text : "<other error: " + error::to_string(error) + ">";
}

// ---- parsing text-show operations --------------------------------------------------------------

TEST(ParseTextShowOperation, ReadsEachShowOperatorAndRefusesTheRest) {
    struct Case {
        const char* bytes;
        bool parsed;
        const char* prefix;
        std::size_t elements;
    };
    const Case cases[] = {
        {"(AB) Tj", true, "", 1},
        {"[(A) -120 (B) /Skipped] TJ", true, "", 3},
        {"(A) '", true, "T* ", 1},
        {"2 0.5 (A) \"", true, "2 Tw 0.5 Tc T* ", 1},
        {"2 (A) \"", false, "", 0},
        {"/F1 12 Tf", false, "", 0},
        {"(A) Tj (B) Tj", false, "", 0},
        {"", false, "", 0},
        {"12 Tj", false, "", 0},
    };
    for (const Case& c : cases) {
        const auto parsed = parse_text_show_operation(c.bytes);
        ASSERT_EQ(parsed.has_value(), c.parsed) << c.bytes;
        if (parsed) {
            EXPECT_EQ(parsed->prefix, c.prefix) << c.bytes;
            EXPECT_EQ(parsed->elements.size(), c.elements) << c.bytes;
        }
    }
}

// ---- rewriting one operation -------------------------------------------------------------------

struct OneRun {
    pdf::Document document;
    content::InterpretedContent content;
    std::string operation;
};

OneRun one_run(const std::string& text_operators) {
    OneRun r;
    r.document = parse_writer_pdf(writer_test_pdf({"BT /F1 10 Tf 1 0 0 1 20 200 Tm " + text_operators + " ET"}));
    r.content = interpret(r.document);
    if (!r.content.shown_texts.empty()) {
        const auto& location = r.content.shown_texts[0].location;
        const std::string bytes = decoded_stream(r.document, {7, 0});
        r.operation = bytes.substr(location.range_start, location.range_end - location.range_start);
    }
    return r;
}

TEST(RewriteTextShowOperation, MiddleGlyphBecomesItsAdvance) {
    OneRun r = one_run("1 Tc (ABC) Tj");
    ASSERT_EQ(r.content.shown_texts.size(), 1U);
    EXPECT_EQ(r.operation, "(ABC) Tj");
    const std::uint8_t flags[] = {0, 1, 0};
    auto out = rewrite_text_show_operation(r.operation, r.content.shown_texts[0], flags);
    ASSERT_TRUE(out.has_value()) << out.error();
    // B of Helvetica is 667 wide: (6.67 + 1 Tc) · 1000 / 10.
    EXPECT_EQ(*out, "[<41> -767 <43>] TJ");
}

TEST(RewriteTextShowOperation, WordSpacingCountsForTheSpaceOnly) {
    OneRun r = one_run("3 Tw (A B) Tj");
    const std::uint8_t flags[] = {0, 1, 0};
    auto out = rewrite_text_show_operation(r.operation, r.content.shown_texts[0], flags);
    ASSERT_TRUE(out.has_value()) << out.error();
    // The space is 278 wide: (2.78 + 3 Tw) · 100.
    EXPECT_EQ(*out, "[<41> -578 <42>] TJ");
}

TEST(RewriteTextShowOperation, NextLineOperatorsKeepTheirEffects) {
    OneRun quote = one_run("12 TL (AB) '");
    const std::uint8_t all[] = {1, 1};
    auto out = rewrite_text_show_operation(quote.operation, quote.content.shown_texts[0], all);
    ASSERT_TRUE(out.has_value()) << out.error();
    EXPECT_EQ(*out, "T* [-1334] TJ");

    OneRun double_quote = one_run("12 TL 2 0.5 (AB) \"");
    const std::uint8_t first[] = {1, 0};
    out = rewrite_text_show_operation(double_quote.operation, double_quote.content.shown_texts[0], first);
    ASSERT_TRUE(out.has_value()) << out.error();
    EXPECT_EQ(*out, "2 Tw 0.5 Tc T* [-717 <42>] TJ");
}

TEST(RewriteTextShowOperation, NoFlagSetGivesTheSameGlyphsAsOneArray) {
    OneRun r = one_run("[(A) -50 (B)] TJ");
    const std::uint8_t none[] = {0, 0};
    auto out = rewrite_text_show_operation(r.operation, r.content.shown_texts[0], none);
    ASSERT_TRUE(out.has_value()) << out.error();
    EXPECT_EQ(*out, "[<41> -50 <42>] TJ");
}

TEST(RewriteTextShowOperation, ZeroSizeFailsOnlyWhenAGlyphGoes) {
    OneRun r = one_run("/F1 0 Tf (AB) Tj");
    const std::uint8_t none[] = {0, 0};
    EXPECT_TRUE(rewrite_text_show_operation(r.operation, r.content.shown_texts[0], none).has_value());
    const std::uint8_t one[] = {0, 1};
    auto out = rewrite_text_show_operation(r.operation, r.content.shown_texts[0], one);
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(out.error(), "corps nul : avance impossible à reproduire");
}

TEST(RewriteTextShowOperation, RefusesBytesThatAreNotTheRun) {
    OneRun r = one_run("(AB) Tj");
    const std::uint8_t none[] = {0, 0};
    auto out = rewrite_text_show_operation("(ABC) Tj", r.content.shown_texts[0], none);
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(out.error(), "l'opérateur relu donne 3 glyphes au lieu de 2");
    out = rewrite_text_show_operation("0 0 Td", r.content.shown_texts[0], none);
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(out.error(), "opérateur d'affichage illisible");
}

// ---- splicing ----------------------------------------------------------------------------------

TEST(SpliceContentEdits, TouchingEditsApplyAndOverlapsAreRefused) {
    const std::string bytes = "0123456789";
    std::vector<ContentEdit> edits{{4, 6, "x"}, {2, 4, "y"}, {8, 8, "a"}, {8, 8, "b"}};
    auto out = splice_content_edits(bytes, edits);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, "01yx67ab89");

    edits.push_back({3, 5, ""});
    out = splice_content_edits(bytes, edits);
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(refusal_text(out.error()), "modifications du flux qui se chevauchent");

    const std::vector<ContentEdit> beyond{{9, 11, ""}};
    EXPECT_FALSE(splice_content_edits(bytes, beyond).has_value());
    const std::vector<ContentEdit> reversed{{5, 4, ""}};
    EXPECT_FALSE(splice_content_edits(bytes, reversed).has_value());
}

TEST(BuildReplacementStream, FilteredStreamsComeBackFlateOnlyWhenItPays) {
    pdf::Stream lzw = pdf::Stream::with_content(pdf::Dictionary{}, "ignored");
    lzw.dict.set("Filter", pdf::Object{pdf::Name{"LZWDecode"}});
    lzw.dict.set("DecodeParms", pdf::Object{pdf::Dictionary{}});
    const std::string long_text(400, 'q');
    const pdf::Stream compressed = build_replacement_stream(lzw, long_text);
    ASSERT_NE(compressed.dict.get("Filter"), nullptr);
    EXPECT_EQ(*compressed.dict.get("Filter")->as_name(), "FlateDecode");
    EXPECT_EQ(compressed.dict.get("DecodeParms"), nullptr);
    EXPECT_EQ(*pdf::flate_decode(compressed.content, 1U << 20U), long_text);

    const pdf::Stream small = build_replacement_stream(lzw, "q Q");
    EXPECT_EQ(small.dict.get("Filter"), nullptr);
    EXPECT_EQ(small.content, "q Q");

    const pdf::Stream plain = build_replacement_stream(pdf::Stream::with_content({}, "x"), long_text);
    EXPECT_EQ(plain.dict.get("Filter"), nullptr);
    EXPECT_EQ(plain.content, long_text);
    EXPECT_EQ(*plain.dict.get("Length")->as_integer(), 400);
}

// ---- whole pages -------------------------------------------------------------------------------

TEST(RewritePageContents, NothingToDoChangesNothing) {
    pdf::Document document = parse_writer_pdf(writer_test_pdf({"BT /F1 10 Tf (A) Tj ET"}));
    const pdf::Document before = document;
    ObjectEditJournal journal = begin_object_edit(document);
    const auto content = interpret(document);
    ASSERT_TRUE(rewrite_page_contents({}, document, journal, page_id, content.shown_texts, {}));
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_EQ(document.objects, before.objects);
}

TEST(RewritePageContents, UnknownRunFailsBeforeAnyStreamIsTouched) {
    pdf::Document document = parse_writer_pdf(writer_test_pdf({"BT /F1 10 Tf (A) Tj ET"}));
    ObjectEditJournal journal = begin_object_edit(document);
    const auto content = interpret(document);
    PageContentEdits edits;
    source_edit_list(edits, content::PageOrigin{0}).push_back({0, 0, "q "});
    ASSERT_TRUE(ensure_source_bytes_cached(edits, document, page_id, content::PageOrigin{0}));
    mark_glyphs_removed(edits, 5, 1, 0, 1);
    auto result = rewrite_page_contents(std::move(edits), document, journal, page_id, content.shown_texts, {});
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(refusal_text(result.error()), "run du bloc introuvable");
    EXPECT_TRUE(journal.entries.empty());
}

TEST(RewritePageContents, RemainingGlyphsKeepTheirPlacesAcrossStreams) {
    // The text object is split over two /Contents streams; the second is
    // LZW-free but the first is Flate-compressed.
    pdf::Document document = parse_writer_pdf(writer_test_pdf(
        {"BT /F1 10 Tf 1 0 0 1 20 200 Tm 0.5 Tc [(Hello) -200 (World)] TJ", "(Again) Tj ET"}));
    const auto before = interpret(document);
    ASSERT_EQ(before.shown_texts.size(), 2U);
    PageContentEdits edits;
    mark_glyphs_removed(edits, 0, 10, 1, 4);  // "ell"
    mark_glyphs_removed(edits, 1, 5, 0, 1);   // "A"
    ObjectEditJournal journal = begin_object_edit(document);
    ASSERT_TRUE(rewrite_page_contents(std::move(edits), document, journal, page_id, before.shown_texts, {}));
    EXPECT_EQ(journal.entries.size(), 2U);

    const auto after = interpret(document);
    ASSERT_EQ(after.shown_texts.size(), 2U);
    std::vector<std::pair<std::string, std::array<float, 2>>> kept_before;
    const std::vector<std::vector<bool>> removed{
        {false, true, true, true, false, false, false, false, false, false},
        {true, false, false, false, false}};
    for (std::size_t r = 0; r < 2; ++r) {
        for (std::size_t g = 0; g < before.shown_texts[r].glyphs.size(); ++g) {
            if (!removed[r][g]) {
                kept_before.emplace_back(
                    before.shown_texts[r].glyphs[g].text, before.shown_texts[r].glyphs[g].position);
            }
        }
    }
    std::vector<std::pair<std::string, std::array<float, 2>>> kept_after;
    for (const auto& run : after.shown_texts) {
        for (const auto& glyph : run.glyphs) {
            kept_after.emplace_back(glyph.text, glyph.position);
        }
    }
    ASSERT_EQ(kept_after.size(), kept_before.size());
    for (std::size_t i = 0; i < kept_after.size(); ++i) {
        EXPECT_EQ(kept_after[i].first, kept_before[i].first);
        EXPECT_NEAR(kept_after[i].second[0], kept_before[i].second[0], 1e-3) << i;
        EXPECT_NEAR(kept_after[i].second[1], kept_before[i].second[1], 1e-3) << i;
    }
}

TEST(RewritePageContents, SharedPageStreamIsCopiedForThisPageOnly) {
    pdf::Document document = parse_writer_pdf(writer_test_pdf({"BT /F1 10 Tf (AB) Tj ET"}));
    const std::uint32_t highest = document.max_id;
    const auto content = interpret(document);
    PageContentEdits edits;
    mark_glyphs_removed(edits, 0, 2, 0, 1);
    ObjectEditJournal journal = begin_object_edit(document);
    const ReferenceCounts counts{{pdf::ObjectId{7, 0}, 2}};
    ASSERT_TRUE(rewrite_page_contents(std::move(edits), document, journal, page_id, content.shown_texts, counts));
    const pdf::ObjectId fresh{highest + 1, 0};
    EXPECT_EQ(decoded_stream(document, {7, 0}), "BT /F1 10 Tf (AB) Tj ET");
    EXPECT_EQ(decoded_stream(document, fresh), "BT /F1 10 Tf [-667 <42>] TJ ET");
    const pdf::Dictionary* page = *document.get_dictionary(page_id);
    EXPECT_EQ(*page->get("Contents")->as_reference(), fresh);
    ASSERT_EQ(journal.entries.size(), 1U);
    EXPECT_EQ(journal.entries[0].id, page_id);
}

TEST(RewritePageContents, SharedContentsArrayBecomesADirectArray) {
    std::string bytes = writer_test_pdf({"BT /F1 10 Tf (AB) Tj", " ET"});
    pdf::Document document = parse_writer_pdf(bytes);
    // /Contents through an array object of its own.
    const pdf::ObjectId array_id = document.add_object(
        pdf::Object{pdf::Array{{pdf::Object{pdf::ObjectId{7, 0}}, pdf::Object{pdf::ObjectId{8, 0}}}}});
    (*document.get_dictionary_mut(page_id))->set("Contents", pdf::Object{array_id});
    const pdf::Object array_before = *document.find(array_id);
    const auto content = interpret(document);
    ASSERT_EQ(content.shown_texts.size(), 1U);
    PageContentEdits edits;
    mark_glyphs_removed(edits, 0, 2, 1, 2);
    ObjectEditJournal journal = begin_object_edit(document);
    const ReferenceCounts counts{{pdf::ObjectId{7, 0}, 2}};
    ASSERT_TRUE(rewrite_page_contents(std::move(edits), document, journal, page_id, content.shown_texts, counts));
    EXPECT_EQ(*document.find(array_id), array_before);
    const auto contents = (*document.get_dictionary(page_id))->get("Contents")->as_array();
    ASSERT_TRUE(contents.has_value());
    ASSERT_EQ((*contents)->items.size(), 2U);
    EXPECT_EQ(*(*contents)->items[0].as_reference(), (pdf::ObjectId{array_id.number + 1, 0}));
    EXPECT_EQ(*(*contents)->items[1].as_reference(), (pdf::ObjectId{8, 0}));
}

TEST(RewritePageContents, FormsAreRewrittenInPlaceUnlessShared) {
    const std::string bytes = writer_test_pdf({"/X1 Do"}, "BT /F1 10 Tf (AB) Tj ET");
    for (const std::uint32_t count : {1U, 2U}) {
        pdf::Document document = parse_writer_pdf(bytes);
        const auto content = interpret(document);
        ASSERT_EQ(content.shown_texts.size(), 1U);
        PageContentEdits edits;
        mark_glyphs_removed(edits, 0, 2, 0, 1);
        ObjectEditJournal journal = begin_object_edit(document);
        const ReferenceCounts counts{{pdf::ObjectId{6, 0}, count}};
        auto result =
            rewrite_page_contents(std::move(edits), document, journal, page_id, content.shown_texts, counts);
        if (count == 1) {
            ASSERT_TRUE(result.has_value()) << refusal_text(result.error());
            EXPECT_EQ(decoded_stream(document, {6, 0}), "BT /F1 10 Tf [-667 <42>] TJ ET");
        } else {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(refusal_text(result.error()), "XObject de formulaire partagé avec d'autres pages");
            EXPECT_EQ(decoded_stream(document, {6, 0}), "BT /F1 10 Tf (AB) Tj ET");
        }
    }
}

TEST(RewritePageContents, FailureRollsBackThroughTheJournal) {
    pdf::Document document =
        parse_writer_pdf(writer_test_pdf({"BT /F1 10 Tf (AB) Tj ET", "/X1 Do"}, "BT /F1 10 Tf (C) Tj ET"));
    const pdf::Document before = document;
    const auto content = interpret(document);
    ASSERT_EQ(content.shown_texts.size(), 2U);
    PageContentEdits edits;
    mark_glyphs_removed(edits, 0, 2, 0, 1);
    mark_glyphs_removed(edits, 1, 1, 0, 1);
    ObjectEditJournal journal = begin_object_edit(document);
    const ReferenceCounts counts{{pdf::ObjectId{6, 0}, 2}};
    auto result = rewrite_page_contents(std::move(edits), document, journal, page_id, content.shown_texts, counts);
    ASSERT_FALSE(result.has_value());
    // The page stream was written first (page streams before forms).
    EXPECT_NE(document.objects, before.objects);
    apply_object_changes(journal, document);
    EXPECT_EQ(document.objects, before.objects);
    EXPECT_EQ(document.max_id, before.max_id);
}

TEST(RewritePageContents, ActualTextGoesOnlyWhenEveryGlyphOfItsSpanGoes) {
    const std::string stream =
        "BT /F1 10 Tf /Span <</ActualText (fi)>> BDC (A) Tj (B) Tj EMC (C) Tj ET";
    for (const bool keep_one : {false, true}) {
        pdf::Document document = parse_writer_pdf(writer_test_pdf({stream}));
        const auto content = interpret(document);
        ASSERT_EQ(content.shown_texts.size(), 3U);
        PageContentEdits edits;
        mark_glyphs_removed(edits, 0, 1, 0, 1);
        if (!keep_one) {
            mark_glyphs_removed(edits, 1, 1, 0, 1);
        }
        ObjectEditJournal journal = begin_object_edit(document);
        ASSERT_TRUE(rewrite_page_contents(std::move(edits), document, journal, page_id, content.shown_texts, {}));
        const std::string written = decoded_stream(document, {7, 0});
        if (keep_one) {
            EXPECT_EQ(written, "BT /F1 10 Tf /Span <</ActualText (fi)>> BDC [-667] TJ (B) Tj EMC (C) Tj ET");
        } else {
            EXPECT_EQ(written, "BT /F1 10 Tf /Span <</ActualText ()>> BDC [-667] TJ [-667] TJ EMC (C) Tj ET");
        }
    }
}

TEST(RewritePageContents, RunWithARefusalIsNotRewritten) {
    // The operator begins in one stream and ends in the next.
    pdf::Document document = parse_writer_pdf(writer_test_pdf({"BT /F1 10 Tf (AB)", "Tj ET"}));
    const auto content = interpret(document);
    ASSERT_EQ(content.shown_texts.size(), 1U);
    ASSERT_TRUE(content.shown_texts[0].note.has_value());
    PageContentEdits edits;
    mark_glyphs_removed(edits, 0, 2, 0, 1);
    ObjectEditJournal journal = begin_object_edit(document);
    auto result = rewrite_page_contents(std::move(edits), document, journal, page_id, content.shown_texts, {});
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(refusal_text(result.error()), *content.shown_texts[0].note);
}

TEST(RewritePageContents, StreamsAreWrittenPageStreamsFirstInIndexOrder) {
    pdf::Document document = parse_writer_pdf(writer_test_pdf({"q", "Q", "/X1 Do"}, "BT ET"));
    const std::uint32_t highest = document.max_id;
    PageContentEdits edits;
    const content::FormOrigin form{{"X1"}, {6, 0}};
    for (const ContentSource& source :
         {ContentSource{form}, ContentSource{content::PageOrigin{2}}, ContentSource{content::PageOrigin{0}}}) {
        ASSERT_TRUE(ensure_source_bytes_cached(edits, document, page_id, source));
        source_edit_list(edits, source).push_back({0, 0, "% x\n"});
    }
    // Every source is shared so that each page stream gets a new object: the
    // new numbers show the order in which they were written.
    const ReferenceCounts counts{{{7, 0}, 2}, {{9, 0}, 2}};
    ObjectEditJournal journal = begin_object_edit(document);
    ASSERT_TRUE(rewrite_page_contents(std::move(edits), document, journal, page_id, {}, counts));
    EXPECT_EQ(decoded_stream(document, {highest + 1, 0}), "% x\nq");
    EXPECT_EQ(decoded_stream(document, {highest + 2, 0}), "% x\n/X1 Do");
    EXPECT_EQ(decoded_stream(document, {6, 0}), "% x\nBT ET");
}

TEST(ObjectEditSorting, OrdersByKindThenKeysStably) {
    std::vector<ObjectEditRecord> records{{1, 5, 0}, {0, 9, 1}, {1, 2, 7}, {0, 9, 0}, {1, 2, 7}};
    records[2].second = 7;
    sort_object_edits_ascending(records);
    EXPECT_EQ(records[0].first, 9U);
    EXPECT_EQ(records[0].second, 0U);
    EXPECT_EQ(records[1].second, 1U);
    EXPECT_EQ(records[2].first, 2U);
    EXPECT_EQ(records[4].first, 5U);
    sort_object_edits_descending(records);
    EXPECT_EQ(records[0].first, 5U);
    EXPECT_EQ(records[4].second, 0U);
}

} // namespace
} // namespace quorvane::core::text_edit::writer
