#include "core/src/merge/page_copies.hpp"

#include "core/src/engine/page_queries.hpp"
#include "core/src/forms/form_caches.hpp"
#include "core/tests/document/page_caches/page_ops_test_support.hpp"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <string>
#include <vector>

namespace quorvane::core::merge {
namespace {

using quorvane::testing::engine_bytes;
using quorvane::testing::engine_page_label;
using quorvane::testing::engine_page_widths;
using quorvane::testing::handle_over;
using quorvane::testing::qpdf_view;
using quorvane::testing::sized_pages_pdf;

using Indices = std::vector<std::uint64_t>;

// Two 300 × 300 pages, the second carrying content and a square annotation.
std::string annotated_pdf() {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>");
    b.add(
        4,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 5 0 R /Annots [6 0 R] "
        "/Resources << >> >>");
    b.add_stream(5, "<< >>", "1 0 0 rg 0 0 100 100 re f");
    b.add(6, "<< /Type /Annot /Subtype /Square /Rect [10 10 60 60] /C [0 0 1] >>");
    return b.build("<< /Root 1 0 R >>");
}

// Subtypes of the annotations of each page, as qpdf reads the bytes.
std::vector<std::vector<std::string>> qpdf_annotations(const std::vector<std::uint8_t>& bytes) {
    QPDF q;
    q.setSuppressWarnings(true);
    q.processMemoryFile("copy", reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<std::vector<std::string>> pages;
    for (QPDFObjectHandle page : q.getAllPages()) {
        std::vector<std::string> subtypes;
        QPDFObjectHandle annots = page.getKey("/Annots");
        for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i) {
            subtypes.push_back(annots.getArrayItem(i).getKey("/Subtype").getName());
        }
        pages.push_back(subtypes);
    }
    return pages;
}

TEST(ExtractPages, CopiesTheListedPagesInListOrder) {
    const document::OpenDocument source = handle_over(sized_pages_pdf(4)); // 100 … 130 wide
    auto extracted = extract_pages_document(source, Indices{2, 0, 2});
    ASSERT_TRUE(extracted) << error::to_string(extracted.error());
    EXPECT_EQ(extracted->page_count, 3U);
    const auto view = qpdf_view(extracted->bytes);
    EXPECT_EQ(view.problems, "");
    EXPECT_EQ(view.widths, (std::vector<double>{120, 100, 120}));
    // The source is only read.
    EXPECT_FALSE(source.modified);
    EXPECT_EQ(engine_page_widths(source), (std::vector<float>{100, 110, 120, 130}));
}

TEST(ExtractPages, KeepsTheContent) {
    const document::OpenDocument source = handle_over(annotated_pdf());
    auto extracted = extract_pages_document(source, Indices{1});
    ASSERT_TRUE(extracted);
    EXPECT_EQ(qpdf_view(extracted->bytes).problems, "");
    EXPECT_EQ(qpdf_annotations(extracted->bytes), (std::vector<std::vector<std::string>>{{"/Square"}}));
    const document::OpenDocument copy = handle_over(std::string(extracted->bytes.begin(), extracted->bytes.end()));
    auto image = engine::render_page_bitmap(copy, 0, 30);
    ASSERT_TRUE(image);
    // One pixel is 10 points. Near the bottom left, 80 points in: the red
    // square of the content, right of the annotation's blue frame.
    const auto pixel = [&](std::size_t x, std::size_t y) {
        return &image->pixels[(y * image->width + x) * 4];
    };
    const std::size_t row = image->height - 2;
    EXPECT_GT(pixel(8, row)[0], 200);
    EXPECT_LT(pixel(8, row)[1], 60);
    EXPECT_LT(pixel(8, row)[2], 60);
    // The annotation's frame, 10 points in, is drawn too: blue over red.
    EXPECT_GT(pixel(1, row)[2], pixel(8, row)[2] + 40);
}

TEST(ExtractPages, RefusesWhatCannotBeCopied) {
    const document::OpenDocument source = handle_over(sized_pages_pdf(4));
    auto empty = extract_pages_document(source, Indices{});
    ASSERT_FALSE(empty);
    EXPECT_TRUE(empty.error().is<error::InvalidParameter>());
    auto past = extract_pages_document(source, Indices{1, 4});
    ASSERT_FALSE(past);
    const auto* range = past.error().get_if<error::PageOutOfRange>();
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->page, 4U);
    EXPECT_EQ(range->page_count, 4U);
}

struct InsertCase {
    const char* name;
    std::uint64_t index;
    std::vector<float> widths;
};

class InsertPages : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertPages, PutsTheCopiesAtTheIndex) {
    const document::OpenDocument source = handle_over(sized_pages_pdf(6)); // 100 … 150
    auto extracted = extract_pages_document(source, Indices{5, 4});
    ASSERT_TRUE(extracted);
    document::OpenDocument target = handle_over(sized_pages_pdf(3)); // 100, 110, 120
    ASSERT_TRUE(insert_document_pages(target, *extracted, GetParam().index));
    EXPECT_EQ(engine_page_widths(target), GetParam().widths);
    EXPECT_TRUE(target.modified);
    EXPECT_EQ(target.edit_counter, 1U);
    EXPECT_EQ(engine::document_page_count(target), 5U);
    const auto view = qpdf_view(engine_bytes(target));
    EXPECT_EQ(view.problems, "");
    EXPECT_EQ(view.widths.size(), 5U);
}

