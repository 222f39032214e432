#include "app/src/i18n/fluent/bundle.hpp"
#include "app/src/i18n/fluent/syntax.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::i18n::fluent {
namespace {

Bundle bundle_of(std::string_view text, std::string locale = "en") {
    Bundle bundle(std::move(locale), nullptr);
    auto resource = parse_resource(text);
    EXPECT_TRUE(resource.errors.empty()) << resource.errors.front().message;
    bundle.add_resource(std::move(resource));
    return bundle;
}

std::string format(const Bundle& bundle, std::string_view id, std::vector<Arg> args = {}) {
    std::vector<std::string> errors;
    auto text = bundle.format(id, args, errors);
    EXPECT_TRUE(text.has_value()) << id;
    return text.value_or("");
}

TEST(Fluent, PlainMessagesVariablesAndReferences) {
    const Bundle b = bundle_of("# comment\n"
                               "## Section\n"
                               "common-cancel = Cancel\n"
                               "hello = Hello, { $name }!\n"
                               "twice = { common-cancel } or { common-cancel }\n"
                               "literal = Braces { \"{\" } and { \"\\u00E9\" }\n"
                               "number = { 42 } items\n"
                               "-brand = Quorvane\n"
                               "about = About { -brand }\n");
    EXPECT_EQ(format(b, "common-cancel"), "Cancel");
    EXPECT_EQ(format(b, "hello", {{"name", std::string("Ada")}}), "Hello, Ada!");
    EXPECT_EQ(format(b, "twice"), "Cancel or Cancel");
    EXPECT_EQ(format(b, "literal"), "Braces { and \u00E9");
    EXPECT_EQ(format(b, "number"), "42 items");
    EXPECT_EQ(format(b, "about"), "About Quorvane");
    EXPECT_FALSE(b.has_message("brand")); // a term is not a message
}

TEST(Fluent, SelectorsByExactKeyThenPluralCategoryThenDefault) {
    const char* text = "files = { $count ->\n"
                       "    [0] No file\n"
                       "    [one] One file\n"
                       "   *[other] { $count } files\n"
                       "}\n"
                       "kind = { $kind ->\n"
                       "    [word] a word\n"
                       "   *[other] something\n"
                       "}\n";
    const Bundle en = bundle_of(text, "en");
    EXPECT_EQ(format(en, "files", {{"count", 0.0}}), "No file");
    EXPECT_EQ(format(en, "files", {{"count", 1.0}}), "One file");
    EXPECT_EQ(format(en, "files", {{"count", 2.0}}), "2 files");
    EXPECT_EQ(format(en, "files", {{"count", 1.5}}), "1.5 files");
    EXPECT_EQ(format(en, "kind", {{"kind", std::string("word")}}), "a word");
    EXPECT_EQ(format(en, "kind", {{"kind", std::string("symbol")}}), "something");
    // French counts 1.5 as "one".
    const Bundle fr = bundle_of(text, "fr");
    EXPECT_EQ(format(fr, "files", {{"count", 1.5}}), "One file");
}

TEST(Fluent, MultilinePatternsLoseTheirCommonIndentation) {
    const Bundle b = bundle_of("poem =\n"
                               "    first line\n"
                               "      indented\n"
                               "\n"
                               "    after a blank line\n"
                               "next = x\n");
    EXPECT_EQ(format(b, "poem"), "first line\n  indented\n\nafter a blank line");
    EXPECT_EQ(format(b, "next"), "x");
}

TEST(Fluent, FormattingProblemsAreReportedAndWrittenAsSource) {
    const Bundle b = bundle_of("m = Hi { $who } and { missing-message }\n");
    std::vector<std::string> errors;
    const auto text = b.format("m", {}, errors);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "Hi {$who} and {missing-message}");
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_FALSE(b.format("absent", {}, errors).has_value());
}

TEST(Fluent, CyclicReferencesEndWithAnError) {
    const Bundle b = bundle_of("a = { b }\nb = { a }\n");
    std::vector<std::string> errors;
    const auto text = b.format("a", {}, errors);
    ASSERT_TRUE(text.has_value());
    EXPECT_FALSE(errors.empty());
}

TEST(Fluent, BrokenEntriesAreSkippedAndTheRestKept) {
    const auto resource = parse_resource("good = fine\n"
                                         "bad = { $unclosed\n"
                                         "also bad\n"
                                         "  indented junk\n"
                                         "func = { NUMBER($n) }\n"
                                         "sel = { $n ->\n"
                                         "    [one] no default\n"
                                         "}\n"
                                         "good2 = still fine\n");
    std::vector<std::string> ids;
    for (const auto& e : resource.entries) {
        ids.push_back(e.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"good", "good2"}));
    EXPECT_GE(resource.errors.size(), 4u);
    EXPECT_EQ(resource.errors.front().line, 2u);
}

TEST(Fluent, DuplicateIdsKeepTheFirstDefinition) {
    Bundle bundle("en", nullptr);
    const auto duplicates = bundle.add_resource(parse_resource("a = first\na = second\n"));
    EXPECT_EQ(duplicates, (std::vector<std::string>{"a"}));
    std::vector<std::string> errors;
    EXPECT_EQ(bundle.format("a", {}, errors), "first");
}

TEST(Fluent, DeepNestingIsRefusedWithoutCrashing) {
    std::string text = "deep = ";
    for (int i = 0; i < 10000; ++i) {
        text += "{ ";
    }
    const auto resource = parse_resource(text);
    EXPECT_TRUE(resource.entries.empty());
    EXPECT_FALSE(resource.errors.empty());
}

TEST(Fluent, PluralCategoriesOfTheFiveLanguages) {
    struct Case {
        const char* code;
        const char* number;
        PluralCategory expected;
    };
    const Case cases[] = {
        {"fr", "0", PluralCategory::One},
        {"fr", "1", PluralCategory::One},
        {"fr", "1.5", PluralCategory::One},
        {"fr", "2", PluralCategory::Other},
        {"en", "1", PluralCategory::One},
        {"en", "1.0", PluralCategory::Other},
        {"en", "0", PluralCategory::Other},
        {"de", "1", PluralCategory::One},
        {"it", "1", PluralCategory::One},
        {"es", "1", PluralCategory::One},
        {"es", "1.0", PluralCategory::One},
        {"es", "2", PluralCategory::Other},
        {"es", "0", PluralCategory::Other},
        {"en", "-1", PluralCategory::One},
        {"en", "NaN", PluralCategory::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plural_category(c.code, c.number), c.expected) << c.code << " " << c.number;
    }
}

} // namespace
} // namespace quorvane::app::i18n::fluent
