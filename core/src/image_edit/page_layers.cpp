#include "core/src/image_edit/page_layers.hpp"

#include "core/src/text_edit/writer/content_edits.hpp"

#include <fmt/format.h>
#include <variant>

namespace quorvane::core::image_edit {

namespace writer = text_edit::writer;

namespace {

error::CoreError refusal(std::string text) {
    return error::core_error_damaged_structure(std::move(text));
}

// The page's /Contents as a list of entries (references as written), or a
// refusal for a value of another kind.
std::expected<std::vector<pdf::Object>, error::CoreError>
contents_entries(const pdf::Document& document, pdf::ObjectId page) {
    const auto dict = document.get_dictionary(page);
    if (!dict) {
        return std::unexpected(refusal(fmt::format("page illisible : {}", dict.error().message())));
    }
    const pdf::Object* contents = (*dict)->get("Contents");
    if (contents == nullptr || contents->is_null()) {
        return std::vector<pdf::Object>{};
    }
    if (const auto array = contents->as_array()) {
        return (*array)->items;
    }
    if (const auto reference = contents->as_reference()) {
        const auto target = document.get_object(*reference);
        if (target) {
            if (const auto array = (*target)->as_array()) {
                return (*array)->items;
            }
        }
        return std::vector<pdf::Object>{*contents};
    }
    return std::unexpected(refusal("/Contents inattendu"));
}

bool is_shared(
    const writer::ObjectEditJournal& journal, const writer::ReferenceCounts& counts, pdf::ObjectId id) {
    const auto found = counts.find(id);
    return found != counts.end() && found->second >= 2 && id.number <= journal.base;
}

std::optional<std::string> stream_bytes(const pdf::Document& document, pdf::ObjectId page, std::size_t piece) {
    auto bytes = writer::read_content_source_bytes(document, page, text_edit::content::PageOrigin{piece});
    return bytes ? std::optional<std::string>(std::move(*bytes)) : std::nullopt;
}

std::expected<void, error::CoreError> set_contents(
    pdf::Document& document, writer::ObjectEditJournal& journal, pdf::ObjectId page, std::vector<pdf::Object> items) {
    writer::record_original_object(journal, document, page);
    auto dict = document.get_dictionary_mut(page);
    if (!dict) {
        return std::unexpected(refusal(fmt::format("page illisible : {}", dict.error().message())));
    }
    pdf::Array array;
    array.items = std::move(items);
    (*dict)->set("Contents", pdf::Object{std::move(array)});
    return {};
}

pdf::ObjectId new_stream(pdf::Document& document, std::string_view bytes) {
    return document.add_object(pdf::Object{pdf::Stream::with_content(pdf::Dictionary{}, std::string(bytes))});
}

// /Contents becomes [a new stream of `first`, the old entries, a new stream
// of `last` when given]; the point is `offset` in the last new stream.
std::expected<InsertionPoint, error::CoreError> wrap_contents(
    pdf::Document& document,
    writer::ObjectEditJournal& journal,
    pdf::ObjectId page,
    const std::vector<pdf::Object>& entries,
    std::string_view first,
    std::optional<std::string_view> last,
    std::uint64_t offset) {
    std::vector<pdf::Object> items;
    items.push_back(pdf::Object{new_stream(document, first)});
    items.insert(items.end(), entries.begin(), entries.end());
    if (last) {
        items.push_back(pdf::Object{new_stream(document, *last)});
    }
    const std::size_t piece = last ? items.size() - 1 : 0;
    if (auto set = set_contents(document, journal, page, std::move(items)); !set) {
        return std::unexpected(set.error());
    }
    return InsertionPoint{piece, offset, true};
}

} // namespace

std::expected<InsertionPoint, error::CoreError> foreground_insertion_point(
    pdf::Document& document,
    writer::ObjectEditJournal& journal,
    pdf::ObjectId page,
    const writer::ReferenceCounts& counts) {
    auto entries = contents_entries(document, page);
    if (!entries) {
        return std::unexpected(entries.error());
    }
    if (entries->size() >= 2) {
        const auto last = entries->back().as_reference();
        const auto first = stream_bytes(document, page, 0);
        const auto tail = stream_bytes(document, page, entries->size() - 1);
        if (last && !is_shared(journal, counts, *last) && first && *first == "q\n" && tail &&
            tail->starts_with("\nQ")) {
            return InsertionPoint{entries->size() - 1, tail->size(), false};
        }
    }
    return wrap_contents(document, journal, page, *entries, "q\n", "\nQ", 2);
}

std::expected<InsertionPoint, error::CoreError> insert_background_content(
    pdf::Document& document,
    writer::ObjectEditJournal& journal,
    pdf::ObjectId page,
    const writer::ReferenceCounts& counts) {
    auto entries = contents_entries(document, page);
    if (!entries) {
        return std::unexpected(entries.error());
    }
    if (!entries->empty()) {
        const auto first = entries->front().as_reference();
        const auto bytes = stream_bytes(document, page, 0);
        if (first && !is_shared(journal, counts, *first) && bytes && bytes->starts_with(background_marker)) {
            return InsertionPoint{0, background_marker.size(), false};
        }
    }
    return wrap_contents(document, journal, page, *entries, background_marker, std::nullopt, background_marker.size());
}

} // namespace quorvane::core::image_edit
