#include "core/src/navigation/labels.hpp"

#include "core/src/navigation/resolved_object.hpp"
#include "core/src/navigation/text_string_object.hpp"
#include "core/src/pdf/text_string.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

namespace quorvane::core::navigation {

namespace {

constexpr std::size_t max_tree_depth = 32;
constexpr std::size_t max_ranges = 100'000;
constexpr std::uint64_t max_u64 = std::numeric_limits<std::uint64_t>::max();

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > max_u64 - b ? max_u64 : a + b;
}

PageLabelStyle style_of(const pdf::Object* s) {
    const auto* name = s != nullptr ? std::get_if<pdf::Name>(&s->value) : nullptr;
    if (name == nullptr || name->bytes.size() != 1) {
        return PageLabelStyle::None;
    }
    switch (name->bytes[0]) {
    case 'D':
        return PageLabelStyle::Decimal;
    case 'R':
        return PageLabelStyle::UpperRoman;
    case 'r':
        return PageLabelStyle::LowerRoman;
    case 'A':
        return PageLabelStyle::UpperLetters;
    case 'a':
        return PageLabelStyle::LowerLetters;
    default:
        return PageLabelStyle::None;
    }
}

std::string_view style_name(PageLabelStyle style) {
    switch (style) {
    case PageLabelStyle::Decimal:
        return "D";
    case PageLabelStyle::UpperRoman:
        return "R";
    case PageLabelStyle::LowerRoman:
        return "r";
    case PageLabelStyle::UpperLetters:
        return "A";
    case PageLabelStyle::LowerLetters:
        return "a";
    case PageLabelStyle::None:
        break;
    }
    return {};
}

PageLabelRange
range_of(const pdf::Document& document, std::uint64_t start, const pdf::Dictionary& label) {
    PageLabelRange range;
    range.start_page = start;
    range.style = style_of(resolved(document, label.get("S")));
    if (const pdf::Object* p = resolved(document, label.get("P"))) {
        if (const auto* s = std::get_if<pdf::String>(&p->value)) {
            range.prefix = pdf::decode_text_string(s->bytes);
        }
    }
    if (const pdf::Object* st = resolved(document, label.get("St"))) {
        if (const auto* n = std::get_if<std::int64_t>(&st->value); n != nullptr && *n >= 1) {
            range.first_number = static_cast<std::uint64_t>(*n);
        }
    }
    return range;
}

struct TreeWalk {
    const pdf::Document& document;
    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash> visited{};
    std::vector<PageLabelRange> ranges{};

    void walk(const pdf::Object& node_value, std::size_t depth) {
        if (depth > max_tree_depth || ranges.size() >= max_ranges) {
            return;
        }
        if (const auto* id = std::get_if<pdf::ObjectId>(&node_value.value)) {
            if (!visited.insert(*id).second) {
                return;
            }
        }
        const pdf::Object* node_object = resolved(document, &node_value);
        const auto* node =
            node_object != nullptr ? std::get_if<pdf::Dictionary>(&node_object->value) : nullptr;
        if (node == nullptr) {
            return;
        }
        read_nums(*node);
        const pdf::Object* kids = resolved(document, node->get("Kids"));
        if (const auto* array = kids != nullptr ? std::get_if<pdf::Array>(&kids->value) : nullptr) {
            for (const pdf::Object& kid : array->items) {
                walk(kid, depth + 1);
            }
        }
    }

    void read_nums(const pdf::Dictionary& node) {
        const pdf::Object* nums = resolved(document, node.get("Nums"));
        const auto* array = nums != nullptr ? std::get_if<pdf::Array>(&nums->value) : nullptr;
        if (array == nullptr || array->items.size() < 2) {
            return;
        }
        for (std::size_t i = 0; i + 1 < array->items.size() && ranges.size() < max_ranges; i += 2) {
            const pdf::Object* key = resolved(document, &array->items[i]);
            const pdf::Object* value = resolved(document, &array->items[i + 1]);
            const auto* start = key != nullptr ? std::get_if<std::int64_t>(&key->value) : nullptr;
            const auto* label =
                value != nullptr ? std::get_if<pdf::Dictionary>(&value->value) : nullptr;
            if (start == nullptr || *start < 0 || label == nullptr) {
                continue;
            }
            ranges.push_back(range_of(document, static_cast<std::uint64_t>(*start), *label));
        }
    }
};

// The first `count` characters of UTF-8 text.
std::string first_chars(const std::string& text, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == count) {
                return text.substr(0, i);
            }
            ++chars;
        }
    }
    return text;
}

