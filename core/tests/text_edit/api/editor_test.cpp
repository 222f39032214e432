// Editors opened on generated pages: opening existing and new blocks, editing
// commands in memory, caret hit tests, the display list and style summaries.
#include "core/src/text_edit/api/editor.hpp"

#include "core/src/text_edit/api/commands.hpp"
#include "core/src/text_edit/api/document.hpp"
#include "core/src/text_edit/api/editor_geometry.hpp"
#include "core/src/text_edit/api/editor_text.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::core::text_edit::api {
namespace {

std::string line(const std::string& font, int size, float x, float y, const std::string& text) {
    return "BT /" + font + " " + std::to_string(size) + " Tf " + std::to_string(x) + " " +
           std::to_string(y) + " Td (" + text + ") Tj ET\n";
}

// A 612 × 792 page with /F1 Helvetica and /F2 Helvetica-Bold.
std::string page_pdf(const std::string& content, const std::string& page_extra = "") {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " + page_extra +
            " /Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> /Contents 4 0 R >>");
    b.add_stream(4, "<< >>", content);
    b.add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.add(
        6,
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    return b.build("<< /Root 1 0 R >>");
}

std::string text_of(const TextEditor& editor) {
    return layout::glyphs_to_string(editor.content.glyphs);
}

struct Opened {
    document::OpenDocument document;
    TextEditor editor;
};

// The editor of the block whose text starts with `prefix`.
Opened open_block(const std::string& pdf, std::string_view prefix) {
    Opened out{quorvane::testing::handle_over(pdf), {}};
    const auto loaded = load_page_text_blocks(out.document, 0);
    EXPECT_TRUE(loaded.has_value()) << error::to_string(loaded.error());
    for (std::uint64_t b = 0; b < loaded->blocks->block_infos.size(); ++b) {
        if (loaded->blocks->block_infos[b].key_text.starts_with(prefix)) {
            auto editor =
                open_page_text_editing(out.document, TextBlockRef{0, b, loaded->revision});
            EXPECT_TRUE(editor.has_value()) << error::to_string(editor.error());
            out.editor = std::move(*editor);
            return out;
        }
    }
    ADD_FAILURE() << "no block starts with " << prefix;
    return out;
}

const std::string two_blocks = line("F1", 12, 72, 700, "Hello world") +
                               line("F2", 12, 400, 700, "Far right") +
                               line("F1", 12, 72, 500, "Second block here");

TEST(OpenPageTextEditing, OpensTheChosenBlockWithItsText) {
    Opened opened = open_block(page_pdf(two_blocks), "Second");
    EXPECT_EQ(text_of(opened.editor), "Second block here");
    EXPECT_EQ(opened.editor.block_ref.page, 0U);
    EXPECT_FALSE(opened.editor.new_block);
    EXPECT_EQ(text_of(opened.editor), layout::glyphs_to_string(opened.editor.snapshot.glyphs));
    ASSERT_TRUE(opened.editor.fonts);
    EXPECT_EQ(opened.editor.fonts->size(), 2U) << "both fonts of the document are usable";
    // Every editor gets its own serial number.
    const auto again = open_page_text_editing(opened.document, opened.editor.block_ref);
    ASSERT_TRUE(again.has_value());
    EXPECT_NE(again->serial, opened.editor.serial);
}

TEST(OpenPageTextEditing, RefusesStaleRevisionsAndMissingBlocks) {
    const document::OpenDocument document = quorvane::testing::handle_over(page_pdf(two_blocks));
    const auto loaded = load_page_text_blocks(document, 0);
    ASSERT_TRUE(loaded.has_value());
    const std::uint64_t count = loaded->blocks->blocks.size();
    const auto stale = open_page_text_editing(document, TextBlockRef{0, 0, loaded->revision + 1});
    ASSERT_FALSE(stale.has_value());
    EXPECT_TRUE(stale.error().is<error::TextBlockChanged>());
    const auto missing = open_page_text_editing(document, TextBlockRef{0, count, loaded->revision});
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(
        error::to_string(missing.error()),
        "paramètre invalide : bloc de texte " + std::to_string(count) + " absent de la page 1");
    const auto page = load_page_text_blocks(document, 3);
    ASSERT_FALSE(page.has_value());
    EXPECT_TRUE(page.error().is<error::PageOutOfRange>());
    // The page's blocks are built once per revision and then shared.
    const auto second = load_page_text_blocks(document, 0);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->blocks.get(), loaded->blocks.get());
}

