#include "core/src/image_edit/purge/save_stages.hpp"

#include "core/src/convert/pdfa/pdf_dates.hpp"
#include "core/src/form_write/info_location.hpp"
#include "core/src/image_edit/purge/saved_bytes.hpp"
#include "core/src/metadata/info_dictionary.hpp"
#include "core/src/metadata/xmp_dates.hpp"
#include "core/src/pades/revision_objects.hpp"
#include "core/src/pdf/layer.hpp"
#include "core/src/pdf/writer_full.hpp"
#include "core/src/pdf/writer_incremental.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace quorvane::core::image_edit::purge {

namespace {

using Bytes = std::vector<std::uint8_t>;
using IdSet = std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash>;

std::optional<std::string_view> view_of(const std::optional<std::string>& password) {
    return password ? std::optional<std::string_view>(*password) : std::nullopt;
}

// A changed widget whose only change is the appearance the engine made for
// it: every other key and the field's value are as they were.
bool appearance_only(
    const pdf::Document& old_document,
    const pdf::Document& new_document,
    const pdf::ChangedObject& changed) {
    const pdf::Object* old_object = old_document.find({changed.number, changed.generation});
    if (old_object == nullptr) {
        return false;
    }
    auto old_dict = old_object->as_dict();
    auto new_dict = changed.value.as_dict();
    if (!old_dict || !new_dict) {
        return false;
    }
    const pdf::Object* subtype = (*new_dict)->get("Subtype");
    if (subtype == nullptr) {
        return false;
    }
    auto subtype_name = subtype->as_name();
    if (!subtype_name || *subtype_name != "Widget") {
        return false;
    }
    const auto differs = [&](const pdf::Dictionary& keys) {
        return std::ranges::any_of(keys, [&](const pdf::Dictionary::Entry& entry) {
            return pades::widget_key_differs(
                old_document, **old_dict, new_document, **new_dict, entry.first);
        });
    };
    if (differs(**old_dict) || differs(**new_dict)) {
        return false;
    }
    const auto old_value = pades::inherited_field_value(old_document, **old_dict);
    const auto new_value = pades::inherited_field_value(new_document, **new_dict);
    if (old_value.has_value() != new_value.has_value()) {
        return false;
    }
    return !old_value ||
           pades::pdf_objects_equal(old_document, *old_value, new_document, *new_value);
}

// The ids reached from the new trailer's /Root and /Info; a reference to an
// appearance-only widget is followed into its old version.
IdSet reachable_ids(
    const pdf::Document& old_document,
    const pdf::Document& new_document,
    const IdSet& appearance_only_ids) {
    IdSet visited;
    std::vector<const pdf::Object*> pending;
    for (const std::string_view key : {"Root", "Info"}) {
        if (const pdf::Object* value = new_document.trailer.get(key)) {
            pending.push_back(value);
        }
    }
    while (!pending.empty()) {
        const pdf::Object* value = pending.back();
        pending.pop_back();
        if (const auto* id = std::get_if<pdf::ObjectId>(&value->value)) {
            if (!visited.insert(*id).second) {
                continue;
            }
            const pdf::Document& source =
                appearance_only_ids.contains(*id) ? old_document : new_document;
            if (const pdf::Object* target = source.find(*id)) {
                pending.push_back(target);
            }
        } else if (const auto* array = std::get_if<pdf::Array>(&value->value)) {
            for (const pdf::Object& item : array->items) {
                pending.push_back(&item);
            }
        } else if (const auto* dict = std::get_if<pdf::Dictionary>(&value->value)) {
            for (const pdf::Dictionary::Entry& entry : *dict) {
                pending.push_back(&entry.second);
            }
        } else if (const auto* stream = std::get_if<pdf::Stream>(&value->value)) {
            for (const pdf::Dictionary::Entry& entry : stream->dict) {
                pending.push_back(&entry.second);
            }
        }
    }
    return visited;
}

bool trailer_entry_unchanged(
    const pdf::Dictionary& old_trailer, const pdf::Dictionary& new_trailer, std::string_view key) {
    const pdf::Object* old_value = old_trailer.get(key);
    const pdf::Object* new_value = new_trailer.get(key);
    if (old_value == nullptr || new_value == nullptr) {
        return old_value == new_value;
    }
    return *old_value == *new_value;
}

std::int64_t integer_entry(const pdf::Dictionary& dict, std::string_view key) {
    const pdf::Object* value = dict.get(key);
    if (value == nullptr) {
        return 0;
    }
    auto integer = value->as_integer();
    return integer ? *integer : 0;
}

// The section rebuilt from the two revisions, or the text of what failed.
std::expected<Bytes, std::string> rebuilt_section(
    std::span<const std::uint8_t> loaded,
    std::span<const std::uint8_t> saved,
    const std::optional<std::string>& password,
    const std::optional<error::PdfDateTime>& date) {
    auto old_revision = pdf::layer_parse(loaded, view_of(password));
    if (!old_revision) {
        return std::unexpected(old_revision.error().message());
    }
    auto new_revision = pdf::layer_parse(saved, view_of(password));
    if (!new_revision) {
        return std::unexpected(new_revision.error().message());
    }
    const pdf::Document& old_document = old_revision->document;
    pdf::Document& new_document = new_revision->document;
    if (date) {
        metadata::write_info_dictionary(new_document, *date);
    }
    std::vector<pdf::ChangedObject> changed =
        pades::collect_changed_objects(old_document, new_document);
    IdSet appearance_only_ids;
    for (const pdf::ChangedObject& object : changed) {
        if (appearance_only(old_document, new_document, object)) {
            appearance_only_ids.insert({object.number, object.generation});
        }
    }
    const IdSet reached = reachable_ids(old_document, new_document, appearance_only_ids);
    std::vector<pdf::ChangedObject> kept;
    std::uint32_t highest = old_document.max_id;
    for (pdf::ChangedObject& object : changed) {
        const pdf::ObjectId id{object.number, object.generation};
        if (appearance_only_ids.contains(id) ||
            (old_document.find(id) == nullptr && !reached.contains(id))) {
            continue;
        }
        highest = std::max(highest, object.number);
        kept.push_back(std::move(object));
    }
    if (kept.empty() &&
        trailer_entry_unchanged(old_document.trailer, new_document.trailer, "Root") &&
        trailer_entry_unchanged(old_document.trailer, new_document.trailer, "Info")) {
        return Bytes(loaded.begin(), loaded.end());
    }
    pdf::Dictionary trailer = new_document.trailer;
    const std::int64_t size = std::max<std::int64_t>(
        std::int64_t{highest} + 1, integer_entry(old_document.trailer, "Size"));
    trailer.set("Size", pdf::Object{size});
    auto appended = pades::append_incremental_revision(
        loaded,
        kept,
        trailer,
        new_revision->encryption ? &*new_revision->encryption : nullptr,
        static_cast<std::uint32_t>(size - 1));
    if (!appended) {
        return std::unexpected(error::to_string(appended.error()));
    }
    return std::move(*appended);
}

// The date written by rewriting the whole file, /Info created when absent.
Bytes rewrite_with_date(
    Bytes bytes,
    const error::PdfDateTime& date,
    const std::optional<std::string>& reopen_password) {
    const auto log = support::logger(metadata::log_target);
    log->debug("la date de modification passe par une réécriture complète du fichier");
    auto parsed = pdf::layer_parse(bytes, view_of(reopen_password));
    if (!parsed) {
        log->warn("date de modification non écrite : {}", parsed.error().message());
        return bytes;
    }
    metadata::write_info_dictionary(parsed->document, date);
    auto written = pdf::write_document_bytes(
        std::move(parsed->document), parsed->encryption ? &*parsed->encryption : nullptr);
    if (!written) {
        log->warn("date de modification non écrite : {}", written.error().message());
        return bytes;
    }
    return std::move(*written);
}

// The metadata stream with the dates of its packet set to `date`, or none
// (with a warning) when the packet cannot be read.
std::optional<pdf::Stream> updated_xmp_stream(pdf::Stream stream, const error::PdfDateTime& date) {
    const auto log = support::logger(metadata::log_target);
    if (!metadata::is_valid_utf8(stream.content)) {
        log->warn("paquet XMP illisible : dates XMP non mises à jour");
        return std::nullopt;
    }
    auto updated = metadata::update_xmp_dates(stream.content, convert::pdfa::format_xmp_date(date));
    if (!updated) {
        log->warn("paquet XMP illisible ({}) : dates XMP non mises à jour", updated.error());
        return std::nullopt;
    }
    stream.set_content(std::move(*updated));
    return stream;
}

} // namespace

