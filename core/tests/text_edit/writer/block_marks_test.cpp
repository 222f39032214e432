#include "core/src/text_edit/writer/block_marks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvane::core::text_edit::writer {
namespace {

TEST(FormatBlockProperties, PlainAndBulletedParagraphs) {
    BlockMarkProperties properties;
    properties.origin_x = 72;
    properties.origin_y = 700;
    properties.width = 300;
    properties.paragraphs.resize(2);
    properties.paragraphs[1].list_kind = 0;
    EXPECT_EQ(
        format_block_properties(properties),
        "<</V 1 /O [72 700] /W 300 /A 0 /LS 0 /LZ 0 /FI 0 /P [<<>> <</K 0 /LV 0>>]>>");
}

TEST(FormatBlockProperties, OptionalKeysOnlyWhenTheyApply) {
    BlockMarkProperties properties;
    EXPECT_EQ(format_block_properties(properties), "<</V 1 /O [0 0] /W 0 /A 0 /LS 0 /LZ 0 /FI 0 /P []>>");
    properties.height = 120.5F;
    properties.fit = 0.8F;
    properties.line_breaks = {3, 9};
    properties.soft_breaks = {14};
    properties.alignment = 3;
    properties.ls = 1.2F;
    ParagraphLayout exact;
    exact.spacing = ParagraphLayout::Spacing::Exact;
    exact.spacing_value = 14;
    exact.left_indent = 20;
    exact.space_before = -0.0F;
    ParagraphLayout other;
    other.spacing = ParagraphLayout::Spacing::Multiple;
    other.spacing_value = 1.5F;
    other.space_after = 0.1234567F;
    other.right_indent = std::numeric_limits<float>::quiet_NaN();
    other.first_line_indent = -12;
    other.list_kind = 1;
    other.list_level = 2;
    properties.paragraphs = {exact, other};
    EXPECT_EQ(
        format_block_properties(properties),
        "<</V 1 /O [0 0] /W 0 /A 3 /LS 1.2 /LZ 0 /FI 0 /H 120.5 /Fit 0.8 /LB [3 9] /WB [14] "
        "/P [<</S [2 14] /L 20>> <</S [1 1.5] /AF 0.123457 /R 0 /I -12 /K 1 /LV 2>>]>>");
}

} // namespace
} // namespace quorvane::core::text_edit::writer
