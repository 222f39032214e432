#include "app/src/catalogue/catalogue_search.hpp"
#include "app/src/catalogue/command_catalogue.hpp"
#include "app/src/i18n/translate.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quorvane::app::catalogue {
namespace {

using i18n::UiLanguage;

TEST(CommandCatalogue, HoldsTheSearchableToolsOnceEach) {
    const auto catalogue = command_catalogue();
    ASSERT_EQ(catalogue.size(), 71u);
    EXPECT_EQ(catalogue.front().key, "reduce");
    EXPECT_EQ(catalogue.front().icon, U'\uE09A');
    EXPECT_EQ(catalogue.back().key, "all-tools");
    std::set<std::string_view> keys;
    for (const auto& entry : catalogue) {
        EXPECT_TRUE(keys.insert(entry.key).second) << "duplicate key " << entry.key;
        EXPECT_FALSE(entry.from_menu);
        // Only the task groups of the gallery carry a gallery pair.
        const bool gallery_group = entry.task_group >= 6 && entry.task_group <= 8;
        EXPECT_EQ(entry.gallery.has_value(), gallery_group) << entry.key;
        EXPECT_NE(entry.task_group, 255) << entry.key;
    }
    for (const char* left_out : {"sign-received", "annotate-select", "hand"}) {
        EXPECT_EQ(find_catalogue_entry(left_out), nullptr) << left_out;
    }
    // The same object comes back: the catalogue is built once.
    EXPECT_EQ(command_catalogue().data(), catalogue.data());
    const auto* crop = find_catalogue_entry("crop");
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(crop->command, (CatalogCommand{21, 1}));
}

TEST(CommandCatalogue, EveryTextExistsInTheFiveLanguages) {
    for (const auto& entry : command_catalogue()) {
        std::vector<std::string_view> ids{entry.label_id, entry.description_id, entry.synonyms_id};
        if (!entry.path_id.empty()) {
            ids.push_back(entry.path_id);
        }
        if (entry.gallery) {
            ids.push_back(entry.gallery->label);
            ids.push_back(entry.gallery->detail);
        }
        for (const auto id : ids) {
            for (const UiLanguage language : i18n::all_ui_languages) {
                const auto text = i18n::format_message_in_language(language, id, {});
                EXPECT_TRUE(text.has_value() && !text->empty())
                    << id << " in " << i18n::language_code(language);
            }
        }
    }
}

TEST(NormalizeSearchText, FoldsCaseAccentsAndSeparators) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Réduire la taille", "reduire la taille"},
        {"ÉDITION", "edition"},
        {"Straße", "strasse"},
        {"Œuvre Æther", "oeuvre aether"},
        {"Ça, ñ, ÿ", "ca n y"},
        {"Combiner des fichiers…", "combiner des fichiers"},
        {"  --mot-composé--  ", "mot compose"},
        {"a\u00A0b\u202Fc", "a b c"},
        {"…, - !", ""},
        {"", ""},
        {"PDF/UA 2", "pdf ua 2"},
        {"Größe ²", "grosse ²"},
        {"x±y", "x y"},
        {"Ωμέγα", "ωμέγα"},
        {"ª", "ª"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalize_search_text(c.in), c.out) << c.in;
    }
}

TEST(StripTrailingEllipsis, RemovesEllipsisCharactersThenRunsOfDots) {
    EXPECT_EQ(strip_trailing_ellipsis("Imprimer…"), "Imprimer");
    EXPECT_EQ(strip_trailing_ellipsis("Imprimer……"), "Imprimer");
    EXPECT_EQ(strip_trailing_ellipsis("Print..."), "Print");
    EXPECT_EQ(strip_trailing_ellipsis("Print......"), "Print");
    EXPECT_EQ(strip_trailing_ellipsis("Print.."), "Print..");
    EXPECT_EQ(strip_trailing_ellipsis("Print...…"), "Print");
}

int score(std::string_view key, std::string_view query, UiLanguage current) {
    const auto* entry = find_catalogue_entry(key);
    EXPECT_NE(entry, nullptr) << key;
    return entry == nullptr ? -1 : score_catalogue_entry(*entry, query, current);
}

TEST(ScoreCatalogueEntry, MatchesInEveryLanguageAndPrefersTheCurrentOne) {
    struct Case {
        const char* key;
        const char* query;
        UiLanguage current;
        int score;
    };
    const Case cases[] = {
        // The French label while the interface speaks English.
        {"highlight", "Surligner", UiLanguage::English, 65},
        {"highlight", "Highlight", UiLanguage::English, 70},
        {"highlight", "Surligner", UiLanguage::French, 70},
        // A synonym of the current language outranks a label prefix.
        {"ink", "pencil", UiLanguage::English, 65},
        {"ink", "freeh", UiLanguage::English, 60},
        // Word beginnings in reverse order.
        {"insert-blank", "page bl", UiLanguage::English, 50},
        {"insert-blank", "page bl", UiLanguage::German, 45},
        // A synonym prefix, and word beginnings of a synonym.
        {"ink", "penc", UiLanguage::English, 45},
        {"fit-page", "page who", UiLanguage::English, 40},
        {"measure", "rul", UiLanguage::English, 45},
        // The gallery label counts as a synonym when it differs from the label.
        {"convert-document", "convert", UiLanguage::English, 65},
        // Description words.
        {"fit-width", "window zoom", UiLanguage::English, 20},
        {"night-mode", "tones dark", UiLanguage::English, 20},
        // Trailing ellipsis of a label does not count.
        {"print", "print", UiLanguage::English, 70},
        // Nothing to match.
        {"print", "…, - !", UiLanguage::English, 0},
        {"print", "", UiLanguage::English, 0},
        {"print", "zzz", UiLanguage::English, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(score(c.key, c.query, c.current), c.score)
            << c.key << " / " << c.query << " / " << i18n::language_code(c.current);
    }
}

TEST(ScoreCatalogueEntry, CaseAndAccentsDoNotChangeTheScore) {
    for (const char* query : {"réduire", "REDUIRE", "Reduire", "rÉdUiRe"}) {
        EXPECT_EQ(score("reduce", query, UiLanguage::French), 60) << query;
        EXPECT_EQ(score("reduce", query, UiLanguage::English), 55) << query;
    }
}

TEST(RankFinderResults, HigherScoresFirstAndCatalogueOrderAtEqualScores) {
    std::vector<FinderResult> results{{40, 0, nullptr}, {70, 3, nullptr}, {40, 1, nullptr}, {70, 2, nullptr}};
    rank_finder_results(results);
    std::vector<std::pair<int, std::size_t>> order;
    for (const auto& r : results) {
        order.emplace_back(r.score, r.position);
    }
    EXPECT_EQ(order, (std::vector<std::pair<int, std::size_t>>{{70, 2}, {70, 3}, {40, 0}, {40, 1}}));

    const auto found = search_command_catalogue("rotate", UiLanguage::English);
    ASSERT_GE(found.size(), 3u);
    for (std::size_t i = 1; i < found.size(); ++i) {
        EXPECT_GE(found[i - 1].score, found[i].score);
        if (found[i - 1].score == found[i].score) {
            EXPECT_LT(found[i - 1].position, found[i].position);
        }
    }
    EXPECT_EQ(found.front().entry->key, "rotate");
}

} // namespace
} // namespace quorvane::app::catalogue
