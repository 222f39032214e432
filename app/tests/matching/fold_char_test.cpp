#include "app/src/matching/fold_char.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::matching {
namespace {

struct FoldCase {
    char32_t in;
    bool match_case;
    char32_t out;
};

TEST(FoldCharForMatching, FoldsSpacesAndCaseAsTheSearchAsks) {
    const FoldCase cases[] = {
        // Every white space becomes a plain space, with or without case.
        {U'\t', true, U' '},
        {U'\r', false, U' '},
        {0x85, true, U' '},
        {0xA0, false, U' '},
        {0xA0, true, U' '},
        {0x3000, false, U' '},
        {0x3000, true, U' '},
        {0x1680, true, U' '},
        {0x2000, false, U' '},
        {0x200A, false, U' '},
        {0x202F, true, U' '},
        {0x205F, false, U' '},
        {0x2028, false, U' '},
        // Zero-width space is no white space in the Unicode sense.
        {0x200B, false, 0x200B},
        // ASCII letters.
        {U'A', false, U'a'},
        {U'A', true, U'A'},
        {U'z', false, U'z'},
        {U'@', false, U'@'},
        // Accented and other letters from U+00C0 up.
        {U'É', false, U'é'},
        {U'É', true, U'É'},
        {U'Ω', false, U'ω'},
        {U'Ж', false, U'ж'},
        // İ lower-cases to two characters: it stays itself.
        {0x130, false, 0x130},
        // Between 133 and 191 nothing but spaces changes.
        {U'§', false, U'§'},
        {U'µ', false, U'µ'},
        {0x00BF, false, 0x00BF},
        // No lower-case mapping.
        {U'中', false, U'中'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fold_char_for_matching(c.in, c.match_case), c.out)
            << "U+" << std::hex << static_cast<unsigned>(c.in) << " match_case " << c.match_case;
    }
}

} // namespace
} // namespace quorvane::app::matching
