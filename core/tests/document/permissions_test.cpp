#include "core/src/document/permissions.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace quorvane::core::document {
namespace {

constexpr unsigned long bit(int n) {
    return 1UL << (n - 1);
}

// The reserved bits a real /P carries (7, 8 and 13 to 32), with none of the
// permission bits the summary reads.
constexpr unsigned long reserved = 0xFFFFF0C0UL;

struct Case {
    std::string_view name;
    int revision;
    unsigned long in_force;
    unsigned long user;
    DocumentPermissions expected;
};

TEST(PermissionsFromWords, Rules) {
    const unsigned long everything = reserved | all_permission_bits;
    const Case cases[] = {
        {"no_security_handler", -1, 0, 0, {}},
        {"all_bits_in_force", 3, everything, reserved, {}},
        {"revision_3_nothing",
         3,
         reserved,
         reserved,
         {false, false, false, false, false, false, false}},
        {"revision_3_print_without_bit_12",
         3,
         reserved | bit(3),
         reserved | bit(3),
         {true, false, false, false, false, false, false}},
        {"revision_3_print_with_bit_12",
         3,
         reserved | bit(3) | bit(12),
         reserved | bit(3) | bit(12),
         {true, true, false, false, false, false, false}},
        {"revision_3_fill_forms_by_bit_9_assemble_by_bit_11",
         3,
         reserved | bit(9) | bit(11),
         reserved | bit(9) | bit(11),
         {false, false, false, false, false, true, true}},
        {"revision_3_copy_modify_annotate",
         4,
         reserved | bit(4) | bit(5) | bit(6),
         reserved | bit(4) | bit(5) | bit(6),
         {false, false, true, true, true, true, true}},
        {"revision_2_ignores_bits_9_to_12",
         2,
         reserved | bit(9) | bit(10) | bit(11) | bit(12),
         reserved | bit(9) | bit(10) | bit(11) | bit(12),
         {false, false, false, false, false, false, false}},
        {"revision_2_follows_print_modify_annotate",
         2,
         reserved | bit(3) | bit(4) | bit(6),
         reserved | bit(3) | bit(4) | bit(6),
         {true, true, false, true, true, true, true}},
        // The words in force are only checked for "everything"; the rest
        // comes from the user permissions.
        {"user_word_decides",
         3,
         reserved | bit(3) | bit(4) | bit(5) | bit(6),
         reserved | bit(5),
         {false, false, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(permissions_from_words(c.revision, c.in_force, c.user), c.expected);
    }
}

} // namespace
} // namespace quorvane::core::document