Bytes rebuild_incremental_section(
    Bytes saved,
    std::uint64_t loaded_length,
    const std::optional<std::string>& password,
    const std::optional<error::PdfDateTime>& date) {
    if (loaded_length == 0 || loaded_length >= saved.size()) {
        return saved;
    }
    const std::span<const std::uint8_t> loaded =
        std::span<const std::uint8_t>(saved).first(static_cast<std::size_t>(loaded_length));
    if (!pdf::locate_startxref_offset(loaded)) {
        return saved;
    }
    auto rebuilt = rebuilt_section(loaded, saved, password, date);
    if (!rebuilt) {
        support::logger(log_target)
            ->warn("mise à jour incrémentale de PDFium gardée telle quelle : {}", rebuilt.error());
        return saved;
    }
    return std::move(*rebuilt);
}

Bytes write_modification_date(
    Bytes bytes,
    const error::PdfDateTime& date,
    const std::optional<std::string>& reopen_password) {
    auto located = form_write::locate_info_and_metadata(bytes);
    if (!located) {
        return rewrite_with_date(std::move(bytes), date, reopen_password);
    }
    std::vector<pdf::ChangedObject> queue;
    if (located->info && located->info->dict.has("ModDate")) {
        pdf::Dictionary info = located->info->dict;
        info.set(
            "ModDate",
            pdf::Object{
                pdf::String{convert::pdfa::format_pdf_date(date), pdf::StringFormat::Literal}});
        queue.push_back(pdf::ChangedObject{
            located->info->id.number, located->info->id.generation, pdf::Object{std::move(info)}});
    }
    if (located->metadata) {
        if (located->metadata->filtered) {
            return rewrite_with_date(std::move(bytes), date, reopen_password);
        }
        if (auto stream = updated_xmp_stream(located->metadata->stream, date)) {
            queue.push_back(pdf::ChangedObject{
                located->metadata->id.number,
                located->metadata->id.generation,
                pdf::Object{std::move(*stream)}});
        }
    }
    if (queue.empty()) {
        return bytes;
    }
    const metadata::RevisionState revision{located->trailer, located->max_object_number};
    if (!metadata::write_document_properties(revision, bytes, queue, std::nullopt)) {
        return rewrite_with_date(std::move(bytes), date, reopen_password);
    }
    return bytes;
}

} // namespace quorvane::core::image_edit::purge
