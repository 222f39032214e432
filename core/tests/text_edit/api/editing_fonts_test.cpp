#include "core/src/text_edit/api/editing_fonts.hpp"

#include "core/tests/text_edit/layout/synthetic_runs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::text_edit::api {
namespace {

using layout::testing::text_run;

// A fixed-pitch font whose encoding has no space at all.
class NoSpaceFont final : public fonts::PdfFont {
public:
    [[nodiscard]] std::string_view name() const override { return "NoSpace"; }
    [[nodiscard]] const fonts::FontInfo& info() const override { return info_; }
    [[nodiscard]] std::expected<std::string, fonts::EncodeError>
    encode(std::string_view text) const override {
        if (text.find(' ') != std::string_view::npos) {
            return std::unexpected(fonts::EncodeError{U' ', false});
        }
        return std::string(text);
    }
    [[nodiscard]] std::optional<std::string> problem() const override { return std::nullopt; }

private:
    fonts::FontInfo info_{.name = "NoSpace", .ascent = 700, .descent = -200, .fixed_pitch = true};
};

TEST(EditingFonts, CodeTablesKeepThePagesFirstCodes) {
    auto font = layout::testing::test_font();
    layout::InterpretedRun first = text_run("ab", 0, 0, 10, font);
    first.glyphs[0].text = "\xC3\xA9";
    first.glyphs[0].code = 0xE9;
    first.glyphs[1].text = "x";
    first.glyphs[1].code = 0x0102;
    first.glyphs[1].byte_end = first.glyphs[1].byte_start + 2;
    layout::InterpretedRun second = text_run("ab", 0, -20, 10, font);
    second.glyphs[0].text = "\xC3\xA9";
    second.glyphs[0].code = 0x82;
    second.glyphs[1].text = "y";
    second.glyphs[1].code = 0x11223344;
    second.glyphs[1].byte_start = 0;
    second.glyphs[1].byte_end = 6;
    const auto tables = build_code_by_text_tables(std::vector{first, second});
    const CodeByText& table = tables.at(font.get());
    EXPECT_EQ(table.at("\xC3\xA9"), "\xE9");
    EXPECT_EQ(table.at("x"), std::string("\x01\x02", 2));
    EXPECT_EQ(table.at("y"), "\x11\x22\x33\x44");
}

TEST(EditingFonts, WordGapsBetweenShownWords) {
    struct Case {
        const char* name;
        float second_word_at; // the first word "ab" ends at 10
        std::string first_word;
        std::optional<float> estimate;
    };
    const std::vector<Case> cases{
        {"gap of 0.3 sizes", 13, "ab", 300},
        {"gap of exactly 1.5 sizes", 25, "ab", std::nullopt},
        {"gap after a space glyph", 13, "a ", std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<layout::InterpretedRun> runs{
            text_run(c.first_word, 0, 0), text_run("cd", c.second_word_at, 0)};
        runs[0].style.horizontal_scale = 1;
        layout::TextBlock block;
        block.lines.push_back(layout::BlockLine{{{0, 0, 2}, {1, 0, 2}}, {}, {0, 0}, 20});
        const auto gaps = estimate_word_gaps(std::vector{block}, runs);
        const auto found = gaps.find(runs[0].style.font.get());
        if (c.estimate) {
            ASSERT_NE(found, gaps.end()) << c.name;
            EXPECT_NEAR(found->second, *c.estimate, 1e-3) << c.name;
        } else {
            EXPECT_EQ(found, gaps.end()) << c.name;
        }
    }
}

TEST(EditingFonts, EstimateIsTheTenthPercentile) {
    for (const auto& [count, expected] : {std::pair{9, 160.0F}, std::pair{20, 200.0F}}) {
        auto font = layout::testing::test_font();
        std::vector<layout::InterpretedRun> runs;
        layout::BlockLine line;
        float pen = 0;
        for (int i = 0; i <= count; ++i) {
            runs.push_back(text_run("w", pen, 0, 10, font));
            line.segments.push_back(layout::BlockSegment{static_cast<std::uint64_t>(i), 0, 1});
            pen += 5 + 1.6F + 0.2F * static_cast<float>(i); // gaps 1.6, 1.8, 2.0 …
        }
        layout::TextBlock block;
        block.lines.push_back(line);
        const auto gaps = estimate_word_gaps(std::vector{block}, runs);
        EXPECT_NEAR(gaps.at(font.get()), expected, 1e-2) << count;
    }
}

TEST(EditingFonts, SpaceWidthOnlyForFontsWithoutASpace) {
    auto no_space = std::make_shared<const NoSpaceFont>();
    auto with_space = layout::testing::test_font();
    std::vector<layout::InterpretedRun> runs{
        text_run("ab", 0, 0, 10, no_space),
        text_run("cd", 0, -20, 10, with_space),
        text_run("ef", 0, -40, 10, no_space)};
    struct Case {
        std::optional<float> gap;
        float expected;
    };
    // Without a gap estimate the space of the built-in monospace face (600)
    // stands in.
    for (const Case& c : {Case{150, 150}, Case{std::nullopt, 600}}) {
        std::vector<layout::InterpretedRun> wrapped = runs;
        std::unordered_map<FontIdentity, float> gaps;
        if (c.gap) {
            gaps[no_space.get()] = *c.gap;
            gaps[with_space.get()] = *c.gap;
        }
        wrap_page_fonts(wrapped, build_code_by_text_tables(wrapped), gaps);
        EXPECT_EQ(wrapped[0].style.font, wrapped[2].style.font);
        EXPECT_NE(wrapped[0].style.font, no_space);
        EXPECT_EQ(*wrapped[0].style.font->encode(" "), space_marker);
        EXPECT_NEAR(wrapped[0].style.font->decode(space_marker)[0].width, c.expected, 0.1);
        EXPECT_EQ(*wrapped[1].style.font->encode(" "), " ");
    }
}

} // namespace
} // namespace quorvane::core::text_edit::api
