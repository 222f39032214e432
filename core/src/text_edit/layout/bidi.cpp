#include "core/src/text_edit/layout/bidi.hpp"

#include <unicode/uchar.h>

#include <algorithm>

namespace quorvane::core::text_edit::layout {

namespace {

bool bidi_same_source(const LayoutGlyph& a, const LayoutGlyph& b) {
    return a.source_line && b.source_line && *a.source_line == *b.source_line &&
           a.source_run == b.source_run && a.source_glyph == b.source_glyph;
}

bool bidi_is_break(char32_t ch) {
    return ch == U'\n' || ch == 0x2028;
}

bool bidi_is_white(char32_t ch) {
    return u_hasBinaryProperty(static_cast<UChar32>(ch), UCHAR_WHITE_SPACE) != 0;
}

struct bidi_GroupInfo {
    SourceGroup range{};
    DirectionClass direction = DirectionClass::Neutral;
    bool white = true;
    bool has_break = false;
};

// The spans of `wanted` groups in [from, to): from a group of that class over
// the following ones up to the next group of `stop` class, ending after the
// last group for which `ends` holds.
template <class Ends>
std::vector<std::pair<std::size_t, std::size_t>> bidi_find_spans(
    std::span<const DirectionClass> classes,
    std::size_t from,
    std::size_t to,
    DirectionClass wanted,
    DirectionClass stop,
    Ends ends) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t i = from;
    while (i < to) {
        if (classes[i] != wanted) {
            ++i;
            continue;
        }
        std::size_t last = i;
        std::size_t j = i + 1;
        while (j < to && classes[j] != stop) {
            if (ends(classes[j])) {
                last = j;
            }
            ++j;
        }
        spans.emplace_back(i, last + 1);
        i = last + 1;
    }
    return spans;
}

// Visual order of the groups [from, to) (the middle of a stretch).
std::vector<std::pair<std::size_t, bool>>
bidi_order_middle(std::span<const DirectionClass> classes, std::size_t from, std::size_t to, bool rtl) {
    std::vector<std::pair<std::size_t, bool>> order;
    if (!rtl) {
        const auto spans = bidi_find_spans(classes, from, to, DirectionClass::RightToLeft, DirectionClass::LeftToRight,
                                      [](DirectionClass c) { return c == DirectionClass::RightToLeft; });
        std::size_t at = from;
        for (const auto& [start, end] : spans) {
            for (; at < start; ++at) {
                order.emplace_back(at, false);
            }
            reverse_keeping_ranges(start, end, numeric_sub_runs(classes, start, end), order);
            at = end;
        }
        for (; at < to; ++at) {
            order.emplace_back(at, false);
        }
        return order;
    }
    const auto spans = bidi_find_spans(classes, from, to, DirectionClass::LeftToRight, DirectionClass::RightToLeft,
                                  [](DirectionClass c) {
                                      return c == DirectionClass::LeftToRight || c == DirectionClass::Number;
                                  });
    std::vector<std::pair<std::size_t, std::size_t>> kept;
    std::size_t at = from;
    for (const auto& span : spans) {
        const auto numbers = numeric_sub_runs(classes, at, span.first);
        kept.insert(kept.end(), numbers.begin(), numbers.end());
        kept.push_back(span);
        at = span.second;
    }
    const auto numbers = numeric_sub_runs(classes, at, to);
    kept.insert(kept.end(), numbers.begin(), numbers.end());
    std::ranges::stable_sort(kept, [](const auto& a, const auto& b) { return a.first < b.first; });
    reverse_keeping_ranges(from, to, kept, order);
    return order;
}

} // namespace

std::vector<SourceGroup> source_groups(std::span<const LayoutGlyph> glyphs) {
    std::vector<SourceGroup> groups;
    std::size_t i = 0;
    while (i < glyphs.size()) {
        std::size_t end = i + 1;
        while (glyphs[i].source_line && end < glyphs.size() && bidi_same_source(glyphs[i], glyphs[end])) {
            ++end;
        }
        groups.push_back({i, end});
        i = end;
    }
    return groups;
}

DirectionClass direction_class_of(std::span<const char32_t> characters) {
    bool separator = false;
    for (const char32_t ch : characters) {
        switch (u_charDirection(static_cast<UChar32>(ch))) {
        case U_LEFT_TO_RIGHT:
            return DirectionClass::LeftToRight;
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC:
            return DirectionClass::RightToLeft;
        case U_EUROPEAN_NUMBER:
        case U_ARABIC_NUMBER:
            return DirectionClass::Number;
        case U_COMMON_NUMBER_SEPARATOR:
        case U_EUROPEAN_NUMBER_SEPARATOR:
        case U_EUROPEAN_NUMBER_TERMINATOR:
            separator = true;
            break;
        default:
            break;
        }
    }
    return separator ? DirectionClass::Separator : DirectionClass::Neutral;
}

