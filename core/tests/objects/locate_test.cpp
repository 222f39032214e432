// Finding the objects of an edit again in freshly read lists: by matrix, by
// overlap, by text with white space collapsed, the batch guard and the
// refusals; and the editors opened on a located block or on a new one.
#include "core/src/objects/locate.hpp"

#include "core/src/text_edit/api/document.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::objects {
namespace locate_test {

using image_edit::PageObjectInfo;

PageObjectInfo object(image_edit::Matrix matrix, Box bounds, std::uint8_t reason = image_edit::object_editable) {
    PageObjectInfo info;
    info.matrix = matrix;
    info.bounds = bounds;
    info.reason = reason;
    return info;
}

struct PlacementCase {
    const char* name;
    std::vector<PageObjectInfo> objects;
    Box bounds;
    image_edit::Matrix matrix;
    FoundIndex expected;
};

TEST(FindPageObjectByPlacement, MatrixFirstThenOverlap) {
    const image_edit::Matrix m{100, 0, 0, 100, 50, 50};
    const Box far{500, 500, 600, 600};
    const std::vector<PlacementCase> cases = {
        {"exactly 0.5 apart does not match by matrix",
         {object({100, 0, 0, 100, 50.5F, 50}, far)}, {0, 0, 1, 1}, m, {false, 0}},
        {"0.4999 apart matches", {object({100, 0, 0, 100, 50.4999F, 50}, far)}, {0, 0, 1, 1}, m, {true, 0}},
        {"smallest largest difference wins",
         {object({100, 0, 0, 100, 50.3F, 50}, far), object({100, 0, 0, 100, 50.1F, 50}, far)},
         {0, 0, 1, 1}, m, {true, 1}},
        {"equal differences: the earlier",
         {object({100, 0, 0, 100, 50.2F, 50}, far), object({100, 0, 0, 100, 49.8F, 50}, far)},
         {0, 0, 1, 1}, m, {true, 0}},
        {"a NaN component is ignored",
         {object({100, 0, 0, 100, 50, std::nanf("")}, far)}, {0, 0, 1, 1}, m, {true, 0}},
        {"no matrix: best overlap of at least 0.9",
         {object({1, 0, 0, 1, 0, 0}, {0, 0, 100, 100}), object({1, 0, 0, 1, 0, 0}, {0, 0, 100, 95})},
         {0, 0, 100, 96}, m, {true, 1}},
        {"equal overlaps: the later",
         {object({1, 0, 0, 1, 0, 0}, {0, 0, 100, 100}), object({1, 0, 0, 1, 0, 0}, {0, 0, 100, 100})},
         {0, 0, 100, 100}, m, {true, 1}},
        {"overlap below 0.9 is not found",
         {object({1, 0, 0, 1, 0, 0}, {0, 0, 100, 100})}, {0, 0, 100, 89}, m, {false, 0}},
        {"empty list", {}, {0, 0, 1, 1}, m, {false, 0}},
        {"a point matches a point 0.4 away in total",
         {object({1, 0, 0, 1, 0, 0}, {10.1F, 10.1F, 10.1F, 10.1F})}, {10, 10, 10, 10}, m, {true, 0}},
        {"a point 0.6 away in total does not",
         {object({1, 0, 0, 1, 0, 0}, {10.3F, 10, 10.3F, 10})}, {10, 10, 10, 10}, m, {false, 0}},
    };
    for (const PlacementCase& c : cases) {
        EXPECT_EQ(find_page_object_by_placement(c.objects, c.bounds, c.matrix), c.expected) << c.name;
    }
}

TEST(OverlapRatio, EdgesNaNAndDegenerateBoxes) {
    EXPECT_EQ(overlap_ratio({0, 0, 10, 10}, {10, 0, 20, 10}), std::optional<float>(0.0F)); // touching
    EXPECT_EQ(overlap_ratio({0, 0, 10, 10}, {11, 0, 20, 10}), std::nullopt);
    EXPECT_EQ(overlap_ratio({0, 0, 10, 10}, {5, 0, 15, 10}), std::optional<float>(50.0F / 150.0F));
    // A NaN bound of one box yields the other's.
    EXPECT_EQ(overlap_ratio({std::nanf(""), 0, 10, 10}, {0, 0, 10, 10}), std::optional<float>(1.0F));
}

TEST(CollapseWhitespace, UnicodeWhiteSpaceRunsBecomeOneSpace) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  Bonjour\n\tle   monde  ", "Bonjour le monde"},
        {"a\u00A0\u2003b\u3000c", "a b c"},
        {"", ""},
        {" \u2028 ", ""},
        {"déjà", "déjà"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(collapse_whitespace(in), out) << in;
    }
}