TEST(OpenPageTextEditing, VerticalWritingIsRefusedWithItsSentence) {
    // Refusal sentences come from the block records.
    EXPECT_EQ(
        block_refusal_message(BlockRefusal{layout::BlockLockKind::Vertical}), "écriture verticale");
    EXPECT_EQ(
        block_refusal_message(
            BlockRefusal{layout::BlockLockKind::FontProblem, "Arial", "illisible"}),
        "police « Arial » inutilisable : illisible");
}

TEST(OpenPageTextEditing, SingleLineBlockGrowsUpToItsNeighbour) {
    Opened opened = open_block(page_pdf(two_blocks), "Hello");
    const auto loaded = load_page_text_blocks(opened.document, 0);
    ASSERT_TRUE(loaded.has_value());
    float neighbour_x0 = 0;
    for (const BlockInfo& info : loaded->blocks->block_infos) {
        if (info.key_text.starts_with("Far")) {
            neighbour_x0 = info.bounds[0];
        }
    }
    const float line_x1 =
        loaded->blocks->block_infos[opened.editor.block_ref.block].line_rects[0][2];
    EXPECT_NEAR(
        opened.editor.placement.width,
        opened.editor.placement_at_open.width + (neighbour_x0 - 6 - line_x1),
        0.01);
}

TEST(OpenTextEditorOnPage, NewBlockTakesTheFreeWidthAndAnEmptySnapshot) {
    const document::OpenDocument document = quorvane::testing::handle_over(page_pdf(two_blocks));
    NewTextBlockParams params;
    params.size = 14;
    params.rgb = {2, 0.5F, -1};
    const auto near_left = open_text_editor_on_page(document, 0, params, "a\nb", 50, 100);
    ASSERT_TRUE(near_left.has_value()) << error::to_string(near_left.error());
    EXPECT_NEAR(near_left->placement.width, 612 - 50 - 36, 1e-3);
    EXPECT_TRUE(near_left->new_block);
    EXPECT_EQ(near_left->block_ref.block, new_block_index);
    EXPECT_TRUE(near_left->snapshot.glyphs.empty());
    EXPECT_EQ(near_left->content.paragraphs.size(), 2U);
    EXPECT_FLOAT_EQ(near_left->placement.origin[0], 50);
    EXPECT_FLOAT_EQ(near_left->placement.origin[1], 692);
    const auto& style = near_left->content.styles[0];
    EXPECT_EQ(style.fill_color, (layout::TextColor{layout::RgbColor{1, 0.5F, 0}}));
    const auto near_right = open_text_editor_on_page(document, 0, params, "", 580, 100);
    ASSERT_TRUE(near_right.has_value());
    EXPECT_FLOAT_EQ(near_right->placement.width, 72);

    for (const float size : {0.0F, -1.0F, 10000.001F, std::nanf("")}) {
        params.size = size;
        const auto refused = open_text_editor_on_page(document, 0, params, "x", 50, 100);
        ASSERT_FALSE(refused.has_value());
        EXPECT_TRUE(error::to_string(refused.error())
                        .starts_with("paramètre invalide : corps invalide : "));
    }
    params.size = 10000;
    EXPECT_TRUE(open_text_editor_on_page(document, 0, params, "x", 50, 100).has_value());
    const auto nowhere = open_text_editor_on_page(document, 0, params, "x", std::nanf(""), 100);
    ASSERT_FALSE(nowhere.has_value());
    EXPECT_EQ(error::to_string(nowhere.error()), "paramètre invalide : position invalide");
}

TEST(OpenTextEditorOnPage, QuarterTurnedPageTurnsTheNewBlock) {
    const document::OpenDocument document =
        quorvane::testing::handle_over(page_pdf(two_blocks, "/Rotate 90"));
    const auto editor = open_text_editor_on_page(document, 0, NewTextBlockParams{}, "x", 10, 10);
    ASSERT_TRUE(editor.has_value());
    EXPECT_NEAR(editor->placement.x_axis[0], 0, 1e-6);
    EXPECT_NEAR(editor->placement.x_axis[1], 1, 1e-6);
    EXPECT_NEAR(editor->placement.y_axis[0], -1, 1e-6);
    EXPECT_NEAR(editor->placement.y_axis[1], 0, 1e-6);
}

using Range = std::pair<std::uint64_t, std::uint64_t>;

Range apply_ok(TextEditor& editor, const TextEditCommand& command) {
    auto result = apply_text_edit_command(editor, command);
    EXPECT_TRUE(result.has_value()) << error::to_string(result.error());
    return result.value_or(Range{0, 0});
}

