// Style changes over ranges, fallback faces and label styles, frame geometry,
// on editors made in memory.
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/api/commands.hpp"
#include "core/src/text_edit/api/editor_fonts.hpp"
#include "core/src/text_edit/api/editor_geometry.hpp"
#include "core/src/text_edit/api/editor_text.hpp"
#include "core/src/text_edit/api/font_registry.hpp"
#include "core/src/text_edit/api/range_style.hpp"

#include "core/tests/text_edit/layout/standard_style.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quorvane::core::text_edit::api {
namespace {

// A subset font: it draws only ASCII letters, digits, space and '.'.
class SubsetFont final : public fonts::PdfFont {
public:
    SubsetFont() { info_.name = "Helvetica"; }
    [[nodiscard]] std::string_view name() const override { return "ABCDEF+Helvetica"; }
    [[nodiscard]] const fonts::FontInfo& info() const override { return info_; }
    [[nodiscard]] std::vector<fonts::DecodedGlyph> decode(std::string_view bytes) const override {
        std::vector<fonts::DecodedGlyph> out;
        for (const char c : bytes) {
            out.push_back({std::string(1, c), 1, static_cast<unsigned char>(c), 500, c == ' '});
        }
        return out;
    }
    [[nodiscard]] std::expected<std::string, fonts::EncodeError> encode(std::string_view text) const override {
        for (const char32_t c : support::decode_utf8(text)) {
            if (!(c < 0x80 && (std::isalnum(static_cast<int>(c)) != 0 || c == ' ' || c == '.'))) {
                return std::unexpected(fonts::EncodeError{c, false});
            }
        }
        return std::string(text);
    }
    [[nodiscard]] std::optional<std::string> problem() const override { return std::nullopt; }

private:
    fonts::FontInfo info_;
};

TextEditor editor_of(std::string_view text, layout::TextStyle style) {
    TextEditor editor;
    editor.content = text_content_from_plain_text(text, std::move(style));
    editor.placement.width = 400;
    editor.placement.origin = {72, 700};
    return editor;
}

layout::TextStyle subset_style() {
    layout::TextStyle style;
    style.font = std::make_shared<const SubsetFont>();
    style.font_size = 12;
    return style;
}

const layout::TextStyle& style_at(const TextEditor& editor, std::size_t glyph) {
    return editor.content.styles[editor.content.glyphs[glyph].style];
}

TEST(AssignFallbackFonts, MissingCharactersGetOneEmbeddedStylePerRun) {
    TextEditor editor = editor_of("ab", subset_style());
    ASSERT_TRUE(apply_text_edit_command(editor, command::InsertText{"\u20AC\u00E9\u00E8", 1}).has_value());
    ASSERT_EQ(editor.content.styles.size(), 2U);
    const layout::TextStyle& fallback = style_at(editor, 1);
    EXPECT_TRUE(fallback.substitute_font);
    EXPECT_TRUE(find_registered_font(fallback.font)) << "an embedded face of the program";
    EXPECT_EQ(style_at(editor, 2).font, fallback.font);
    EXPECT_EQ(editor.content.glyphs[0].style, 0U);
    EXPECT_EQ(editor.content.glyphs[4].style, 0U) << "the neighbours keep their style";
    // A character the font has, typed between them, splits the run.
    ASSERT_TRUE(apply_text_edit_command(editor, command::InsertText{"x", 2}).has_value());
    EXPECT_EQ(editor.content.glyphs[2].style, editor.content.glyphs[1].style)
        << "typed text takes the style of the glyph before";
}

TEST(AssignFallbackFonts, UndrawnCharactersNeverTriggerAFallback) {
    TextEditor editor = editor_of("a\tb\u00ADc", subset_style());
    assign_fallback_fonts(editor, 0, 100);
    EXPECT_EQ(editor.content.styles.size(), 1U);
}

TEST(ResolveEditorParagraphStyles, LabelsTheFontCannotDrawGetAStyle) {
    TextEditor editor = editor_of("item", subset_style());
    auto set_list = [&](ListKind kind, std::int32_t level) {
        ASSERT_TRUE(apply_text_edit_command(
                        editor, command::ChangeParagraphs{paragraph_setting::SetListKind{kind}, 0, 0})
                        .has_value());
        editor.content.paragraphs[0].list_level = static_cast<std::uint8_t>(level);
        discard_editor_layout(editor);
    };
    set_list(ListKind::Numbered, 0);
    EXPECT_FALSE(editor.content.paragraphs[0].label_style) << "digits and '.' are in the font";
    set_list(ListKind::Bullet, 0);
    ASSERT_TRUE(editor.content.paragraphs[0].label_style);
    const layout::TextStyle& label = editor.content.styles[*editor.content.paragraphs[0].label_style];
    EXPECT_TRUE(label.substitute_font);
    set_list(ListKind::NotAList, 0);
    EXPECT_FALSE(editor.content.paragraphs[0].label_style);
    EXPECT_EQ(editor.content.styles.size(), 1U) << "the label style is dropped with it";
}

TEST(RangeStyle, EmptyRangeAndInterning) {
    TextEditor editor = editor_of("abc", layout::testing::standard_style("Helvetica"));
    (void)compute_line_layout(editor);
    ASSERT_TRUE(set_underline_on_range(editor, 1, 1, true).has_value());
    EXPECT_EQ(editor.content.styles.size(), 1U);
    EXPECT_FALSE(editor.line_layout) << "an empty range still discards the layout";
    editor.content.glyphs[0].source_advance = 6;
    ASSERT_TRUE(set_underline_on_range(editor, 0, 3, false).has_value());
    EXPECT_EQ(editor.content.glyphs[0].source_advance, 6) << "the same style keeps the advances";
    ASSERT_TRUE(set_underline_on_range(editor, 0, 3, true).has_value());
    EXPECT_EQ(editor.content.styles.size(), 2U) << "one new style; style 0 always stays";
    EXPECT_EQ(editor.content.glyphs[0].style, 1U);
    EXPECT_FALSE(editor.content.glyphs[0].source_advance.has_value());
}

TEST(RangeStyle, ValueRefusals) {
    TextEditor editor = editor_of("abc", layout::testing::standard_style("Helvetica"));
    const auto message = [](const StyleResult& result) {
        return result.has_value() ? std::string("accepted") : error::to_string(result.error());
    };
    EXPECT_EQ(message(set_font_size_on_range(editor, 0, 1, 10000)), "accepted");
    EXPECT_EQ(message(set_font_size_on_range(editor, 0, 1, 0)), "paramètre invalide : corps invalide : 0");
    EXPECT_EQ(message(set_font_size_on_range(editor, 0, 1, 10000.5F)), "paramètre invalide : corps invalide : 10000.5");
    EXPECT_EQ(message(set_horizontal_scale_on_range(editor, 0, 1, 1)), "accepted");
    EXPECT_EQ(message(set_horizontal_scale_on_range(editor, 0, 1, 1000)), "accepted");
    EXPECT_EQ(message(set_horizontal_scale_on_range(editor, 0, 1, 0.99F)), "paramètre invalide : échelle invalide : 0.99 %");
    EXPECT_EQ(message(set_outline_on_range(editor, 0, 1, TextOutline{{}, 100, false})), "accepted");
    EXPECT_EQ(
        message(set_outline_on_range(editor, 0, 1, TextOutline{{}, 100.1F, false})),
        "paramètre invalide : épaisseur de contour invalide : 100.1");
    EXPECT_EQ(message(set_char_spacing_on_range(editor, 0, 1, 1001)), "paramètre invalide : espacement invalide : 1001");
    EXPECT_EQ(message(set_opacity_on_range(editor, 0, 1, NAN)), "paramètre invalide : opacité invalide : NaN");
    EXPECT_EQ(
        message(set_underline_on_range(editor, 2, 4, true)),
        "paramètre invalide : plage 2..4 hors du texte de 3 caractères");
}

TEST(RangeStyle, SizesScalesAndSpacingsKeepWhatIsShown) {
    layout::TextStyle style = layout::testing::standard_style("Helvetica");
    style.font_size = 12;
    style.script = 1;
    TextEditor editor = editor_of("abc", style);
    ASSERT_TRUE(set_font_size_on_range(editor, 0, 3, 12).has_value());
    EXPECT_NEAR(style_at(editor, 0).rise, 12 * 0.35 / 0.65, 1e-4);
    // A zero first column: the size is left as it was.
    layout::TextStyle flat = layout::testing::standard_style("Helvetica");
    flat.matrix = {0, 0, 0, 1};
    TextEditor flat_editor = editor_of("abc", flat);
    ASSERT_TRUE(set_font_size_on_range(flat_editor, 0, 3, 30).has_value());
    EXPECT_EQ(style_at(flat_editor, 0).font_size, 10);
    // From 100 % to 50 % the stored spacings double.
    TextEditor spaced = editor_of("a b", layout::testing::standard_style("Helvetica"));
    ASSERT_TRUE(set_char_spacing_on_range(spaced, 0, 3, 1).has_value());
    ASSERT_TRUE(set_horizontal_scale_on_range(spaced, 0, 3, 50).has_value());
    EXPECT_FLOAT_EQ(style_at(spaced, 0).char_spacing, 2);
    EXPECT_FLOAT_EQ(style_at(spaced, 0).horizontal_scale, 0.5F);
}

TEST(RangeStyle, OutlinesAndStrokedBold) {
    layout::TextStyle style = layout::testing::standard_style("Helvetica");
    style.render_mode = 2;
    style.stroke_color = style.fill_color;
    style.synthetic_bold = true;
    style.line_width = 0.3F; // 3 % of the size
    TextEditor editor = editor_of("abc", style);
    ASSERT_TRUE(set_text_color_on_range(editor, 0, 1, SimpleColor{1, {1, 0, 0, 0}}).has_value());
    EXPECT_EQ(style_at(editor, 0).stroke_color, (layout::TextColor{layout::RgbColor{1, 0, 0}}))
        << "a stroke in the fill colour follows it";
    ASSERT_TRUE(set_font_on_range(editor, 1, 2, 0, 2).has_value());
    EXPECT_FALSE(style_at(editor, 1).synthetic_bold);
    EXPECT_EQ(style_at(editor, 1).render_mode, 0) << "the thin stroke of the bold look goes";
    style.line_width = 1; // 10 %
    TextEditor thick = editor_of("abc", style);
    ASSERT_TRUE(set_font_on_range(thick, 0, 3, 0, 2).has_value());
    EXPECT_EQ(style_at(thick, 0).render_mode, 2);
    ASSERT_TRUE(set_outline_on_range(thick, 0, 3, std::nullopt).has_value());
    EXPECT_EQ(style_at(thick, 0).render_mode, 0);
    layout::TextStyle clipped = layout::testing::standard_style("Helvetica");
    clipped.render_mode = 4;
    TextEditor kept = editor_of("abc", clipped);
    ASSERT_TRUE(set_outline_on_range(kept, 0, 3, std::nullopt).has_value());
    EXPECT_EQ(style_at(kept, 0).render_mode, 4);
}

TEST(RangeStyle, WordSpacingOfAFontWithoutAOneByteSpace) {
    layout::TextStyle style = subset_style();
    TextEditor editor = editor_of("a b", style);
    ASSERT_TRUE(set_word_spacing_on_range(editor, 0, 3, 2).has_value());
    // The subset font's space takes word spacing: the spacing stays, the rest is extra.
    EXPECT_FLOAT_EQ(style_at(editor, 0).space_extra, 2);
    layout::TextStyle composite;
    composite.font = std::make_shared<const fonts::UnreadableFont>("X", fonts::FontInfo{}, "illisible");
    composite.font_size = 10;
    composite.word_spacing = 3;
    TextEditor other = editor_of("a b", composite);
    ASSERT_TRUE(set_word_spacing_on_range(other, 0, 3, 2).has_value());
    EXPECT_FLOAT_EQ(style_at(other, 0).word_spacing, 0);
    EXPECT_FLOAT_EQ(style_at(other, 0).space_extra, 2);
}

TEST(EditorGeometry, MovesTurnsAndViewPlacement) {
    TextEditor editor = editor_of("abc", layout::testing::standard_style("Helvetica"));
    auto blocks = std::make_shared<PageTextBlocks>();
    blocks->placement = layout::ViewPlacement{{0, 0, 612, 792}, 2, 1};
    blocks->user_unit = 1;
    editor.blocks = blocks;
    ASSERT_TRUE(move_text_block(editor, 10, 0).has_value());
    EXPECT_FLOAT_EQ(editor.placement.origin[0], 72);
    EXPECT_FLOAT_EQ(editor.placement.origin[1], 705);
    blocks->placement.rotation = 2;
    ASSERT_TRUE(move_text_block(editor, 10, 0).has_value());
    EXPECT_FLOAT_EQ(editor.placement.origin[0], 67);

    TextEditor flat = editor_of("abc", layout::testing::standard_style("Helvetica"));
    const BlockViewPlacement before = text_block_view_placement(flat);
    EXPECT_FLOAT_EQ(before.advance[0], 1);
    EXPECT_FLOAT_EQ(before.line_up[1], -1);
    EXPECT_FLOAT_EQ(before.angle, 0);
    const auto centre = [&](const TextEditor& e) {
        const LineLayout& l = compute_line_layout(e);
        const float w = e.placement.width / 2;
        const float h = (l.composed.top + l.composed.bottom) / 2;
        return std::array<float, 2>{
            l.composed.origin[0] + w * l.composed.x_axis[0] + h * l.composed.y_axis[0],
            l.composed.origin[1] + w * l.composed.x_axis[1] + h * l.composed.y_axis[1]};
    };
    const auto c0 = centre(flat);
    ASSERT_TRUE(rotate_text_block(flat, 30).has_value());
    EXPECT_NEAR(text_block_view_placement(flat).angle, 30, 1e-3);
    EXPECT_NEAR(style_at(flat, 0).matrix[1], std::sin(30 * 3.14159265F / 180), 1e-5)
        << "the glyphs turn with the frame";
    ASSERT_TRUE(rotate_text_block(flat, 60).has_value());
    const auto c1 = centre(flat);
    EXPECT_NEAR(c1[0], c0[0], 0.01);
    EXPECT_NEAR(c1[1], c0[1], 0.01);
    const auto origin = flat.placement.origin;
    ASSERT_TRUE(rotate_text_block(flat, 0.00005F).has_value());
    EXPECT_EQ(flat.placement.origin, origin);
}

TEST(EditorGeometry, DetachAndPortableContent) {
    layout::LayoutModel content = text_content_from_plain_text("fi", subset_style());
    for (auto& glyph : content.glyphs) {
        glyph.source_line = 0;
        glyph.source_run = 3;
        glyph.source_glyph = 7;
        glyph.source_advance = 5;
    }
    const layout::LayoutModel detached = detach_content_from_source(content);
    EXPECT_FALSE(detached.glyphs[0].source_line);
    EXPECT_FALSE(detached.glyphs[1].source_advance) << "a split ligature is measured again";
    content.glyphs.pop_back();
    EXPECT_EQ(detach_content_from_source(content).glyphs[0].source_advance, 5);

    layout::TextStyle italic = subset_style();
    italic.font_name = "F1";
    italic.fill_color = layout::TextColor{layout::NamedColor{"CS0", {0.5F}, std::nullopt}};
    const layout::LayoutModel portable =
        portable_editor_content(text_content_from_plain_text("abc", italic));
    const layout::TextStyle& moved = portable.styles[0];
    EXPECT_TRUE(find_registered_font(moved.font));
    EXPECT_TRUE(moved.substitute_font);
    EXPECT_TRUE(moved.font_name.empty());
    EXPECT_TRUE(std::holds_alternative<layout::RgbColor>(moved.fill_color.value));
}

} // namespace
} // namespace quorvane::core::text_edit::api
