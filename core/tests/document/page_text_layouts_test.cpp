#include "core/src/document/page_text_layouts.hpp"

#include "core/tests/text_edit/fonts/font_test_pdf.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::core::document {
namespace {

using text_edit::fonts::testing::TestObject;
using text_edit::layout::BlockLockKind;

// Two pages. Page 1 (object 3) shows a line of its own and draws the form
// /X1 (object 7); page 2 (object 8) has `second_resources` and
// `second_content`. Object 4 names the font and the form, object 9 only the font.
object_io::ObjectLevelView two_page_view(
    const std::string& second_resources,
    const std::string& second_content,
    const std::string& second_extra = "") {
    const std::string bytes = text_edit::fonts::testing::build_pdf({
        {"<< /Type /Catalog /Pages 2 0 R >>"},
        {"<< /Type /Pages /Kids [3 0 R 8 0 R] /Count 2 /MediaBox [0 0 612 792] >>"},
        {"<< /Type /Page /Parent 2 0 R /Resources 4 0 R /Contents 5 0 R >>"},
        {"<< /Font << /F1 6 0 R >> /XObject << /X1 7 0 R >> >>"},
        {"<< >>", "BT /F1 12 Tf 72 700 Td (Page own line) Tj ET\nq /X1 Do Q\n"},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
        {"<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /F1 6 0 R "
         ">> >> >>",
         "BT /F1 12 Tf 72 300 Td (Form drawn text) Tj ET\n"},
        {"<< /Type /Page /Parent 2 0 R /Resources " + second_resources + " /Contents 10 0 R " +
         second_extra + " >>"},
        {"<< /Font << /F1 6 0 R >> >>"},
        {"<< >>", second_content},
    });
    object_io::ObjectLevelView view;
    view.document = text_edit::fonts::testing::parse_test_pdf(bytes);
    view.page_ids = {{3, 0}, {8, 0}};
    view.generation = 4;
    return view;
}

// The lock of the block whose key text is `text`; fails the test when no
// block has that text.
std::optional<text_edit::layout::BlockLockReason>
lock_of(const text_edit::api::PageTextLayout& layout, const std::string& text) {
    for (const auto& info : layout.block_infos) {
        if (info.key_text == text) {
            return info.lock;
        }
    }
    ADD_FAILURE() << "no block \"" << text << "\"";
    return std::nullopt;
}

TEST(ViewPageTextLayout, FormDrawnByTwoPagesIsLockedAsShared) {
    const struct {
        const char* name;
        std::string resources;
        std::string content;
        bool shared;
    } cases[] = {
        {"drawn by both pages", "4 0 R", "q /X1 Do Q\n", true},
        {"named by both pages, drawn by one",
         "4 0 R",
         "BT /F1 12 Tf 72 500 Td (Other) Tj ET\n",
         true},
        {"only on the first page", "9 0 R", "BT /F1 12 Tf 72 500 Td (Other) Tj ET\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        object_io::ObjectLevelView view = two_page_view(c.resources, c.content);
        const auto layout = view_page_text_layout(view, 0);
        ASSERT_TRUE(layout.has_value()) << error::to_string(layout.error());
        EXPECT_FALSE(lock_of(**layout, "Page own line").has_value());
        const auto form_lock = lock_of(**layout, "Form drawn text");
        if (c.shared) {
            ASSERT_TRUE(form_lock.has_value());
            EXPECT_EQ(form_lock->kind, BlockLockKind::Shared);
        } else {
            EXPECT_FALSE(form_lock.has_value());
        }
        EXPECT_EQ((*layout)->block_infos.front().generation, 4U);
    }
}

TEST(ViewPageTextLayout, KeptInTheViewPerPage) {
    object_io::ObjectLevelView view =
        two_page_view("9 0 R", "BT /F1 12 Tf 72 500 Td (Other) Tj ET\n");
    const auto first = view_page_text_layout(view, 0);
    const auto again = view_page_text_layout(view, 0);
    const auto second = view_page_text_layout(view, 1);
    ASSERT_TRUE(first && again && second);
    EXPECT_EQ(first->get(), again->get());
    EXPECT_NE(first->get(), second->get());
    EXPECT_EQ((*second)->page_object, (pdf::ObjectId{8, 0}));
    ASSERT_EQ((*second)->block_infos.size(), 1U);
    EXPECT_EQ((*second)->block_infos[0].key_text, "Other");
    EXPECT_EQ((*second)->block_infos[0].page_index, 1U);
    ASSERT_NE(view.slots.find<PageTextLayouts>(), nullptr);
    EXPECT_EQ(view.slots.find<PageTextLayouts>()->pages.size(), 2U);

    const auto beyond = view_page_text_layout(view, 2);
    ASSERT_FALSE(beyond.has_value());
    const auto* range = std::get_if<error::PageOutOfRange>(&beyond.error().value);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->page, 2U);
    EXPECT_EQ(range->page_count, 2U);
    EXPECT_EQ(view.slots.find<PageTextLayouts>()->pages.size(), 2U);
}

TEST(ViewPageTextLayout, UnreadablePageIsAnErrorAndNothingIsKept) {
    object_io::ObjectLevelView view = two_page_view("9 0 R", "");
    view.page_ids[1] = {40, 0};
    const auto layout = view_page_text_layout(view, 1);
    ASSERT_FALSE(layout.has_value());
    EXPECT_NE(error::to_string(layout.error()).find("page (40, 0) illisible"), std::string::npos);
    const auto* kept = view.slots.find<PageTextLayouts>();
    EXPECT_TRUE(kept == nullptr || !kept->pages.contains(1));
}

TEST(PageViewPlacement, BoxUserUnitAndRotation) {
    const struct {
        std::string extra;
        std::array<float, 4> box;
        float scale;
        std::uint8_t rotation;
    } cases[] = {
        {"", {0, 0, 612, 792}, 1, 0},
        {"/CropBox [500 700 10 20] /Rotate 90 /UserUnit 2", {10, 20, 500, 700}, 2, 1},
        {"/CropBox [0 0 1] /Rotate -90 /UserUnit -3", {0, 0, 612, 792}, 1, 3},
        {"/Rotate 45 /UserUnit 0", {0, 0, 612, 792}, 1, 0},
        {"/MediaBox [0 0 200 300] /Rotate 540", {0, 0, 200, 300}, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        object_io::ObjectLevelView view = two_page_view("9 0 R", "", c.extra);
        const auto page = view.document.get_dictionary({8, 0});
        ASSERT_TRUE(page.has_value());
        const auto placement = page_view_placement(view.document, **page);
        EXPECT_EQ(placement.box, c.box);
        EXPECT_FLOAT_EQ(placement.scale, c.scale);
        EXPECT_EQ(placement.rotation, c.rotation);
    }
}

} // namespace
} // namespace quorvane::core::document
