#include "core/src/text_edit/api/font_names.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::text_edit::api {
namespace {

TEST(FontNames, FamilyKeys) {
    const struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"ArialMT", "arial"},
        {"TimesNewRomanPS-BoldItalicMT", "timesnewroman"},
        {"CourierNewPSMT", "couriernew"},
        {"Arial,Bold", "arial"},
        {"ABCDEF+Calibri-Bold", "calibri"},
        {"Minion Pro Bold", "minionpro"},
        {"Helvetica-Bold", "helvetica"},
        {"ABCDEF+Helvetica", "helvetica"},
        {"MT", "mt"},
        {"Bold", "bold"},
        {"AbCdEf+Arial", "abcdef"},
        {"ABCDE+Arial", "abcde"},
        {"Garamond_Premier Italic", "garamondpremier"},
        {"FooBoldRegularMT", "foo"},
        {"---", "---"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split_font_name_family_style(c.name), c.key);
    }
    // Spaces stay when the name is not split first.
    EXPECT_EQ(parse_style_words_from_font_name("Minion Pro Bold"), "minion pro ");
    EXPECT_EQ(parse_style_words_from_font_name("-,+Serif-Bold"), "serif");
}

TEST(FontNames, FallbackCandidates) {
    using List = std::vector<std::string>;
    const List helvetica{"helvetica", "arial", "liberationsans", "arimo"};
    EXPECT_EQ(fallback_family_candidates("Helvetica"), helvetica);
    EXPECT_EQ(fallback_family_candidates("Helvetica-Bold"), helvetica);
    EXPECT_EQ(fallback_family_candidates("ABCDEF+Helvetica"), helvetica);
    EXPECT_EQ(
        fallback_family_candidates("TimesNewRomanPSMT"),
        (List{"timesnewroman", "times", "liberationserif", "tinos"}));
    EXPECT_EQ(fallback_family_candidates("Cambria-Italic"), (List{"cambria", "caladea"}));
    EXPECT_EQ(fallback_family_candidates("Garamond"), List{"garamond"});
    EXPECT_EQ(fallback_family_candidates("LiberationSans"), List{"liberationsans"});
    EXPECT_EQ(fallback_family_candidates(""), List{""});
}

} // namespace
} // namespace quorvane::core::text_edit::api
