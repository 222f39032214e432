#include "app/src/license_agreement/agreement_blocks.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::license_agreement {
namespace {

std::vector<AgreementBlock> blocks_of(std::string_view text) {
    AgreementLines lines{text};
    std::vector<AgreementBlock> out;
    while (auto block = next_agreement_block(lines)) {
        out.push_back(std::move(*block));
    }
    return out;
}

std::vector<AgreementRun> runs(std::initializer_list<std::pair<const char*, bool>> list) {
    std::vector<AgreementRun> out;
    for (const auto& [text, bold] : list) {
        out.push_back({text, bold});
    }
    return out;
}

TEST(NextAgreementBlock, OneBlockPerNonBlankLine) {
    const auto blocks = blocks_of(
        "# Contrat\r\n"
        "\n"
        "   \t\n"
        "## Article 1\n"
        "> Cité **fort**\n"
        "*en italique*\n"
        "---   \n"
        "Texte simple\n");
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(std::get<TitleBlock>(blocks[0]).text, "Contrat");
    EXPECT_EQ(std::get<SectionBlock>(blocks[1]).text, "Article 1");
    EXPECT_EQ(std::get<QuoteBlock>(blocks[2]).runs, runs({{"Cité ", false}, {"fort", true}}));
    EXPECT_EQ(std::get<EmphasisBlock>(blocks[3]).text, "en italique");
    EXPECT_TRUE(std::holds_alternative<RuleBlock>(blocks[4]));
    EXPECT_EQ(std::get<ParagraphBlock>(blocks[5]).runs, runs({{"Texte simple", false}}));
}

TEST(NextAgreementBlock, LinesThatOnlyLookLikeMarkupAreParagraphs) {
    struct Case {
        const char* line;
        std::vector<AgreementRun> runs;
    };
    const Case cases[] = {
        {"#mot", runs({{"#mot", false}})},
        {"### mot", runs({{"### mot", false}})},
        {"  # indenté", runs({{"  # indenté", false}})},
        {"*", runs({{"*", false}})},
        {"**gras**", runs({{"gras", true}})},
        {"**", {}},
        {">sans espace", runs({{">sans espace", false}})},
    };
    for (const auto& c : cases) {
        const auto blocks = blocks_of(c.line);
        ASSERT_EQ(blocks.size(), 1u) << c.line;
        ASSERT_TRUE(std::holds_alternative<ParagraphBlock>(blocks[0])) << c.line;
        EXPECT_EQ(std::get<ParagraphBlock>(blocks[0]).runs, c.runs) << c.line;
    }
    EXPECT_EQ(std::get<SectionBlock>(blocks_of("## mot")[0]).text, "mot");
    EXPECT_EQ(std::get<EmphasisBlock>(blocks_of("*mot*")[0]).text, "mot");
    EXPECT_TRUE(blocks_of("").empty());
    EXPECT_TRUE(blocks_of("\n \n\t\n").empty());
}

TEST(SplitBoldRuns, AlternatesAndLeavesEmptyPiecesOut) {
    EXPECT_EQ(
        split_bold_runs("a ** b ** c ** d"),
        runs({{"a ", false}, {" b ", true}, {" c ", false}, {" d", true}}));
    EXPECT_EQ(
        split_bold_runs("**Attention :** lisez ceci"),
        runs({{"Attention :", true}, {" lisez ceci", false}}));
    EXPECT_EQ(split_bold_runs("****x"), runs({{"x", false}}));
    EXPECT_TRUE(split_bold_runs("").empty());
}

} // namespace
} // namespace quorvane::app::license_agreement