INSTANTIATE_TEST_SUITE_P(
    Positions,
    InsertPages,
    ::testing::Values(
        InsertCase{"first", 0, {150, 140, 100, 110, 120}},
        InsertCase{"between", 1, {100, 150, 140, 110, 120}},
        InsertCase{"appended", 3, {100, 110, 120, 150, 140}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InsertDocumentPages, AnIndexPastTheEndChangesNothing) {
    const document::OpenDocument source = handle_over(sized_pages_pdf(2));
    auto extracted = extract_pages_document(source, Indices{0});
    ASSERT_TRUE(extracted);
    document::OpenDocument target = handle_over(sized_pages_pdf(3));
    auto result = insert_document_pages(target, *extracted, 4);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is<error::PageOutOfRange>());
    EXPECT_FALSE(target.modified);
    EXPECT_EQ(engine_page_widths(target), (std::vector<float>{100, 110, 120}));
}

TEST(InsertDocumentPages, BytesThatAreNoDocumentAreRefused) {
    document::OpenDocument target = handle_over(sized_pages_pdf(3));
    const ExtractedPages garbage{.bytes = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'd', 'f'}, .page_count = 1};
    auto result = insert_document_pages(target, garbage, 0);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is<error::EngineFailure>()) << error::to_string(result.error());
    EXPECT_FALSE(target.modified);
    EXPECT_EQ(engine::document_page_count(target), 3U);
}

TEST(InsertDocumentPages, TheCopiedPagesBringTheirAnnotations) {
    const document::OpenDocument source = handle_over(annotated_pdf());
    auto extracted = extract_pages_document(source, Indices{1, 0});
    ASSERT_TRUE(extracted);
    document::OpenDocument target = handle_over(sized_pages_pdf(2));
    ASSERT_TRUE(insert_document_pages(target, *extracted, 1));
    const std::vector<std::uint8_t> bytes = engine_bytes(target);
    EXPECT_EQ(qpdf_view(bytes).problems, "");
    EXPECT_EQ(
        qpdf_annotations(bytes),
        (std::vector<std::vector<std::string>>{{}, {"/Square"}, {}, {}}));
    // The annotation names the page it now sits on.
    QPDF q;
    q.setSuppressWarnings(true);
    q.processMemoryFile("target", reinterpret_cast<const char*>(bytes.data()), bytes.size());
    QPDFObjectHandle page = q.getAllPages().at(1);
    QPDFObjectHandle annot = page.getKey("/Annots").getArrayItem(0);
    EXPECT_EQ(annot.getKey("/P").getObjGen(), page.getObjGen());
    EXPECT_EQ(annot.getKey("/C").getArrayNItems(), 3);
}

