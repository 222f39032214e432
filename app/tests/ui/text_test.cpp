// Text layout (wrap width, row limit, overflow character) on fixed glyph
// widths, and the fonts compiled into the program.
#include "app/src/ui/fonts.hpp"
#include "app/src/ui/galley.hpp"
#include "app/src/ui/testing/harness.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace ui = quorvane::app::ui;
using ui::LayoutJob;

constexpr float inf = std::numeric_limits<float>::infinity();

// Every character 10 points wide (20 in the bigger section font), rows 20 high.
class FixedMetrics final : public ui::GlyphMetrics {
public:
    ui::FontMetrics font_metrics(const ui::FontId& font) const override {
        const float s = font.size / 10.0f;
        return {15.0f * s, -5.0f * s, 20.0f * s};
    }
    float advance(const ui::FontId& font, char32_t) const override { return font.size; }
};

struct LayoutCase {
    std::string_view name;
    std::string text;
    float wrap;
    std::uint32_t max_rows;
    bool break_anywhere;
    std::string overflow;
    std::string shown; // rows joined by line feeds
    std::vector<float> widths;
    bool elided;
};

// Test output names the case, not the bytes of the record.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

const LayoutCase layout_cases[] = {
    {"no_wrap", "hello world", inf, 99, false, "…", "hello world", {110}, false},
    {"wrap_at_space", "hello world", 60, 99, false, "…", "hello \nworld", {50, 50}, false},
    {"trailing_spaces_hang", "ab    cd", 40, 99, false, "…", "ab    \ncd", {20, 20}, false},
    {"long_word_breaks_anywhere",
     "abcdefghij",
     45,
     99,
     false,
     "…",
     "abcd\nefgh\nij",
     {40, 40, 20},
     false},
    {"break_anywhere_ignores_spaces", "ab cd ef", 45, 99, true, "…", "ab c\nd ef", {40, 40}, false},
    {"line_feed_breaks", "a\nbc", inf, 99, false, "…", "a\nbc", {10, 20}, false},
    {"one_row_cut_with_mark", "abcdefghij", 55, 1, true, "…", "abcd…", {50}, true},
    {"one_row_drops_space_before_mark", "hello world", 60, 1, true, "…", "hello…", {60}, true},
    {"two_rows_of_words", "aaa bbb ccc", 35, 2, false, "…", "aaa \nbb…", {30, 30}, true},
    {"line_feed_past_limit", "abc\ndef", inf, 1, false, "…", "abc…", {40}, true},
    {"fits_exactly_not_elided", "abcde", 50, 1, true, "…", "abcde", {50}, false},
    {"empty_mark_just_cuts", "abcdefghij", 55, 1, true, "", "abcde", {50}, true},
    {"longer_mark", "abcdefghij", 55, 1, true, "...", "ab...", {50}, true},
    {"no_rows_at_all", "abc", 100, 0, false, "…", "", {}, true},
    {"empty_text", "", 100, 1, false, "…", "", {0}, false},
    {"multibyte_characters", "éèà", inf, 9, false, "…", "éèà", {30}, false},
};

class TextLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayout, WrapRowLimitAndOverflowCharacter) {
    const LayoutCase& c = GetParam();
    LayoutJob job =
        LayoutJob::simple(c.text, ui::FontId::proportional(10.0f), ui::Color32::black(), c.wrap);
    job.max_rows = c.max_rows;
    job.break_anywhere = c.break_anywhere;
    job.overflow_character = c.overflow;
    const FixedMetrics metrics;
    const ui::Galley g = ui::layout_galley(job, metrics);
    EXPECT_EQ(g.shown_text(), c.shown);
    std::vector<float> widths;
    for (const auto& row : g.rows) {
        widths.push_back(row.rect.width());
    }
    EXPECT_EQ(widths, c.widths);
    EXPECT_EQ(g.elided, c.elided);
    EXPECT_FLOAT_EQ(g.size().y, 20.0f * static_cast<float>(g.rows.size()));
}

INSTANTIATE_TEST_SUITE_P(Galley, TextLayout, ::testing::ValuesIn(layout_cases), [](const auto& p) {
    return std::string(p.param.name);
});

TEST(Galley, SectionsAlignmentAndCursorPositions) {
    const FixedMetrics metrics;
    LayoutJob job;
    job.append("ab", 0.0f, {.font = ui::FontId::proportional(10.0f)});
    job.append(
        "CD", 5.0f, {.font = ui::FontId::proportional(20.0f)}); // bigger, after a 5-point space
    job.wrap_width = 100.0f;
    job.halign = ui::Align::Center;
    const ui::Galley g = ui::layout_galley(job, metrics);
    ASSERT_EQ(g.rows.size(), 1u);
    const auto& row = g.rows[0];
    EXPECT_FLOAT_EQ(row.rect.width(), 65.0f);                 // 10 + 10 + 5 + 20 + 20
    EXPECT_FLOAT_EQ(row.rect.min.x, (100.0f - 65.0f) / 2.0f); // centred in the wrap width
    EXPECT_FLOAT_EQ(row.rect.height(), 40.0f);                // the tallest section
    EXPECT_FLOAT_EQ(row.baseline, 30.0f);                     // its ascent
    EXPECT_FLOAT_EQ(g.rows[0].glyphs[2].x, 17.5f + 25.0f);
    EXPECT_FLOAT_EQ(g.cursor_rect(2).min.x, 17.5f + 25.0f); // before "C"
    EXPECT_EQ(g.cursor_at({17.5f + 26.0f, 5.0f}), 2u);      // left half of "C"
    EXPECT_EQ(g.cursor_at({17.5f + 36.0f, 5.0f}), 3u);      // right half of "C"
    EXPECT_EQ(g.cursor_at({999.0f, 5.0f}), 4u);             // past the end
}

