#include "app/src/license_agreement/agreement_blocks.hpp"

namespace quorvane::app::license_agreement {
namespace {

bool is_white(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim_end(std::string_view line) {
    while (!line.empty() && is_white(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

AgreementBlock classify_line(std::string_view line) {
    if (line == "---") {
        return RuleBlock{};
    }
    if (line.starts_with("# ")) {
        return TitleBlock{std::string(line.substr(2))};
    }
    if (line.size() < 2) {
        return ParagraphBlock{split_bold_runs(line)};
    }
    if (line.starts_with("## ")) {
        return SectionBlock{std::string(line.substr(3))};
    }
    if (line.starts_with("> ")) {
        return QuoteBlock{split_bold_runs(line.substr(2))};
    }
    if (line.front() == '*' && line.back() == '*' && !line.starts_with("**")) {
        return EmphasisBlock{std::string(line.substr(1, line.size() - 2))};
    }
    return ParagraphBlock{split_bold_runs(line)};
}

} // namespace

std::optional<AgreementBlock> next_agreement_block(AgreementLines& lines) {
    while (!lines.rest.empty()) {
        const std::size_t end = lines.rest.find('\n');
        std::string_view line = lines.rest.substr(0, end);
        lines.rest = end == std::string_view::npos ? std::string_view{} : lines.rest.substr(end + 1);
        line = trim_end(line);
        if (line.empty()) {
            continue;
        }
        return classify_line(line);
    }
    return std::nullopt;
}

std::vector<AgreementRun> split_bold_runs(std::string_view text) {
    std::vector<AgreementRun> runs;
    bool bold = false;
    for (;;) {
        const std::size_t mark = text.find("**");
        const std::string_view piece = text.substr(0, mark);
        if (!piece.empty()) {
            runs.push_back({std::string(piece), bold});
        }
        if (mark == std::string_view::npos) {
            return runs;
        }
        text.remove_prefix(mark + 2);
        bold = !bold;
    }
}

} // namespace quorvane::app::license_agreement