text_edit::api::PageTextBlocks blocks_of(std::vector<std::pair<std::string, Box>> list) {
    text_edit::api::PageTextBlocks blocks;
    for (auto& [text, box] : list) {
        text_edit::api::BlockInfo info;
        info.key_text = text;
        info.bounds = box;
        blocks.block_infos.push_back(info);
    }
    return blocks;
}

struct BlockCase {
    const char* name;
    std::vector<std::pair<std::string, Box>> blocks;
    Box bounds;
    std::string text;
    FoundIndex expected;
};

TEST(FindTextBlock, ByContentThenByBounds) {
    const std::vector<BlockCase> cases = {
        {"white space differences do not matter",
         {{"Autre", {0, 0, 50, 10}}, {"Bonjour le\nmonde", {100, 100, 200, 120}}},
         {100, 100, 200, 120}, "  Bonjour  le monde ", {true, 1}},
        {"same text twice: the nearer centre",
         {{"Titre", {0, 0, 100, 20}}, {"Titre", {0, 200, 100, 220}}}, {0, 190, 100, 210}, "Titre", {true, 1}},
        {"tiny target found by distance at 3.9", {{"x", {13.9F, 10, 15.9F, 12}}}, {10, 10, 12, 12}, "x", {true, 0}},
        {"at 4.1 without overlap it needs the bounds rule", {{"x", {14.1F, 10, 16.1F, 12}}}, {10, 10, 12, 12}, "x", {false, 0}},
        {"changed text, same box: overlap 0.85", {{"Nouveau", {0, 0, 100, 100}}}, {0, 0, 100, 100}, "Ancien", {true, 0}},
        {"changed text, overlap 0.84", {{"Nouveau", {0, 0, 100, 84}}}, {0, 0, 100, 100}, "Ancien", {false, 0}},
        {"same text, far, overlapping by less than 0.3",
         {{"Long", {0, 0, 100, 100}}}, {0, 70, 100, 170}, "Long", {false, 0}},
        {"no block", {}, {0, 0, 1, 1}, "x", {false, 0}},
    };
    for (const BlockCase& c : cases) {
        EXPECT_EQ(find_text_block_by_content_or_bounds(blocks_of(c.blocks), c.bounds, c.text), c.expected) << c.name;
    }
}