std::string refusal(TextEditor& editor, const TextEditCommand& command) {
    const auto result = apply_text_edit_command(editor, command);
    return result.has_value() ? "accepted" : error::to_string(result.error());
}

TEST(TextEditCommands, InsertDeleteAndReplaceInMemory) {
    Opened opened = open_block(page_pdf(two_blocks), "Hello");
    TextEditor& editor = opened.editor;
    EXPECT_EQ(apply_ok(editor, command::InsertText{", dear", 5}), (Range{5, 11}));
    EXPECT_EQ(text_of(editor), "Hello, dear world");
    EXPECT_EQ(apply_ok(editor, command::DeleteRange{0, 7}), (Range{0, 0}));
    EXPECT_EQ(text_of(editor), "dear world");
    EXPECT_EQ(apply_ok(editor, command::ReplaceRange{"new", 5, 10}), (Range{5, 8}));
    EXPECT_EQ(text_of(editor), "dear new");
    EXPECT_EQ(apply_ok(editor, command::DeleteRange{2, 2}), (Range{2, 2}));
    EXPECT_EQ(
        refusal(editor, command::DeleteRange{3, 2}),
        "paramètre invalide : plage 3..2 hors du texte de 8 caractères");
    EXPECT_EQ(
        refusal(editor, command::InsertText{"x", 9}),
        "paramètre invalide : plage 9..9 hors du texte de 8 caractères");
    // Pasted CR LF lines give one paragraph per line.
    apply_ok(editor, command::InsertText{"one\r\ntwo\rthree", 0});
    EXPECT_EQ(editor.content.paragraphs.size(), 3U);
    EXPECT_EQ(text_of(editor), "one\ntwo\nthreedear new");
    // A snapshot puts everything back.
    auto snapshot =
        std::make_shared<EditorSnapshot>(EditorSnapshot{editor.snapshot, editor.placement_at_open});
    apply_ok(editor, command::RestoreSnapshot{snapshot});
    EXPECT_EQ(text_of(editor), "Hello world");
}

TEST(TextEditCommands, InsertionTakesTheStyleOfTheGlyphBefore) {
    Opened opened = open_block(page_pdf(two_blocks), "Hello");
    TextEditor& editor = opened.editor;
    apply_ok(editor, command::ChangeStyle{style_change::SetUnderline{true}, 0, 2});
    ASSERT_EQ(editor.content.styles.size(), 2U);
    const std::uint64_t underlined = editor.content.glyphs[0].style;
    apply_ok(editor, command::InsertText{"x", 2});
    EXPECT_EQ(editor.content.glyphs[2].style, underlined);
    apply_ok(editor, command::InsertText{"y", 0});
    EXPECT_EQ(editor.content.glyphs[0].style, underlined) << "at 0 the first glyph's style";
}

TEST(TextEditCommands, RestyleSizeColourAndBold) {
    Opened opened = open_block(page_pdf(two_blocks), "Second");
    TextEditor& editor = opened.editor;
    EXPECT_EQ(
        apply_ok(editor, command::ChangeStyle{style_change::SetFontSize{20}, 0, 6}), (Range{0, 6}));
    const auto& styles = editor.content.styles;
    EXPECT_EQ(styles.size(), 2U);
    EXPECT_FLOAT_EQ(
        selection_style_summary(editor, styles, editor.content.glyphs[0].style).size, 20);
    EXPECT_FLOAT_EQ(
        selection_style_summary(editor, styles, editor.content.glyphs[7].style).size, 12);

    apply_ok(
        editor,
        command::ChangeStyle{style_change::SetTextColor{SimpleColor{1, {1, 0, 0, 0}}}, 7, 12});
    const auto red = selection_style_summary(editor, styles, editor.content.glyphs[7].style);
    EXPECT_EQ(red.fill_color, (SummaryColor{1, {1, 0, 0, 0}}));

    // Bold switches to the page's own bold face of the family.
    apply_ok(editor, command::ChangeStyle{style_change::SetBold{true}, 13, 17});
    const layout::TextStyle& bold = styles[editor.content.glyphs[13].style];
    ASSERT_TRUE(bold.font);
    EXPECT_TRUE(bold.font->info().bold);
    EXPECT_FALSE(bold.synthetic_bold);
    EXPECT_EQ(bold.font_name, "F2");
    EXPECT_TRUE(selection_style_summary(editor, styles, editor.content.glyphs[13].style).bold);

    for (const float size : {0.0F, 10000.5F}) {
        EXPECT_TRUE(refusal(editor, command::ChangeStyle{style_change::SetFontSize{size}, 0, 1})
                        .starts_with("paramètre invalide : corps invalide : "));
    }
}

