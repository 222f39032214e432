// parse_file: header, cross-reference data and top-level objects, with the
// fall-back on recovery.
#include "core/src/pdf/parser.hpp"

#include "core/src/pdf/filters.hpp"
#include "core/src/pdf/parser_internal.hpp"
#include "core/src/pdf/recovery.hpp"
#include "core/src/pdf/xref.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>
#include <unordered_map>
#include <utility>

namespace quorvane::core::pdf {

namespace {

std::int64_t integer_or(const Dictionary& d, std::string_view key, std::int64_t fallback) {
    const Object* v = d.get(key);
    if (v == nullptr) {
        return fallback;
    }
    auto n = v->as_integer();
    return n ? *n : fallback;
}

FilterParams filter_params(const Object* parms) {
    FilterParams p;
    if (parms == nullptr) {
        return p;
    }
    auto d = parms->as_dict();
    if (!d) {
        return p;
    }
    p.predictor = integer_or(**d, "Predictor", p.predictor);
    p.colors = integer_or(**d, "Colors", p.colors);
    p.bits_per_component = integer_or(**d, "BitsPerComponent", p.bits_per_component);
    p.columns = integer_or(**d, "Columns", p.columns);
    p.early_change = integer_or(**d, "EarlyChange", p.early_change);
    return p;
}

// The filter chain of a structure stream. Its /Filter and /DecodeParms must
// be direct objects (ISO 32000-2, 7.5.8.2), so the table is not needed.
std::expected<std::vector<FilterStep>, ObjectError> structure_filters(const Dictionary& dict) {
    std::vector<FilterStep> steps;
    const Object* filter = dict.get("Filter");
    const Object* parms = dict.get("DecodeParms");
    if (filter == nullptr || filter->is_null()) {
        return steps;
    }
    if (auto name = filter->as_name()) {
        steps.push_back(FilterStep{.name = std::string(*name), .params = filter_params(parms)});
        return steps;
    }
    auto names = filter->as_array();
    if (!names) {
        return std::unexpected(ObjectError::decompress("/Filter is neither a name nor an array"));
    }
    const Array* parm_array = nullptr;
    if (parms != nullptr) {
        if (auto a = parms->as_array()) {
            parm_array = *a;
        }
    }
    for (std::size_t i = 0; i < (*names)->items.size(); ++i) {
        auto name = (*names)->items[i].as_name();
        if (!name) {
            return std::unexpected(ObjectError::decompress("/Filter array holds a non-name"));
        }
        const Object* p =
            parm_array != nullptr && i < parm_array->items.size() ? &parm_array->items[i] : nullptr;
        steps.push_back(FilterStep{.name = std::string(*name), .params = filter_params(p)});
    }
    return steps;
}

// Broken entries named one by one in the warnings; the rest are counted.
constexpr std::size_t max_listed_warnings = 32;

std::optional<std::uint32_t> highest_sane_size(const Dictionary& trailer, const Limits& limits) {
    const std::int64_t size = integer_or(trailer, "Size", 0);
    if (size < 1 || size - 1 > static_cast<std::int64_t>(limits.max_object_number)) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(size - 1);
}

void set_max_id(Document& doc, const Limits& limits) {
    std::uint32_t max = doc.objects.empty() ? 0 : doc.objects.rbegin()->first.number;
    if (const auto from_size = highest_sane_size(doc.trailer, limits)) {
        max = std::max(max, *from_size);
    }
    doc.max_id = std::max(doc.max_id, max);
}

// Whether the object is in the file as read: at the top level, or listed in
// an object stream (read later).
bool present(const ParsedFile& file, ObjectId id) {
    if (file.document.find(id) != nullptr) {
        return true;
    }
    const auto packed = file.compressed.find(id.number);
    return packed != file.compressed.end() && id.generation == 0;
}

// The dictionary of a top-level object (a stream's own dictionary included).
const Dictionary* top_level_dictionary(const Document& doc, ObjectId id) {
    const Object* object = doc.find(id);
    return object != nullptr ? dictionary_of(*object) : nullptr;
}

// Whether the sections read hold the catalog's page tree: its /Pages names
// an object that is present, and when kids name objects that are not, at
// least one page is. Nodes kept in object streams are taken on trust: they
// are read only later. A table that lost the tree (a /Prev chain cut short
// by a loop, sections that were never read) is not the file's whole table,
// and the file is recovered instead; a single kid naming nothing is only
// damage in the tree.
bool page_tree_present(const ParsedFile& file) {
    const Document& doc = file.document;
    const Object* root = doc.trailer.get("Root");
    const auto root_id = root != nullptr ? root->as_reference() : std::unexpected(ObjectError{});
    if (!root_id) {
        return false;
    }
    const Dictionary* catalog = top_level_dictionary(doc, *root_id);
    if (catalog == nullptr) {
        return true; // in an object stream
    }
    const Object* pages = catalog->get("Pages");
    if (pages == nullptr) {
        return false;
    }
    const auto pages_id = pages->as_reference();
    if (!pages_id) {
        return true; // a direct /Pages dictionary: nothing to look up
    }
    if (!present(file, *pages_id)) {
        return false;
    }
    std::size_t missing = 0;
    std::size_t found = 0;
    std::vector<ObjectId> pending{*pages_id};
    std::set<ObjectId> seen{*pages_id};
    while (!pending.empty()) {
        const ObjectId id = pending.back();
        pending.pop_back();
        if (!present(file, id)) {
            ++missing;
            continue;
        }
        const Dictionary* node = top_level_dictionary(doc, id);
        const Object* kids = node != nullptr ? node->get("Kids") : nullptr;
        if (kids == nullptr) {
            ++found; // a page, or an object packed in an object stream
            continue;
        }
        const Array* array = nullptr;
        if (const auto kids_id = kids->as_reference()) {
            const Object* target = doc.find(*kids_id);
            array = target != nullptr ? std::get_if<Array>(&target->value) : nullptr;
        } else {
            array = std::get_if<Array>(&kids->value);
        }
        if (array == nullptr) {
            continue;
        }
        for (const Object& kid : array->items) {
            const auto kid_id = kid.as_reference();
            if (kid_id && seen.insert(*kid_id).second) {
                pending.push_back(*kid_id);
            }
        }
    }
    return missing == 0 || found > 0;
}

// The objects the cross-reference table lists; nullopt when the table does
// not lead to the catalog (the file is then recovered).
std::optional<ParsedFile> load_from_table(
    std::span<const std::uint8_t> bytes,
    const detail::Header& header,
    XrefTable table,
    const Limits& limits,
    const detail::EndstreamIndex& endstreams,
    detail::ParseBudget& work) {
    ParsedFile file;
    Document& doc = file.document;
    doc.version = header.version;
    doc.binary_mark = header.binary_mark;
    doc.trailer = std::move(table.trailer);
    doc.xref_form = table.form;
    file.warnings = std::move(table.warnings);

    const LengthResolver resolve_length = [&](ObjectId id) -> std::optional<std::int64_t> {
        const auto it = table.entries.find(id.number);
        if (it == table.entries.end() || it->second.type != XrefEntryType::InFile ||
            it->second.generation != id.generation || it->second.offset >= bytes.size()) {
            return std::nullopt;
        }
        auto length = detail::parse_indirect_object(
            bytes, static_cast<std::size_t>(it->second.offset), limits, {}, &endstreams, &work);
        if (!length) {
            return std::nullopt;
        }
        auto n = length->object.as_integer();
        return n ? std::optional<std::int64_t>(*n) : std::nullopt;
    };

    std::vector<std::uint32_t> broken;
    bool stopped = false;
    for (const auto& [number, entry] : table.entries) {
        if (entry.type == XrefEntryType::InObjectStream) {
            file.compressed.emplace(number, entry.compressed);
            continue;
        }
        if (entry.type != XrefEntryType::InFile || stopped) {
            continue;
        }
        if (work.exhausted()) {
            file.warnings.push_back("object parsing work limit reached: later objects left out");
            stopped = true;
            continue;
        }
        std::expected<IndirectObject, ObjectError> parsed =
            std::unexpected(ObjectError::parse("offset beyond the end of the file"));
        if (entry.offset < bytes.size()) {
            parsed = detail::parse_indirect_object(
                bytes, static_cast<std::size_t>(entry.offset), limits, resolve_length, &endstreams, &work);
        }
        if (!parsed || parsed->id.number != number) {
            broken.push_back(number);
            continue;
        }
        doc.objects.insert_or_assign(parsed->id, std::move(parsed->object));
    }

    if (!broken.empty() && !work.exhausted()) {
        // Entries whose offset does not hold their object: take the last
        // definition the scan finds that reads.
        const std::vector<ObjectHeader> headers = scan_object_headers(bytes, limits);
        std::unordered_map<std::uint32_t, std::vector<std::size_t>> by_number;
        for (const ObjectHeader& h : headers) {
            by_number[h.id.number].push_back(h.offset);
        }
        for (const std::uint32_t number : broken) {
            const auto it = by_number.find(number);
            bool found = false;
            if (it != by_number.end()) {
                for (auto o = it->second.rbegin(); o != it->second.rend() && !found; ++o) {
                    auto parsed = detail::parse_indirect_object(
                        bytes, *o, limits, resolve_length, &endstreams, &work);
                    if (parsed && parsed->id.number == number) {
                        doc.objects.insert_or_assign(parsed->id, std::move(parsed->object));
                        found = true;
                    }
                }
            }
            if (file.warnings.size() < max_listed_warnings) {
                file.warnings.push_back(
                    found ? fmt::format("object {} found away from its cross-reference offset", number)
                          : fmt::format("object {} missing at its cross-reference offset", number));
            }
        }
        if (broken.size() >= max_listed_warnings) {
            file.warnings.push_back(
                fmt::format("{} objects in all were not at their cross-reference offset", broken.size()));
        }
    }

    // A table that does not lead to the catalog is not the file's real one.
    const Object* root = doc.trailer.get("Root");
    const auto root_id = root != nullptr ? root->as_reference() : std::unexpected(ObjectError{});
    if (!root_id) {
        return std::nullopt;
    }
    if (!present(file, *root_id)) {
        return std::nullopt;
    }
    return file;
}

} // namespace

namespace detail {

std::optional<Header> read_header(std::span<const std::uint8_t> bytes) {
    const auto probe = bytes.subspan(0, std::min<std::size_t>(bytes.size(), 1024));
    const auto at = find_from(probe, "%PDF-", 0);
    if (!at) {
        return std::nullopt;
    }
    Header h;
    h.offset = *at;
    std::size_t pos = *at + 5;
    while (pos < bytes.size() && bytes[pos] != '\r' && bytes[pos] != '\n' && h.version.size() < 32) {
        h.version.push_back(static_cast<char>(bytes[pos++]));
    }
    while (!h.version.empty() && is_pdf_whitespace(static_cast<std::uint8_t>(h.version.back()))) {
        h.version.pop_back();
    }
    while (pos < bytes.size() && bytes[pos] != '\r' && bytes[pos] != '\n') {
        ++pos; // the rest of an over-long header line
    }
    if (pos < bytes.size() && bytes[pos] == '\r') {
        ++pos;
    }
    if (pos < bytes.size() && bytes[pos] == '\n') {
        ++pos;
    }
    if (pos < bytes.size() && bytes[pos] == '%') {
        std::string mark;
        bool binary = true;
        for (++pos; pos < bytes.size() && bytes[pos] != '\r' && bytes[pos] != '\n'; ++pos) {
            if (bytes[pos] < 0x80 || mark.size() >= 256) {
                binary = false;
                break;
            }
            mark.push_back(static_cast<char>(bytes[pos]));
        }
        if (binary) {
            h.binary_mark = std::move(mark);
        }
    }
    return h;
}

std::expected<std::string, ObjectError>
decode_structure_stream(const Stream& stream, const Limits& limits, DecodeBudget& budget) {
    auto steps = structure_filters(stream.dict);
    if (!steps) {
        return std::unexpected(steps.error());
    }
    const std::size_t cap = std::min(limits.max_structure_stream_bytes, budget.remaining);
    std::expected<std::string, ObjectError> out = std::unexpected(ObjectError{});
    if (steps->empty()) {
        if (stream.content.size() > cap) {
            return std::unexpected(ObjectError::decode_limit(cap));
        }
        out = stream.content;
    } else {
        out = decode_filter_chain(*steps, stream.content, cap);
    }
    if (out) {
        budget.remaining -= std::min(budget.remaining, out->size());
    }
    return out;
}

} // namespace detail

std::expected<ParsedFile, ObjectError> parse_file(std::span<const std::uint8_t> input,
                                                  const Limits& limits) {
    const auto header = detail::read_header(input);
    if (!header) {
        return std::unexpected(ObjectError::parse("invalid file header"));
    }
    // Offsets count from the header, as in files with bytes in front of it.
    const auto bytes = input.subspan(header->offset);
    const detail::EndstreamIndex endstreams(bytes);
    detail::DecodeBudget budget{limits.max_total_structure_bytes};
    detail::ParseBudget work = detail::parse_budget(bytes.size(), limits);

    std::string reason = "no startxref";
    std::optional<ParsedFile> listed; // what the table gave, when it led to the catalog
    if (const auto start = find_startxref(bytes)) {
        auto table = read_xref(bytes, *start, limits, budget, &endstreams, &work);
        if (table) {
            listed = load_from_table(bytes, *header, std::move(*table), limits, endstreams, work);
            if (listed && page_tree_present(*listed)) {
                set_max_id(listed->document, limits);
                return std::move(*listed);
            }
            reason = listed ? "the cross-reference data does not hold the whole page tree"
                            : "the cross-reference data does not lead to the catalog";
        } else {
            reason = table.error().message();
        }
    }
    // The recovery gets a budget of its own: the table's objects may have
    // used up the first one.
    detail::ParseBudget recovery_work = detail::parse_budget(bytes.size(), limits);
    auto file = recover_file(bytes, *header, limits, endstreams, recovery_work);
    if (!file && listed) {
        // Nothing better found by scanning: the table's objects, as read.
        listed->warnings.push_back(
            fmt::format("{}; recovery by scanning failed: {}", reason, file.error().detail));
        set_max_id(listed->document, limits);
        return std::move(*listed);
    }
    if (!file) {
        return std::unexpected(ObjectError::parse(
            fmt::format("{}; {}", reason, file.error().detail)));
    }
    file->warnings.insert(
        file->warnings.begin(),
        fmt::format("cross-reference data unusable ({}): objects recovered by scanning", reason));
    set_max_id(file->document, limits);
    return file;
}

std::expected<Document, ObjectError> parse_document(std::span<const std::uint8_t> bytes,
                                                    const Limits& limits) {
    auto file = parse_file(bytes, limits);
    if (!file) {
        return std::unexpected(file.error());
    }
    expand_object_streams(*file, limits);
    return std::move(file->document);
}

} // namespace quorvane::core::pdf
