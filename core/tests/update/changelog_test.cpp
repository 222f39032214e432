#include "core/src/update/changelog.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::update {
namespace {

TEST(ParseChangelog, ReadsReleasesGroupsAndEntries) {
    const auto log = parse_changelog(
        "# Journal\n"
        "- ignoré avant toute version\n"
        "## [Non publié]\n"
        "### Ajouté\n"
        "- à venir\n"
        "## [1.2.0] - 2026-11-17\n"
        "### Corrigé\n"
        "- première ligne\n"
        "  suite de l'entrée\n"
        "\n"
        "  texte ignoré après une ligne vide\n"
        "* autre entrée\n"
        "## 1.1.0 – 2026-01-02\n"
        "- hors groupe\n"
        "- encore\n"
        "### Fixes\n"
        "- dans le groupe inconnu\n"
        "## [1.2] - 2026-01-01\n"
        "## Unreleased - 2026-01-01\n"
        "[1.2.0]: https://example.org\n");
    ASSERT_EQ(log.releases.size(), 5u);
    EXPECT_FALSE(log.releases[0].version.has_value());
    EXPECT_FALSE(log.releases[0].version_unreadable);
    const auto& r120 = log.releases[1];
    EXPECT_EQ(fmt_release_version(*r120.version), "1.2.0");
    EXPECT_EQ(r120.date.value_or(""), "2026-11-17");
    ASSERT_EQ(r120.groups.size(), 1u);
    EXPECT_EQ(r120.groups[0].entries,
              (std::vector<std::string>{"première ligne\nsuite de l'entrée", "autre entrée"}));
    const auto& r110 = log.releases[2];
    EXPECT_EQ(r110.date.value_or(""), "2026-01-02") << "an en dash works like the hyphen";
    ASSERT_EQ(r110.groups.size(), 2u);
    EXPECT_EQ(r110.groups[0].name, "Modifié");
    EXPECT_EQ(r110.groups[0].entries.size(), 2u);
    EXPECT_EQ(r110.groups[1].entries, std::vector<std::string>{"dans le groupe inconnu"});
    EXPECT_TRUE(log.releases[3].version_unreadable);
    EXPECT_EQ(log.releases[3].date.value_or(""), "2026-01-01");
    EXPECT_FALSE(log.releases[4].date.has_value());

    std::vector<std::pair<std::uint64_t, std::string>> warnings;
    for (const auto& w : log.warnings) {
        warnings.emplace_back(w.line, w.message);
    }
    EXPECT_EQ(warnings, (std::vector<std::pair<std::uint64_t, std::string>>{
                            {14, "changement hors d'un groupe (### Ajouté…)"},
                            {16, "groupe inconnu « Fixes »"},
                            {18, "version illisible « 1.2 »"},
                        }));
}

TEST(ParseChangelog, ReadsOnlyTheFirstMebicharacter) {
    std::string text = "## 1.0.0\n### Ajouté\n- a\n";
    text += std::string(1'048'576 - text.size(), ' ');
    text += "\n## 2.0.0\n";
    EXPECT_EQ(parse_changelog(text).releases.size(), 1u);
}

} // namespace
} // namespace quorvane::core::update