TEST(TextEditCommands, ScriptPositionsScaleAndRaise) {
    Opened opened = open_block(page_pdf(two_blocks), "Second");
    TextEditor& editor = opened.editor;
    apply_ok(
        editor, command::ChangeStyle{style_change::SetScript{ScriptPosition::Superscript}, 0, 1});
    const layout::TextStyle& raised = editor.content.styles[editor.content.glyphs[0].style];
    EXPECT_NEAR(raised.font_size, 7.8, 1e-4);
    EXPECT_NEAR(raised.rise, 4.2, 1e-4);
    apply_ok(editor, command::ChangeStyle{style_change::SetScript{ScriptPosition::Normal}, 0, 1});
    const layout::TextStyle& back = editor.content.styles[editor.content.glyphs[0].style];
    EXPECT_NEAR(back.font_size, 12, 1e-4);
    EXPECT_EQ(back.rise, 0);
    EXPECT_EQ(editor.content.styles.size(), 1U) << "the normal style interns back to the old one";
}

TEST(TextEditCommands, ParagraphSettings) {
    Opened opened = open_block(page_pdf(two_blocks), "Second");
    TextEditor& editor = opened.editor;
    apply_ok(editor, command::ReplaceRange{"abcd efg\nhij", 0, editor.content.glyphs.size()});
    ASSERT_EQ(editor.content.paragraphs.size(), 2U);
    // A range that ends just after the break stays in the first paragraph.
    apply_ok(editor, command::ChangeParagraphs{paragraph_setting::SpaceBefore{6}, 4, 9});
    EXPECT_EQ(editor.content.paragraphs[0].space_before, 6);
    EXPECT_EQ(editor.content.paragraphs[1].space_before, 0);
    apply_ok(editor, command::ChangeParagraphs{paragraph_setting::SpaceBefore{3}, 4, 10});
    EXPECT_EQ(editor.content.paragraphs[1].space_before, 3);

    const struct {
        ParagraphSetting setting;
        std::string expected;
    } cases[] = {
        {paragraph_setting::SpaceBefore{0}, "accepted"},
        {paragraph_setting::SpaceBefore{-0.0F}, "accepted"},
        {paragraph_setting::SpaceBefore{-0.5F},
         "paramètre invalide : espace avant invalide : -0.5"},
        {paragraph_setting::LeftIndent{-20}, "accepted"},
        {paragraph_setting::SetLineSpacing{LineSpacingMultiple{0.25F}}, "accepted"},
        {paragraph_setting::SetLineSpacing{LineSpacingMultiple{10}}, "accepted"},
        {paragraph_setting::SetLineSpacing{LineSpacingMultiple{0.2F}},
         "paramètre invalide : interligne invalide : Multiple(0.2)"},
        {paragraph_setting::SetLineSpacing{LineSpacingExact{2000}}, "accepted"},
        {paragraph_setting::SetLineSpacing{LineSpacingExact{2001}},
         "paramètre invalide : interligne invalide : 2001"},
        {paragraph_setting::SetLineSpacing{LineSpacingExact{0}},
         "paramètre invalide : interligne invalide : Exact(0.0)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(editor, command::ChangeParagraphs{c.setting, 0, 1}), c.expected);
    }

    apply_ok(
        editor, command::ChangeParagraphs{paragraph_setting::SetListKind{ListKind::Bullet}, 0, 1});
    apply_ok(editor, command::ChangeParagraphs{paragraph_setting::ShiftListLevel{3}, 0, 1});
    apply_ok(
        editor,
        command::ChangeParagraphs{paragraph_setting::SetListKind{ListKind::Numbered}, 0, 1});
    EXPECT_EQ(editor.content.paragraphs[0].list_kind, 1);
    EXPECT_EQ(editor.content.paragraphs[0].list_level, 3) << "a list keeps its level";
    apply_ok(editor, command::ChangeParagraphs{paragraph_setting::ShiftListLevel{9}, 0, 1});
    EXPECT_EQ(editor.content.paragraphs[0].list_level, 8);
    apply_ok(editor, command::ChangeParagraphs{paragraph_setting::ShiftListLevel{2}, 10, 11});
    EXPECT_EQ(editor.content.paragraphs[1].list_level, 0) << "not a list: the level stays";
}

TEST(TextEditCommands, WidthAlignmentAndCachedLayout) {
    Opened opened = open_block(page_pdf(two_blocks), "Second");
    TextEditor& editor = opened.editor;
    (void)compute_line_layout(editor);
    const auto kept = editor.line_layout;
    apply_ok(editor, command::SetAlignment{static_cast<TextAlignment>(editor.placement.alignment)});
    EXPECT_EQ(editor.line_layout, kept) << "an unchanged alignment keeps the layout";
    apply_ok(editor, command::SetWidth{editor.placement.width});
    EXPECT_FALSE(editor.line_layout) << "a width, even the same one, drops it";
    EXPECT_EQ(refusal(editor, command::SetWidth{100000}), "accepted");
    for (const float width : {100000.01F, 0.0F, -0.0F, -5.0F}) {
        EXPECT_TRUE(refusal(editor, command::SetWidth{width})
                        .starts_with("paramètre invalide : largeur invalide : "));
    }
}

TEST(TextEditCommands, RotationIsTheWantedOnScreenAngle) {
    Opened opened = open_block(page_pdf(two_blocks), "Second");
    TextEditor& editor = opened.editor;
    EXPECT_NEAR(editor_direction_angle(editor), 0, 1e-4);
    apply_ok(editor, command::SetRotation{30});
    EXPECT_NEAR(text_block_view_placement(editor).angle, 30, 1e-3);
    apply_ok(editor, command::SetRotation{-180});
    EXPECT_NEAR(std::fabs(editor_direction_angle(editor)), 180, 1e-3);
    EXPECT_EQ(
        refusal(editor, command::SetRotation{std::nanf("")}),
        "paramètre invalide : rotation invalide : NaN");
}

TEST(TextEditCommands, FrameHeightAndMoves) {
    Opened opened = open_block(page_pdf(two_blocks), "Second");
    TextEditor& editor = opened.editor;
    apply_ok(editor, command::SetFrameHeight{1, 2000});
    (void)compute_line_layout(editor);
    const auto kept = editor.line_layout;
    apply_ok(editor, command::SetFrameHeight{1, 2000});
    EXPECT_EQ(editor.line_layout, kept) << "the same fixed height keeps the layout";
    EXPECT_EQ(
        refusal(editor, command::SetFrameHeight{1, 2000.01F}),
        "paramètre invalide : hauteur du cadre invalide : 2000.01");
    EXPECT_EQ(
        refusal(editor, command::SetFrameHeight{1, 0}),
        "paramètre invalide : hauteur invalide : 0");
    const auto origin = editor.placement.origin;
    apply_ok(editor, command::MoveBlock{10, 20});
    EXPECT_FLOAT_EQ(editor.placement.origin[0], origin[0] + 10);
    EXPECT_FLOAT_EQ(editor.placement.origin[1], origin[1] - 20);
    EXPECT_EQ(
        refusal(editor, command::MoveBlock{INFINITY, 0}),
        "paramètre invalide : déplacement invalide");
}

TEST(CaretIndexAtPoint, NearestBoundaryOnTheNearestLine) {
    Opened opened = open_block(page_pdf(two_blocks), "Second");
    TextEditor& editor = opened.editor;
    const std::uint64_t n = editor.content.glyphs.size();
    // The line's baseline is at y = 500 on the page: 292 in the view.
    EXPECT_EQ(caret_index_at_point(editor, 0, 292), 0U) << "left of the line";
    EXPECT_EQ(caret_index_at_point(editor, 600, 292), n) << "far right";
    // Between "S" and "e": "S" is 8.004 wide at 12 pt in Helvetica.
    EXPECT_EQ(caret_index_at_point(editor, 72 + 8.004F + 1, 292), 1U);
    EXPECT_EQ(caret_index_at_point(editor, 72 + 3, 292), 0U);
}

TEST(IsWordCharAt, LettersApostrophesAndMarks) {
    TextEditor editor;
    const auto word_chars = [&](std::string_view text) {
        editor.content = text_content_from_plain_text(text, layout::TextStyle{});
        std::string out;
        for (std::uint64_t i = 0; i < editor.content.glyphs.size(); ++i) {
            out += is_word_char_at(editor, i) ? 'w' : '.';
        }
        return out;
    };
    EXPECT_EQ(word_chars("l'été"), "wwwww");
    EXPECT_EQ(word_chars("l'2"), "w.w");
    EXPECT_EQ(word_chars("x_1 y"), "www.w");
    EXPECT_EQ(word_chars("e\xCC\x81!"), "ww.");
    EXPECT_FALSE(is_word_char_at(editor, 99));
}

TEST(SplitGlyphsIntoParagraphs, BreaksBelongToNoRange) {
    const auto split = [](std::string_view text) {
        return split_glyphs_into_paragraphs(text_content_from_plain_text(text, {}).glyphs);
    };
    EXPECT_EQ(split("ab\nc"), (std::vector<GlyphRange>{{0, 2}, {3, 4}}));
    EXPECT_EQ(split("\n"), (std::vector<GlyphRange>{{0, 0}, {1, 1}}));
    EXPECT_EQ(split(""), (std::vector<GlyphRange>{{0, 0}}));
}

TEST(BuildEditorDisplayList, LinesItemsDecorationsAndBounds) {
    Opened opened = open_block(page_pdf(two_blocks), "Second");
    TextEditor& editor = opened.editor;
    apply_ok(editor, command::ChangeStyle{style_change::SetUnderline{true}, 0, 6});
    apply_ok(
        editor,
        command::ChangeStyle{style_change::SetBackground{SimpleColor{1, {1, 1, 0, 0}}}, 7, 12});
    const EditorDisplayList list = build_editor_display_list(editor);
    ASSERT_EQ(list.lines.size(), 1U);
    const DisplayLine& shown = list.lines[0];
    // "Second" underlined, " " plain, "block" highlighted, " here" plain.
    EXPECT_EQ(shown.items.size(), 4U);
    ASSERT_EQ(shown.strokes.size(), 1U);
    ASSERT_EQ(shown.backgrounds.size(), 1U);
    EXPECT_EQ(shown.backgrounds[0].rgb, (std::array<float, 3>{1, 1, 0}));
    // The underline lies just under the baseline, under "Second".
    EXPECT_NEAR(shown.strokes[0].corners[0][0], 72, 0.01);
    EXPECT_GT(shown.strokes[0].corners[0][1], 292);
    EXPECT_NEAR(shown.origin[0], 72, 0.01);
    EXPECT_NEAR(shown.origin[1], 292, 0.01);
    EXPECT_EQ(shown.first_glyph, 0U);
    EXPECT_EQ(shown.end_glyph, editor.content.glyphs.size());
    EXPECT_LT(shown.bounds[1], 292);
    EXPECT_GT(shown.bounds[3], 292);
    EXPECT_EQ(list.bounds, shown.bounds);
}

TEST(BuildEditorDisplayList, EmptyBlockHasNoLines) {
    const document::OpenDocument document = quorvane::testing::handle_over(page_pdf(two_blocks));
    const auto editor = open_text_editor_on_page(document, 0, NewTextBlockParams{}, "", 100, 100);
    ASSERT_TRUE(editor.has_value());
    const EditorDisplayList list = build_editor_display_list(*editor);
    for (const DisplayLine& shown : list.lines) {
        EXPECT_TRUE(shown.items.empty());
    }
    EXPECT_TRUE(std::isfinite(list.bounds[0]));
}

TEST(SelectionStyleSummary, SizesScalesAndStrokes) {
    TextEditor editor;
    layout::TextStyle zero;
    zero.font_size = 9;
    zero.matrix = {0, 0, 0, 0};
    layout::TextStyle doubled;
    doubled.font_size = 9;
    doubled.matrix = {2, 0, 0, 2};
    doubled.horizontal_scale = 0.8F;
    doubled.render_mode = 0;
    layout::TextStyle stroked = doubled;
    stroked.render_mode = 2;
    stroked.stroke_color = layout::TextColor{layout::GrayColor{0.5F}};
    stroked.line_width = 0.25F;
    const layout::StyleTable styles{zero, doubled, stroked};
    EXPECT_FLOAT_EQ(selection_style_summary(editor, styles, 0).size, 9);
    const StyleSummary second = selection_style_summary(editor, styles, 1);
    EXPECT_FLOAT_EQ(second.size, 18);
    EXPECT_FLOAT_EQ(second.horizontal_scale, 80);
    EXPECT_EQ(second.stroke_color.kind, -1);
    const StyleSummary last = selection_style_summary(editor, styles, 1000);
    EXPECT_EQ(last.stroke_color, (SummaryColor{0, {0.5F, 0, 0, 0}}));
    EXPECT_FLOAT_EQ(last.outline_thickness, 0.25F);
    EXPECT_TRUE(last.fill_and_stroke);
}

} // namespace
} // namespace quorvane::core::text_edit::api
