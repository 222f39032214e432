#include "app/src/search/outline_titles.hpp"

#include "core/src/support/utf8.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::search {
namespace {

std::string utf8(const std::u32string& text) {
    return core::support::to_utf8(text);
}

TEST(OutlineTitles, EveryTitleIsFoldedANodeBeforeItsChildren) {
    const std::vector<OutlineNode> tree{
        {"A", {{"Bé", {{"Œuvre", {}}}}, {"C", {}}}},
        {"D Æther", {}},
    };
    std::vector<std::u32string> folded{U"déjà là"};
    fold_outline_titles(tree, folded);
    ASSERT_EQ(folded.size(), 6u);
    EXPECT_EQ(utf8(folded[0]), "déjà là") << "what was there stays";
    EXPECT_EQ(utf8(folded[1]), "a");
    EXPECT_EQ(utf8(folded[2]), "be");
    EXPECT_EQ(utf8(folded[3]), "oeuvre");
    EXPECT_EQ(utf8(folded[4]), "c");
    EXPECT_EQ(utf8(folded[5]), "d aether");
}

} // namespace
} // namespace quorvane::app::search