TEST(Galley, CursorAcrossRows) {
    const FixedMetrics metrics;
    const ui::Galley g = ui::layout_galley(
        LayoutJob::simple("ab\ncd", ui::FontId::proportional(10.0f), {}, inf), metrics);
    EXPECT_EQ(g.row_of(1), 0u);
    EXPECT_EQ(g.row_of(3), 1u);
    EXPECT_EQ(g.cursor_rect(3).min, (ui::Vec2{0.0f, 20.0f}));
    EXPECT_EQ(g.cursor_at({14.0f, 25.0f}), 4u);
    EXPECT_EQ(g.cursor_at({1.0f, 25.0f}), 3u);
}

TEST(Utf8, DecodingNeverFails) {
    struct Case {
        std::string bytes;
        std::vector<char32_t> points;
    };
    const Case cases[] = {
        {"a\xC3\xA9", {U'a', 0xE9}},
        {"\xE2\x80\xA6", {0x2026}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},                         // cut short
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},             // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}, // surrogate
        {"\xFF"
         "a",
         {0xFFFD, U'a'}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        for (std::size_t pos = 0; pos < c.bytes.size();) {
            got.push_back(ui::next_code_point(c.bytes, pos));
        }
        EXPECT_EQ(got, c.points);
    }
    std::string out;
    ui::append_utf8(out, 0x20AC);
    ui::append_utf8(out, 0xD800);
    EXPECT_EQ(out, "\xE2\x82\xAC\xEF\xBF\xBD");
}

TEST(Fonts, CompiledInFamiliesFallBackFaceByFace) {
    const ui::FontDefinitions defs = ui::FontDefinitions::builtin();
    for (const char* face :
         {"Inter-Regular", "Inter-Medium", "Inter-SemiBold", "Hack", "NotoSansSymbols2-Regular"}) {
        ASSERT_TRUE(defs.font_data.contains(face)) << face;
        EXPECT_FALSE(defs.font_data.at(face).bytes.empty()) << face;
    }
    EXPECT_TRUE(defs.has_family(ui::FontFamily::named("phosphor")));
    EXPECT_TRUE(defs.has_family(ui::FontFamily::monospace()));
    if (defs.font_data.at("phosphor").bytes.empty()) {
        GTEST_SKIP() << "the Phosphor font was not found at build time (run scripts/setup)";
    }
    ui::testing::Harness h;
    const ui::FontId body = ui::FontId::proportional(13.0f);
    // An icon code point: not in Inter, found in the Phosphor face that
    // follows it; baked once a text asks for it.
    const char32_t arrow_clockwise = 0xE036;
    h.run_until_settled([&](ui::Context& ctx) { (void)ctx.layout_no_wrap("\uE036", body, {}); });
    EXPECT_TRUE(h.font_has_glyph(body, arrow_clockwise));
    // The submenu mark comes from the symbol font.
    EXPECT_TRUE(h.font_has_glyph(body, 0x23F5));
    // Above the Basic Multilingual Plane nothing is baked: the replacement is drawn.
    EXPECT_FALSE(h.font_has_glyph(body, 0x1F600));
    const auto g = h.ctx().layout_no_wrap("\U0001F600", body, {});
    ASSERT_EQ(g->rows.size(), 1u);
    EXPECT_EQ(g->rows[0].glyphs.size(), 1u);
}

TEST(Fonts, SizesAreBakedOnDemandAndRowHeightsFollowTheSize) {
    ui::testing::Harness h;
    const ui::FontId big = ui::FontId::proportional(37.0f);
    const ui::FontId small = ui::FontId::proportional(18.5f);
    const std::size_t before = h.ctx().stats().baked_fonts;
    h.run_until_settled([&](ui::Context& ctx) { (void)ctx.layout_no_wrap("Texte", big, {}); });
    EXPECT_EQ(h.ctx().stats().baked_fonts, before + 1);
    const float big_row = h.ctx().font_metrics(big).row_height;
    const float small_row = h.ctx().font_metrics(small).row_height;
    EXPECT_NEAR(big_row / small_row, 2.0f, 0.15f); // glyph metrics are whole pixels
    // Widths scale with the size too.
    const float big_w = h.ctx().layout_no_wrap("Texte", big, {})->size().x;
    const float small_w = h.ctx().layout_no_wrap("Texte", small, {})->size().x;
    EXPECT_NEAR(big_w / small_w, 2.0f, 0.15f);
}

TEST(Fonts, NewDefinitionsTakeEffectFromTheNextPass) {
    ui::testing::Harness h;
    ui::FontDefinitions defs = ui::FontDefinitions::builtin();
    defs.families.emplace_back(
        ui::FontFamily::named("semibold"), std::vector<std::string>{"Inter-SemiBold", "phosphor"});
    h.run([&](ui::Context& ctx) { ctx.set_fonts(defs); });
    EXPECT_TRUE(h.output().repaint_delay.has_value());
    bool found = false;
    h.run([&](ui::Context& ctx) {
        found = ctx.font_definitions().has_family(ui::FontFamily::named("semibold"));
    });
    EXPECT_TRUE(found);
    const ui::FontId semibold{40.0f, ui::FontFamily::named("semibold")};
    const ui::FontId regular = ui::FontId::proportional(40.0f);
    const std::string text = "Gras et maigre";
    h.run_until_settled([&](ui::Context& ctx) {
        (void)ctx.layout_no_wrap(text, semibold, {});
        (void)ctx.layout_no_wrap(text, regular, {});
    });
    // Semi-bold glyphs are wider than regular ones.
    EXPECT_GT(
        h.ctx().layout_no_wrap(text, semibold, {})->size().x,
        h.ctx().layout_no_wrap(text, regular, {})->size().x);
}

} // namespace