TEST(InsertDocumentPages, WhatWasKnownOfTheFormIsFoundOutAgain) {
    const document::OpenDocument source = handle_over(annotated_pdf());
    auto extracted = extract_pages_document(source, Indices{1});
    ASSERT_TRUE(extracted);
    document::OpenDocument target = handle_over(sized_pages_pdf(2));
    target.form_state->lock()->page_has_widgets = std::vector<std::uint8_t>{0, 0};
    target.form_layer_state->store(static_cast<std::uint8_t>(forms::FormLayerState::NotDrawn));
    ASSERT_TRUE(insert_document_pages(target, *extracted, 2));
    EXPECT_FALSE(target.form_state->lock()->page_has_widgets.has_value());
    EXPECT_EQ(target.form_layer_state->load(), static_cast<std::uint8_t>(forms::FormLayerState::Unknown));
}

TEST(InsertDocumentPages, PageLabelsContinueTheirRange) {
    const document::OpenDocument source = handle_over(sized_pages_pdf(2));
    auto extracted = extract_pages_document(source, Indices{0});
    ASSERT_TRUE(extracted);
    document::OpenDocument target =
        handle_over(sized_pages_pdf(3, "<< /Nums [0 << /S /r >> 2 << /S /D >>] >>"));
    ASSERT_TRUE(insert_document_pages(target, *extracted, 1));
    // The new page continues the range it falls into; the old pages keep
    // the labels they had.
    EXPECT_EQ(engine_page_label(target, 0), "i");
    EXPECT_EQ(engine_page_label(target, 1), "ii");
    EXPECT_EQ(engine_page_label(target, 2), "ii");
    EXPECT_EQ(engine_page_label(target, 3), "1");
}

TEST(DuplicateDocumentPages, CopiesOfEachRunFollowTheRun) {
    struct Case {
        Indices pages;
        std::vector<float> widths;
        Indices new_pages;
    };
    const Case cases[] = {
        {{0}, {100, 100, 110, 120, 130}, {1}},
        {{1, 2}, {100, 110, 120, 110, 120, 130}, {3, 4}},
        {{3, 0, 2, 0}, {100, 100, 110, 120, 130, 120, 130}, {1, 5, 6}},
        {{3}, {100, 110, 120, 130, 130}, {4}},
    };
    for (const Case& c : cases) {
        document::OpenDocument doc = handle_over(sized_pages_pdf(4));
        auto duplicated = duplicate_document_pages(doc, c.pages);
        ASSERT_TRUE(duplicated) << error::to_string(duplicated.error());
        EXPECT_EQ(engine_page_widths(doc), c.widths);
        EXPECT_EQ(duplicated->new_pages, c.new_pages);
        EXPECT_TRUE(duplicated->renamed_fields.empty());
        EXPECT_TRUE(doc.modified);
        EXPECT_EQ(qpdf_view(engine_bytes(doc)).widths.size(), c.widths.size());
    }
}

TEST(DuplicateDocumentPages, TheCopyKeepsItsContentAndAnnotations) {
    document::OpenDocument doc = handle_over(annotated_pdf());
    ASSERT_TRUE(duplicate_document_pages(doc, Indices{1}));
    const auto annotations = qpdf_annotations(engine_bytes(doc));
    ASSERT_EQ(annotations.size(), 3U);
    EXPECT_EQ(annotations[2], (std::vector<std::string>{"/Square"}));
}

TEST(DuplicateDocumentPages, RefusesAnEmptyListAndPagesPastTheCount) {
    document::OpenDocument doc = handle_over(sized_pages_pdf(3));
    const auto empty = duplicate_document_pages(doc, Indices{});
    ASSERT_FALSE(empty);
    EXPECT_NE(empty.error().get_if<error::InvalidParameter>(), nullptr);
    const auto beyond = duplicate_document_pages(doc, Indices{1, 7});
    ASSERT_FALSE(beyond);
    const auto* range = beyond.error().get_if<error::PageOutOfRange>();
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->page, 7U);
    EXPECT_EQ(range->page_count, 3U);
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(engine_page_widths(doc).size(), 3U);
}

} // namespace
} // namespace quorvane::core::merge
