#include "core/src/xref_guard/salvage.hpp"

#include "core/src/xref_guard/xref_guard.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quorvane::core::xref_guard {

namespace {

constexpr std::size_t end_window = 1024;
constexpr std::uint32_t highest_counted_number = 8'388'607;

struct CompleteObject {
    std::uint32_t number = 0;
    std::size_t body_start = 0;
    std::size_t body_end = 0;   // position of "endobj"
    std::size_t object_end = 0; // after "endobj"
};

std::vector<CompleteObject> complete_objects(Bytes data) {
    const std::vector<ObjectHeader> headers = object_headers(data);
    std::vector<CompleteObject> objects;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const std::size_t window_end =
            i + 1 < headers.size() ? headers[i + 1].body_start : data.size();
        const Bytes window = data.first(window_end);
        const std::size_t end = find_bytes(window, "endobj", headers[i].body_start);
        if (end != npos) {
            objects.push_back({headers[i].number, headers[i].body_start, end, end + 6});
        }
    }
    return objects;
}

bool is_page(Bytes data, const CompleteObject& object) {
    const Bytes body = data.first(object.body_end);
    for (std::size_t at = find_bytes(body, "/Type", object.body_start); at != npos;
         at = find_bytes(body, "/Type", at + 1)) {
        const auto slash = next_pdf_token(body, at + 5);
        if (!slash || token_text(body, *slash) != "/") {
            continue;
        }
        const auto name = next_pdf_token(body, slash->end);
        if (name && token_text(body, *name) == "Page") {
            return true;
        }
    }
    return false;
}

// Where the value of /Contents lies in a page body.
struct ContentsValue {
    std::size_t key = 0;   // position of "/Contents"
    std::size_t start = 0; // first byte of the value (after "[" for an array)
    std::size_t end = 0;   // one past the value's last byte
    bool array = false;
    std::size_t close = 0; // one past "]" (or the body end) for an array
};

std::optional<ContentsValue>
contents_value(Bytes data, const CompleteObject& page, bool single_runs_to_body_end) {
    const Bytes body = data.first(page.body_end);
    const std::size_t key = find_bytes(body, "/Contents", page.body_start);
    if (key == npos) {
        return std::nullopt;
    }
    ContentsValue value{.key = key};
    const std::size_t pos = skip_white_space_and_comments(body, key + 9);
    if (pos < body.size() && body[pos] == '[') {
        value.array = true;
        value.start = pos + 1;
        const std::size_t close = find_bytes(body, "]", value.start);
        value.end = close == npos ? body.size() : close;
        value.close = close == npos ? body.size() : close + 1;
    } else {
        value.start = pos;
        value.end = single_runs_to_body_end ? body.size() : std::min(body.size(), pos + 32);
    }
    return value;
}

std::vector<std::string_view> white_space_words(Bytes data, std::size_t start, std::size_t end) {
    std::vector<std::string_view> words;
    std::size_t pos = start;
    while (pos < end) {
        while (pos < end && is_white_space(data[pos])) {
            ++pos;
        }
        const std::size_t word_start = pos;
        while (pos < end && !is_white_space(data[pos])) {
            ++pos;
        }
        if (pos > word_start) {
            words.emplace_back(
                reinterpret_cast<const char*>(data.data()) + word_start, pos - word_start);
        }
    }
    return words;
}

bool has_complete_contents(
    Bytes data, const CompleteObject& page, const std::unordered_set<std::uint32_t>& complete) {
    const auto value = contents_value(data, page, false);
    if (!value) {
        return true;
    }
    std::vector<std::string_view> words = white_space_words(data, value->start, value->end);
    if (!value->array && words.size() > 3) {
        words.resize(3);
    }
    for (std::size_t i = 0; i + 2 < words.size(); ++i) {
        if (!words[i + 2].starts_with('R')) {
            continue;
        }
        if (const auto number = parse_u32(words[i]); number && !complete.contains(*number)) {
            return false;
        }
    }
    return true;
}

std::uint32_t highest_object_number(Bytes data) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < data.size()) {
        while (pos < data.size() && (is_white_space(data[pos]) || is_delimiter(data[pos]))) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < data.size() && !is_white_space(data[pos]) && !is_delimiter(data[pos])) {
            ++pos;
        }
        if (pos > start) {
            words.emplace_back(reinterpret_cast<const char*>(data.data()) + start, pos - start);
        }
    }
    std::uint32_t highest = 0;
    for (std::size_t i = 0; i + 2 < words.size(); ++i) {
        if ((words[i + 2] == "R" || words[i + 2] == "obj") && is_all_digits(words[i + 1])) {
            const auto number = parse_u32(words[i]);
            if (number && *number < highest_counted_number) {
                highest = std::max(highest, *number);
            }
        }
    }
    return highest;
}

struct Reference {
    std::optional<std::uint32_t> number{};
    std::size_t start = 0;
    std::size_t end = 0;
};