// Numbers the unlabelled pages in front of the first labelled page so that
// they lead into it.
void number_leading_pages(std::vector<std::optional<PageLabel>>& labels) {
    const std::size_t n = labels.size();
    const auto first = std::ranges::find_if(labels, [](const auto& l) { return l.has_value(); });
    const auto a = static_cast<std::size_t>(first - labels.begin());
    if (a == 0 || a >= n) {
        return;
    }
    const PageLabel head = *labels[a];
    const std::uint64_t m = head.number == 0 ? 1 : head.number;
    if (head.style == PageLabelStyle::None || head.number > a) {
        for (std::size_t i = 0; i < a; ++i) {
            const std::uint64_t number = m < a ? i : m - a + i;
            labels[i] = PageLabel{.prefix = head.prefix, .number = number, .style = head.style};
        }
        return;
    }
    for (std::size_t i = 0; i < a; ++i) {
        labels[i] = PageLabel{.prefix = head.prefix, .number = m + i, .style = head.style};
    }
    std::uint64_t expected = m;
    for (std::size_t i = a; i < n; ++i) {
        if (!labels[i] || labels[i]->style != head.style || labels[i]->prefix != head.prefix) {
            break;
        }
        const std::uint64_t number = labels[i]->number == 0 ? 1 : labels[i]->number;
        if (number != expected) {
            break;
        }
        labels[i]->number = saturating_add(number, a);
        expected = saturating_add(expected, 1);
    }
}

} // namespace

std::vector<PageLabelRange> read_page_labels(const pdf::Document& document) {
    auto catalog = document.catalog();
    if (!catalog) {
        return {};
    }
    const pdf::Object* root = (*catalog)->get("PageLabels");
    if (root == nullptr) {
        return {};
    }
    TreeWalk walk{document};
    walk.walk(*root, 0);
    std::ranges::stable_sort(walk.ranges, {}, &PageLabelRange::start_page);
    const auto duplicates = std::ranges::unique(walk.ranges, {}, &PageLabelRange::start_page);
    walk.ranges.erase(duplicates.begin(), duplicates.end());
    return std::move(walk.ranges);
}

std::vector<PageLabelRange>
normalize_page_label_ranges(std::span<const PageLabelRange> ranges, std::uint64_t page_count) {
    std::vector<PageLabelRange> out;
    for (const PageLabelRange& range : ranges) {
        if (range.start_page >= page_count) {
            continue;
        }
        PageLabelRange copy = range;
        copy.prefix = first_chars(range.prefix, max_page_label_prefix_chars);
        if (copy.first_number == 0) {
            copy.first_number = 1;
        }
        const auto same = std::ranges::find(out, copy.start_page, &PageLabelRange::start_page);
        if (same != out.end()) {
            *same = std::move(copy);
        } else {
            out.push_back(std::move(copy));
        }
    }
    std::ranges::sort(out, {}, &PageLabelRange::start_page);
    if (!out.empty() && out.front().start_page != 0) {
        out.insert(out.begin(), PageLabelRange{});
    }
    return out;
}

std::vector<PageLabel>
expand_page_labels(std::span<const PageLabelRange> ranges, std::uint64_t page_count) {
    const std::vector<PageLabelRange> normalized = normalize_page_label_ranges(ranges, page_count);
    std::vector<PageLabel> labels;
    labels.reserve(static_cast<std::size_t>(page_count));
    std::size_t current = 0;
    for (std::uint64_t page = 0; page < page_count; ++page) {
        while (current + 1 < normalized.size() && normalized[current + 1].start_page <= page) {
            ++current;
        }
        if (normalized.empty()) {
            labels.push_back(PageLabel{
                .prefix = {}, .number = saturating_add(page, 1), .style = PageLabelStyle::Decimal});
            continue;
        }
        const PageLabelRange& range = normalized[current];
        labels.push_back(PageLabel{
            .prefix = range.prefix,
            .number = saturating_add(range.first_number, page - range.start_page),
            .style = range.style});
    }
    return labels;
}