char32_t mirror_character(char32_t ch) {
    static constexpr std::pair<char32_t, char32_t> pairs[] = {
        {U'(', U')'}, {U'<', U'>'}, {U'[', U']'}, {U'{', U'}'}, {0x00AB, 0x00BB}, {0x2039, 0x203A}};
    for (const auto& [open, close] : pairs) {
        if (ch == open) {
            return close;
        }
        if (ch == close) {
            return open;
        }
    }
    return ch;
}

std::vector<std::pair<std::size_t, std::size_t>>
numeric_sub_runs(std::span<const DirectionClass> classes, std::size_t from, std::size_t to) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    std::size_t i = from;
    while (i < to) {
        if (classes[i] != DirectionClass::Number) {
            ++i;
            continue;
        }
        std::size_t last = i;
        std::size_t j = i + 1;
        while (j < to && (classes[j] == DirectionClass::Number || classes[j] == DirectionClass::Separator)) {
            if (classes[j] == DirectionClass::Number) {
                last = j;
            }
            ++j;
        }
        runs.emplace_back(i, last + 1);
        i = last + 1;
    }
    return runs;
}

void reverse_keeping_ranges(
    std::size_t from,
    std::size_t to,
    std::span<const std::pair<std::size_t, std::size_t>> kept,
    std::vector<std::pair<std::size_t, bool>>& out) {
    struct Piece {
        std::size_t start;
        std::size_t end;
        bool reversed;
    };
    std::vector<Piece> pieces;
    std::size_t at = from;
    for (const auto& [start, end] : kept) {
        for (; at < start; ++at) {
            pieces.push_back({at, at + 1, true});
        }
        pieces.push_back({start, end, false});
        at = std::max(at, end);
    }
    for (; at < to; ++at) {
        pieces.push_back({at, at + 1, true});
    }
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        for (std::size_t i = piece->start; i < piece->end; ++i) {
            out.emplace_back(i, piece->reversed);
        }
    }
}

std::vector<std::pair<std::uint64_t, char32_t>>
reorder_glyphs_bidi(std::span<const LayoutGlyph> glyphs, bool right_to_left_paragraph) {
    std::vector<bidi_GroupInfo> groups;
    for (const SourceGroup& range : source_groups(glyphs)) {
        bidi_GroupInfo info;
        info.range = range;
        std::vector<char32_t> characters;
        for (std::size_t g = range.start; g < range.end; ++g) {
            const char32_t ch = glyphs[g].code_point;
            characters.push_back(ch);
            info.white = info.white && bidi_is_white(ch);
            info.has_break = info.has_break || bidi_is_break(ch);
        }
        info.direction = direction_class_of(characters);
        groups.push_back(info);
    }
    std::vector<std::pair<std::uint64_t, char32_t>> result;
    result.reserve(glyphs.size());
    auto append_group = [&](const bidi_GroupInfo& group, bool reversed) {
        for (std::size_t g = group.range.start; g < group.range.end; ++g) {
            const char32_t ch = glyphs[g].code_point;
            result.emplace_back(g, reversed ? mirror_character(ch) : ch);
        }
    };
    const bool any_rtl = std::ranges::any_of(
        groups, [](const bidi_GroupInfo& g) { return g.direction == DirectionClass::RightToLeft; });
    if (!right_to_left_paragraph && !any_rtl) {
        for (const bidi_GroupInfo& group : groups) {
            append_group(group, false);
        }
        return result;
    }
    std::vector<DirectionClass> classes;
    for (const bidi_GroupInfo& group : groups) {
        classes.push_back(group.direction);
    }
    std::size_t i = 0;
    while (i < groups.size()) {
        if (groups[i].has_break) {
            append_group(groups[i], false);
            ++i;
            continue;
        }
        // A stretch: up to a break or a group from another source run.
        std::optional<std::uint64_t> run;
        std::size_t end = i;
        while (end < groups.size() && !groups[end].has_break) {
            const LayoutGlyph& first = glyphs[groups[end].range.start];
            if (first.source_line) {
                if (run && *run != first.source_run) {
                    break;
                }
                run = run.value_or(first.source_run);
            }
            ++end;
        }
        std::size_t middle_start = i;
        while (middle_start < end && groups[middle_start].white) {
            append_group(groups[middle_start++], false);
        }
        std::size_t middle_end = end;
        while (middle_end > middle_start && groups[middle_end - 1].white) {
            --middle_end;
        }
        for (const auto& [index, reversed] : bidi_order_middle(classes, middle_start, middle_end, right_to_left_paragraph)) {
            append_group(groups[index], reversed);
        }
        for (std::size_t t = middle_end; t < end; ++t) {
            append_group(groups[t], false);
        }
        i = end;
    }
    return result;
}

} // namespace quorvane::core::text_edit::layout