TEST(LocateEditedObjects, RefusalsAndTheBatchGuard) {
    text_edit::api::PageTextBlocks blocks = blocks_of({{"Libre", {0, 0, 50, 10}}, {"Fermé", {0, 50, 50, 60}}});
    blocks.block_infos[1].lock = text_edit::layout::BlockLockReason{text_edit::layout::BlockLockKind::Rtl};
    const std::vector<PageObjectInfo> objects = {
        object({10, 0, 0, 10, 0, 0}, {0, 0, 10, 10}),
        object({20, 0, 0, 20, 0, 0}, {0, 0, 20, 20}, 0),
    };
    LocatedSet seen;
    EditedObjectTarget text{EditedObjectKind::TextBlock, {0, 0, 50, 10}, "Libre", {}};
    auto first = locate_edited_objects(blocks, objects, text, seen);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, (LocatedObject{0, 0}));
    auto twice = locate_edited_objects(blocks, objects, text, seen);
    ASSERT_FALSE(twice.has_value());
    EXPECT_EQ(error::to_string(twice.error()), "paramètre invalide : un même objet est visé deux fois");

    EditedObjectTarget image{EditedObjectKind::PageObject, {0, 0, 10, 10}, "", {10, 0, 0, 10, 0, 0}};
    auto found = locate_edited_objects(blocks, objects, image, seen);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, (LocatedObject{1, 0})); // another kind: not the text block 0

    EditedObjectTarget form_image{EditedObjectKind::PageObject, {0, 0, 20, 20}, "", {20, 0, 0, 20, 0, 0}};
    auto refused = locate_edited_objects(blocks, objects, form_image, seen);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(
        error::to_string(refused.error()),
        "cette image ne peut pas être modifiée : image d'un XObject de formulaire dessiné plusieurs fois");

    EditedObjectTarget locked{EditedObjectKind::TextBlock, {0, 50, 50, 60}, "Fermé", {}};
    auto not_editable = locate_edited_objects(blocks, objects, locked, seen);
    ASSERT_FALSE(not_editable.has_value());
    EXPECT_TRUE(std::holds_alternative<error::TextNotEditable>(not_editable.error().value));

    EditedObjectTarget gone{EditedObjectKind::PageObject, {300, 300, 310, 310}, "", {1, 0, 0, 1, 300, 300}};
    auto missing = locate_edited_objects(blocks, objects, gone, seen);
    ASSERT_FALSE(missing.has_value());
    EXPECT_TRUE(std::holds_alternative<error::TextBlockChanged>(missing.error().value));

    // A new batch may name the same object again.
    LocatedSet next;
    EXPECT_TRUE(locate_edited_objects(blocks, objects, text, next).has_value());
}

TEST(ImageNotEditableReason, EveryReasonHasItsSentence) {
    EXPECT_EQ(image_edit::image_not_editable_reason(0), "image d'un XObject de formulaire dessiné plusieurs fois");
    EXPECT_EQ(image_edit::image_not_editable_reason(1), "image peinte dans un bloc de texte BT … ET");
    EXPECT_EQ(image_edit::image_not_editable_reason(2), "opérateur à cheval sur deux flux de /Contents");
    EXPECT_EQ(image_edit::image_not_editable_reason(3), "image sans surface ou de taille inconnue");
    EXPECT_EQ(image_edit::image_not_editable_reason(0xFF), "");
}

TEST(BlockEditors, ExistingBlockAndNewBlock) {
    const std::string pdf = testing::one_page_pdf(
        "BT /F1 12 Tf 20 60 Td (Bonjour le monde) Tj ET", "[0 0 200 100]");
    // The page needs its font: add Helvetica to the generated page.
    std::string with_font = pdf;
    const std::string resources = "/Resources << >>";
    with_font.replace(
        with_font.find(resources), resources.size(),
        "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>");
    // Offsets moved: let the engine's repairs rebuild the table.
    document::OpenDocument doc = quorvane::testing::handle_loaded(with_font);
    const auto loaded = text_edit::api::load_page_text_blocks(doc, 0);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_FALSE(loaded->blocks->block_infos.empty());

    auto editor = open_editor_for_page_block(loaded->blocks, {0, 0, loaded->revision});
    ASSERT_TRUE(editor.has_value()) << error::to_string(editor.error());
    EXPECT_EQ(text_edit::layout::glyphs_to_string(editor->content.glyphs), "Bonjour le monde");
    EXPECT_FALSE(editor->new_block);

    auto absent = open_editor_for_page_block(loaded->blocks, {0, 7, loaded->revision});
    ASSERT_FALSE(absent.has_value());
    EXPECT_EQ(error::to_string(absent.error()), "paramètre invalide : bloc de texte 7 absent");

    text_edit::api::TextEditor fresh = open_new_block_editor(
        loaded->blocks,
        {0, text_edit::api::new_block_index, loaded->revision},
        editor->content,
        editor->placement);
    EXPECT_TRUE(fresh.new_block);
    EXPECT_EQ(text_edit::layout::glyphs_to_string(fresh.content.glyphs), "Bonjour le monde");
    EXPECT_TRUE(fresh.snapshot.glyphs.empty());
    ASSERT_EQ(fresh.snapshot.styles.size(), 1U);
    EXPECT_EQ(fresh.snapshot.styles[0].font, editor->content.styles[0].font);
}

} // namespace locate_test
} // namespace quorvane::core::objects