// Blanks the references of a kept page's /Contents that name objects that
// did not arrive whole (the whole entry when none did). Lengths never change.
void repair_contents(
    std::vector<std::uint8_t>& out,
    const CompleteObject& page,
    const std::unordered_set<std::uint32_t>& complete) {
    const Bytes data(out);
    const auto value = contents_value(data, page, true);
    if (!value) {
        return;
    }
    const Bytes range = data.first(value->end);
    std::vector<Reference> references;
    std::vector<Token> recent;
    std::size_t pos = value->start;
    std::size_t read = 0;
    while (auto token = next_pdf_token(range, pos)) {
        if (!value->array && read == 3) {
            break;
        }
        ++read;
        pos = token->end;
        recent.push_back(*token);
        if (recent.size() >= 3 && token_text(range, recent.back()) == "R" &&
            is_all_digits(token_text(range, recent[recent.size() - 3]))) {
            const Token number = recent[recent.size() - 3];
            references.push_back({parse_u32(token_text(range, number)), number.start, token->end});
            recent.clear();
        }
    }
    const auto missing = [&](const Reference& r) {
        return !r.number || !complete.contains(*r.number);
    };
    if (references.empty()) {
        return;
    }
    if (std::all_of(references.begin(), references.end(), missing)) {
        const std::size_t end = value->array ? value->close : references.back().end;
        std::fill(
            out.begin() + static_cast<std::ptrdiff_t>(value->key),
            out.begin() + static_cast<std::ptrdiff_t>(end),
            ' ');
        return;
    }
    for (const Reference& r : references) {
        if (missing(r)) {
            std::fill(
                out.begin() + static_cast<std::ptrdiff_t>(r.start),
                out.begin() + static_cast<std::ptrdiff_t>(r.end),
                ' ');
        }
    }
}

} // namespace

std::vector<ObjectHeader> object_headers(Bytes data) {
    std::vector<ObjectHeader> headers;
    for (std::size_t at = find_bytes(data, "obj"); at != npos;
         at = find_bytes(data, "obj", at + 1)) {
        if (at >= 3 && data[at - 3] == 'e' && data[at - 2] == 'n' && data[at - 1] == 'd') {
            continue;
        }
        const std::size_t after = at + 3;
        if (after < data.size() && !is_white_space(data[after]) && !is_delimiter(data[after])) {
            continue;
        }
        if (const auto number = find_object_header_before(data, after)) {
            headers.push_back({*number, after});
        }
    }
    return headers;
}

std::optional<SalvagedPdf> salvage_truncated_pdf(Bytes data) {
    if (!has_pdf_header(data) ||
        contains_within(data.last(std::min(data.size(), end_window)), "%%EOF")) {
        return std::nullopt;
    }
    const std::vector<CompleteObject> objects = complete_objects(data);
    std::unordered_set<std::uint32_t> complete;
    for (const CompleteObject& o : objects) {
        complete.insert(o.number);
    }
    std::vector<const CompleteObject*> pages;
    for (const CompleteObject& o : objects) {
        if (is_page(data, o)) {
            pages.push_back(&o);
        }
    }
    if (pages.empty()) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> kept;
    for (const CompleteObject* page : pages) {
        if (has_complete_contents(data, *page, complete)) {
            kept.push_back(page->number);
        }
    }
    if (kept.empty()) {
        for (const CompleteObject* page : pages) {
            kept.push_back(page->number);
        }
    }
    const std::uint64_t highest = highest_object_number(data);
    const std::uint64_t pages_node = highest + 1;
    const std::uint64_t catalog = highest + 2;
    const std::uint64_t size = highest + 3;

    std::size_t end = 0;
    for (const CompleteObject& o : objects) {
        end = std::max(end, o.object_end);
    }
    std::vector<std::uint8_t> out(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(end));
    disable_xref_keywords(out, find_all_xref_keywords(Bytes(out)));
    for (const CompleteObject* page : pages) {
        if (std::find(kept.begin(), kept.end(), page->number) != kept.end()) {
            repair_contents(out, *page, complete);
        }
    }
    std::vector<std::string> kids;
    kids.reserve(kept.size());
    for (const std::uint32_t number : kept) {
        kids.push_back(fmt::format("{} 0 R", number));
    }
    const std::string tail = fmt::format(
        "\n{} 0 obj\n<< /Type /Pages /Kids [{}] /Count {} >>\nendobj\n{} 0 obj\n<< /Type /Catalog "
        "/Pages {} 0 R "
        ">>\nendobj\ntrailer\n<< /Root {} 0 R /Size {} >>\nstartxref\n0\n%%EOF\n",
        pages_node,
        fmt::join(kids, " "),
        kept.size(),
        catalog,
        pages_node,
        catalog,
        size);
    out.insert(out.end(), tail.begin(), tail.end());
    return SalvagedPdf{std::move(out), kept.size()};
}

} // namespace quorvane::core::xref_guard
