#include "app/src/diagnostics/path_masking.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::diagnostics {
namespace {

TEST(PathMasking, FolderPassThenHomePass) {
    const auto with_home =
        masked_folder_table(std::nullopt, std::nullopt, std::nullopt, "/home/alice/");
    const auto without =
        masked_folder_table(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    struct Case {
        const char* name;
        const std::vector<MaskedFolder>* table;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"home", &with_home, "/home/alice/docs/a.pdf", "<DOSSIER_PERSONNEL>/docs/a.pdf"},
        {"home_capitals", &with_home, "/HOME/ALICE/docs", "<DOSSIER_PERSONNEL>/docs"},
        {"letter_after_is_the_home_pass", &with_home, "/home/alicette/x", "<DOSSIER_PERSONNEL>/x"},
        {"folder_pass_has_no_before_rule", &with_home, "x/home/alice", "x<DOSSIER_PERSONNEL>"},
        {"home_unset", &without, "/home/bob/Documents", "<DOSSIER_PERSONNEL>/Documents"},
        {"space_ends_unix_names", &without, "/home/bob and more", "<DOSSIER_PERSONNEL> and more"},
        {"windows_local",
         &without,
         "C:\\Users\\Jean Dupont\\AppData\\Local\\Temp",
         "<LOCALAPPDATA>\\Temp"},
        {"windows_roaming", &without, "c:/users/Jean/appdata/roaming/x", "<APPDATA>/x"},
        {"windows_other", &without, "D:\\Users\\Jean\\Desktop", "<DOSSIER_PERSONNEL>\\Desktop"},
        {"public", &without, "C:\\Users\\Public\\Documents", "C:\\Users\\Public\\Documents"},
        {"after_a_letter", &without, "x/home/bob", "x/home/bob"},
        {"after_a_colon", &without, "see:/home/bob", "see:<DOSSIER_PERSONNEL>"},
        {"after_a_dash", &without, "a-/home/bob", "a-/home/bob"},
        {"empty_name", &without, "/home/", "/home/"},
        {"name_stops_at_quote", &without, "'/home/bob'", "'<DOSSIER_PERSONNEL>'"},
        {"untouched", &without, "nothing to see", "nothing to see"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mask_user_paths(c.text, *c.table), c.expected) << c.name;
    }
}

TEST(PathMasking, TableOrderAndShortValues) {
    const auto table = masked_folder_table("/home/a/.local/share", "/roam", "/", "/home/a");
    ASSERT_EQ(table.size(), 3u); // "/" is left out
    EXPECT_EQ(table[0].value, "/home/a/.local/share");
    EXPECT_EQ(table[1].value, "/home/a");
    EXPECT_EQ(table[2].value, "/roam");
    EXPECT_EQ(mask_user_paths("/home/a/.local/share/x", table), "<LOCALAPPDATA>/x");
    EXPECT_TRUE(masked_folder_table(std::nullopt, std::nullopt, std::nullopt, "abc").empty());
}

} // namespace
} // namespace quorvane::app::diagnostics
