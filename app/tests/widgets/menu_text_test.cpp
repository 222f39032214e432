#include "app/src/widgets/menu_text.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::widgets {
namespace {

TEST(ShortenForMenu, CollapsesWhiteSpaceAndCutsLongTexts) {
    struct Case {
        std::string_view text;
        std::string_view want;
    };
    const Case cases[] = {
        {"short", "short"},
        {"  two\n\n words\t", "two words"},
        {"exactly twenty-four char", "exactly twenty-four char"},      // 24: kept
        {"exactly twenty-five chars", "exactly twenty-five char\u2026"}, // 25: cut
        {"the first twenty-three c and more", "the first twenty-three c\u2026"},
        {"twenty-three characters  then more", "twenty-three characters\u2026"}, // trailing space dropped
        {"\u00e9t\u00e9 \u00e9t\u00e9 \u00e9t\u00e9 \u00e9t\u00e9 \u00e9t\u00e9 \u00e9t\u00e9 \u00e9t\u00e9",
         "\u00e9t\u00e9 \u00e9t\u00e9 \u00e9t\u00e9 \u00e9t\u00e9 \u00e9t\u00e9 \u00e9t\u00e9\u2026"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shorten_for_menu(c.text), c.want) << "'" << c.text << "'";
    }
}

TEST(QualifyMessageId, AddsTheAreaUnlessTheIdIsOfIt) {
    EXPECT_EQ(qualify_message_id("cmd.pages.rotate-right", "context"), "cmd.pages.rotate-right@context");
    EXPECT_EQ(qualify_message_id("context.copy-image", "context"), "context.copy-image");
    EXPECT_EQ(qualify_message_id("contextual.x", "context"), "contextual.x@context");
}

} // namespace
} // namespace quorvane::app::widgets
