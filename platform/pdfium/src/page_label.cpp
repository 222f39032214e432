// Page labels (ISO 32000-1, 12.4.2): the /PageLabels number tree of the
// catalog, read here because MuPDF 1.21 has no page-label API.
#include "platform/pdfium/src/adapter.hpp"

#include <algorithm>
#include <climits>
#include <set>
#include <string>

namespace quorvane::platform::pdfium {

namespace {

constexpr int max_tree_depth = 32;

struct LabelRange {
    int first_page = -1;      // the key of the range; -1 while none found
    pdf_obj* label = nullptr; // its label dictionary
};

// Finds, anywhere in the tree, the entry with the largest key not above
// `page`. Visiting every node keeps unsorted or overlapping trees readable.
void find_range(
    fz_context* ctx, pdf_obj* node, int page, int depth, std::set<int>& seen, LabelRange& best) {
    if (depth > max_tree_depth || !pdf_is_dict(ctx, node)) {
        return;
    }
    if (pdf_is_indirect(ctx, node) && !seen.insert(pdf_to_num(ctx, node)).second) {
        return;
    }
    pdf_obj* nums = pdf_dict_get(ctx, node, PDF_NAME(Nums));
    for (int i = 0, n = pdf_array_len(ctx, nums); i + 1 < n; i += 2) {
        pdf_obj* key = pdf_array_get(ctx, nums, i);
        if (!pdf_is_int(ctx, key)) {
            continue;
        }
        const int first = pdf_to_int(ctx, key);
        if (first <= page && first > best.first_page) {
            best.first_page = first;
            best.label = pdf_array_get(ctx, nums, i + 1);
        }
    }
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    for (int i = 0, n = pdf_array_len(ctx, kids); i < n; ++i) {
        find_range(ctx, pdf_array_get(ctx, kids, i), page, depth + 1, seen, best);
    }
}

std::string roman(int number, bool upper) {
    // Numbers of 5000 and more restart, so a label never grows unbounded.
    number %= 5000;
    static const struct {
        int value;
        const char* digits;
    } table[] = {
        {1000, "m"},
        {900, "cm"},
        {500, "d"},
        {400, "cd"},
        {100, "c"},
        {90, "xc"},
        {50, "l"},
        {40, "xl"},
        {10, "x"},
        {9, "ix"},
        {5, "v"},
        {4, "iv"},
        {1, "i"}};
    std::string out;
    for (const auto& [value, digits] : table) {
        while (number >= value) {
            out += digits;
            number -= value;
        }
    }
    if (upper) {
        for (char& c : out) {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// a..z, then aa..zz, aaa..zzz and so on (the letter repeated).
std::string letters(int number, bool upper) {
    if (number <= 0) {
        return {};
    }
    const int repeat = std::min((number - 1) / 26 + 1, 1000);
    const char letter = static_cast<char>((upper ? 'A' : 'a') + (number - 1) % 26);
    return std::string(static_cast<std::size_t>(repeat), letter);
}

std::string number_text(int number, const char* style) {
    const std::string s = style != nullptr ? style : "";
    if (s == "D") {
        return std::to_string(number);
    }
    if (s == "R" || s == "r") {
        return number > 0 ? roman(number, s == "R") : std::string();
    }
    if (s == "A" || s == "a") {
        return letters(number, s == "A");
    }
    return {}; // no style: the prefix alone
}

} // namespace

} // namespace quorvane::platform::pdfium

using namespace quorvane::platform::pdfium;

extern "C" {

// Answers 0 when the document has no labels; pages before the first range
// are labelled with their decimal page number.
QV_PDFIUM_EXPORT unsigned long
FPDF_GetPageLabel(FPDF_DOCUMENT document, int page_index, void* buffer, unsigned long length) {
    return entry(0ul, [&](fz_context* ctx) -> unsigned long {
        if (document == nullptr || page_index < 0) {
            return 0;
        }
        std::set<int> seen;
        LabelRange range;
        bool has_labels = false;
        bool in_range = false;
        int count = 0;
        const char* prefix = nullptr;
        const char* style = nullptr;
        int start = 1;
        if (!mu_try(ctx, [&] {
                count = pdf_count_pages(ctx, document->pdf);
                pdf_obj* tree =
                    pdf_dict_getp(ctx, pdf_trailer(ctx, document->pdf), "Root/PageLabels");
                has_labels = pdf_is_dict(ctx, tree);
                if (!has_labels || page_index >= count) {
                    return;
                }
                find_range(ctx, tree, page_index, 0, seen, range);
                in_range = range.first_page >= 0 && pdf_is_dict(ctx, range.label);
                if (in_range) {
                    prefix = pdf_dict_get_text_string(ctx, range.label, PDF_NAME(P));
                    style = pdf_dict_get_name(ctx, range.label, PDF_NAME(S));
                    pdf_obj* st = pdf_dict_gets(ctx, range.label, "St");
                    start = pdf_is_int(ctx, st) ? pdf_to_int(ctx, st) : 1;
                }
            })) {
            return 0;
        }
        if (!has_labels || page_index >= count) {
            return 0;
        }
        std::string label;
        if (!in_range) {
            label = std::to_string(page_index + 1);
        } else {
            const long long number =
                static_cast<long long>(start) + (page_index - range.first_page);
            label = std::string(prefix != nullptr ? prefix : "") +
                    number_text(
                        static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX)), style);
        }
        return answer_bytes(utf16le_with_terminator(label), buffer, length);
    });
}

} // extern "C"