std::vector<PageLabelRange>
page_labels_to_ranges(std::span<const std::optional<PageLabel>> labels) {
    std::vector<std::optional<PageLabel>> pages(labels.begin(), labels.end());
    number_leading_pages(pages);

    std::vector<PageLabelRange> ranges;
    std::uint64_t expected = 1;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        if (!pages[page]) {
            if (ranges.empty()) {
                ranges.push_back(PageLabelRange{
                    .prefix = {},
                    .start_page = page,
                    .first_number = 1,
                    .style = PageLabelStyle::Decimal});
                expected = 1;
            }
        } else {
            const PageLabel& label = *pages[page];
            const std::uint64_t number = label.number == 0 ? 1 : label.number;
            const bool continues = !ranges.empty() && ranges.back().style == label.style &&
                                   ranges.back().prefix == label.prefix &&
                                   (label.style == PageLabelStyle::None || number == expected);
            if (!continues) {
                ranges.push_back(PageLabelRange{
                    .prefix = label.prefix,
                    .start_page = page,
                    .first_number = number,
                    .style = label.style});
                expected = number;
            }
        }
        expected = saturating_add(expected, 1);
    }
    return normalize_page_label_ranges(ranges, pages.size());
}

std::expected<pdf::Dictionary*, error::CoreError>
catalog_dictionary_mut_or_error(pdf::Document& document) {
    auto catalog = document.catalog_mut();
    if (!catalog) {
        return std::unexpected(error::core_error_damaged_structure(
            fmt::format("catalogue illisible : {}", catalog.error().message())));
    }
    return *catalog;
}

std::expected<void, error::CoreError>
write_page_labels(pdf::Document& document, std::span<const PageLabelRange> ranges) {
    if (auto catalog = document.catalog()) {
        if (const pdf::Object* old = (*catalog)->get("PageLabels")) {
            if (const auto* id = std::get_if<pdf::ObjectId>(&old->value)) {
                document.remove_object(*id);
            }
        }
    }
    if (ranges.empty()) {
        auto catalog = catalog_dictionary_mut_or_error(document);
        if (!catalog) {
            return std::unexpected(catalog.error());
        }
        (*catalog)->remove("PageLabels");
        return {};
    }
    constexpr auto max_integer =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    pdf::Array nums;
    for (const PageLabelRange& range : ranges) {
        nums.items.emplace_back(static_cast<std::int64_t>(std::min(range.start_page, max_integer)));
        pdf::Dictionary label;
        if (range.style != PageLabelStyle::None) {
            label.set("S", pdf::Name{std::string(style_name(range.style))});
        }
        if (!range.prefix.empty()) {
            label.set("P", pdf_text_string_object(range.prefix));
        }
        if (range.first_number != 1) {
            label.set("St", static_cast<std::int64_t>(std::min(range.first_number, max_integer)));
        }
        nums.items.emplace_back(std::move(label));
    }
    pdf::Dictionary tree;
    tree.set("Nums", std::move(nums));
    const pdf::ObjectId id = document.add_object(std::move(tree));
    auto catalog = catalog_dictionary_mut_or_error(document);
    if (!catalog) {
        return std::unexpected(catalog.error());
    }
    (*catalog)->set("PageLabels", id);
    return {};
}

std::expected<bool, error::CoreError> remap_page_labels(
    pdf::Document& document,
    std::uint64_t previous_count,
    std::span<const std::optional<std::uint64_t>> new_order) {
    const std::vector<PageLabelRange> ranges = read_page_labels(document);
    if (ranges.empty()) {
        return false;
    }
    std::vector<PageLabelRange> remapped;
    if (!normalize_page_label_ranges(ranges, previous_count).empty()) {
        const std::vector<PageLabel> previous = expand_page_labels(ranges, previous_count);
        std::vector<std::optional<PageLabel>> labels;
        labels.reserve(new_order.size());
        for (const std::optional<std::uint64_t>& shown : new_order) {
            if (shown && *shown < previous.size()) {
                labels.emplace_back(previous[static_cast<std::size_t>(*shown)]);
            } else {
                labels.emplace_back(std::nullopt);
            }
        }
        remapped = page_labels_to_ranges(labels);
    }
    if (remapped == ranges) {
        return false;
    }
    auto written = write_page_labels(document, remapped);
    if (!written) {
        return std::unexpected(written.error());
    }
    return true;
}

} // namespace quorvane::core::navigation
