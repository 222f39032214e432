#include "core/src/font_mapping/glyph_names.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvane::core::font_mapping {
namespace {

TEST(GlyphNameLists, HoldThePublishedLists) {
    const GlyphNameLists& lists = glyph_name_lists();
    EXPECT_EQ(lists.adobe.size(), 4281u);
    EXPECT_EQ(lists.dingbats.size(), 202u); // the 201 dingbats and space
    EXPECT_EQ(lists.adobe.at("A"), "A");
}

TEST(GlyphNameToUnicode, FollowsTheNamingRules) {
    struct Case {
        const char* name;
        bool dingbats;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"Aacute.sc", false, "\xC3\x81"},
        {"f_f_i", false, "ffi"},
        {"uni00410042", false, "AB"},
        {"uni0041004", false, std::nullopt},
        {"uniD800", false, std::nullopt},
        {"u1F600", false, "\xF0\x9F\x98\x80"},
        {"u12", false, std::nullopt},
        {"f_xyz", false, std::nullopt},
        {"a1", false, std::nullopt},
        {"a1", true, "\xE2\x9C\x81"},
        {".notdef", false, std::nullopt},
        {"space", false, " "},
        {"Euro", false, "\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyph_name_to_unicode(c.name, c.dingbats), c.text) << c.name;
    }
}

TEST(ParseGlyphList, SkipsCommentsAndInvalidCodes) {
    const auto list = parse_glyph_list("# comment\nA;0041\nbad;D800\npair;0066 0069\nA;0042\n\n");
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.at("A"), "B");
    EXPECT_EQ(list.at("pair"), "fi");
}

} // namespace
} // namespace quorvane::core::font_mapping
