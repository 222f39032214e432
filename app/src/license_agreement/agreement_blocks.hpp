// The user agreement is compiled in as French and English texts written in a
// small subset of Markdown; the agreement window draws it block by block, one
// block per non-blank line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane::app::license_agreement {

struct AgreementRun {
    std::string text{};
    bool bold = false;
    friend bool operator==(const AgreementRun&, const AgreementRun&) = default;
};

struct TitleBlock {
    std::string text{};
};
struct SectionBlock {
    std::string text{};
};
struct QuoteBlock {
    std::vector<AgreementRun> runs{};
};
struct EmphasisBlock {
    std::string text{};
};
struct RuleBlock {};
struct ParagraphBlock {
    std::vector<AgreementRun> runs{};
};
using AgreementBlock =
    std::variant<TitleBlock, SectionBlock, QuoteBlock, EmphasisBlock, RuleBlock, ParagraphBlock>;

// Walks the lines of an agreement text (lines end at a line feed; a carriage
// return before it is not part of the line).
struct AgreementLines {
    std::string_view rest{};
};

// The next block, skipping blank lines; none at the end of the text.
std::optional<AgreementBlock> next_agreement_block(AgreementLines& lines);

// Pieces between "**" marks alternate normal and bold, the first normal;
// empty pieces are left out but still count for the alternation.
std::vector<AgreementRun> split_bold_runs(std::string_view text);

} // namespace quorvane::app::license_agreement
