#include "core/src/image_edit/page_layers.hpp"

#include "core/src/text_edit/writer/content_edits.hpp"
#include "core/src/text_edit/writer/standalone.hpp"

#include <variant>

namespace quorvane::core::image_edit {

namespace writer = text_edit::writer;

namespace {

std::optional<std::string> stream_bytes(const pdf::Document& document, pdf::ObjectId page, std::size_t piece) {
    auto bytes = writer::read_content_source_bytes(document, page, text_edit::content::PageOrigin{piece});
    return bytes ? std::optional<std::string>(std::move(*bytes)) : std::nullopt;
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
    items.push_back(pdf::Object{writer::add_content_stream(document, std::string(first))});
    items.insert(items.end(), entries.begin(), entries.end());
    if (last) {
        items.push_back(pdf::Object{writer::add_content_stream(document, std::string(*last))});
    }
    const std::size_t piece = last ? items.size() - 1 : 0;
    if (auto set = writer::set_page_contents(document, journal, page, std::move(items)); !set) {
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
    auto entries = writer::page_content_entries(document, page);
    if (!entries) {
        return std::unexpected(entries.error());
    }
    if (entries->size() >= 2) {
        const auto last = entries->back().as_reference();
        const auto first = stream_bytes(document, page, 0);
        const auto tail = stream_bytes(document, page, entries->size() - 1);
        if (last && !writer::shared_content_stream(*last, counts, journal.base) && first && *first == "q\n" && tail &&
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
    auto entries = writer::page_content_entries(document, page);
    if (!entries) {
        return std::unexpected(entries.error());
    }
    if (!entries->empty()) {
        const auto first = entries->front().as_reference();
        const auto bytes = stream_bytes(document, page, 0);
        if (first && !writer::shared_content_stream(*first, counts, journal.base) && bytes && bytes->starts_with(writer::background_marker)) {
            return InsertionPoint{0, writer::background_marker.size(), false};
        }
    }
    return wrap_contents(
        document, journal, page, *entries, writer::background_marker, std::nullopt, writer::background_marker.size());
}

} // namespace quorvane::core::image_edit
