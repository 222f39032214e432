#include "core/src/pades/revision_objects.hpp"

#include "core/src/pdf/filters.hpp"

#include <algorithm>

namespace quorvane::core::pades {

namespace {

constexpr int max_parent_levels = 32;
constexpr int max_compare_depth = 64;
// Streams whose decoded content would pass this are compared as stored.
constexpr std::size_t max_compared_stream_bytes = 64u << 20;

bool deep_equal(
    const pdf::Document& a_doc,
    const pdf::Object& a,
    const pdf::Document& b_doc,
    const pdf::Object& b,
    int depth);

bool dictionaries_equal(
    const pdf::Document& a_doc,
    const pdf::Dictionary& a,
    const pdf::Document& b_doc,
    const pdf::Dictionary& b,
    int depth) {
    if (a.size() != b.size()) {
        return false;
    }
    return std::ranges::all_of(a, [&](const pdf::Dictionary::Entry& entry) {
        const pdf::Object* other = b.get(entry.first);
        return other != nullptr && deep_equal(a_doc, entry.second, b_doc, *other, depth + 1);
    });
}

bool deep_equal(
    const pdf::Document& a_doc,
    const pdf::Object& a,
    const pdf::Document& b_doc,
    const pdf::Object& b,
    int depth) {
    if (a == b) {
        return true;
    }
    if (depth > max_compare_depth) {
        return false;
    }
    if (const auto* a_array = std::get_if<pdf::Array>(&a.value)) {
        const auto* b_array = std::get_if<pdf::Array>(&b.value);
        return b_array != nullptr && a_array->items.size() == b_array->items.size() &&
               std::ranges::equal(
                   a_array->items, b_array->items, [&](const pdf::Object& x, const pdf::Object& y) {
                       return deep_equal(a_doc, x, b_doc, y, depth + 1);
                   });
    }
    if (const auto* a_dict = std::get_if<pdf::Dictionary>(&a.value)) {
        const auto* b_dict = std::get_if<pdf::Dictionary>(&b.value);
        return b_dict != nullptr && dictionaries_equal(a_doc, *a_dict, b_doc, *b_dict, depth);
    }
    if (const auto* a_stream = std::get_if<pdf::Stream>(&a.value)) {
        const auto* b_stream = std::get_if<pdf::Stream>(&b.value);
        if (b_stream == nullptr) {
            return false;
        }
        auto a_content = pdf::decode_stream(a_doc, *a_stream, max_compared_stream_bytes);
        auto b_content = pdf::decode_stream(b_doc, *b_stream, max_compared_stream_bytes);
        if (!a_content || !b_content || *a_content != *b_content) {
            return false;
        }
        // The filters and /Length may differ for one content.
        pdf::Dictionary a_rest = a_stream->dict;
        pdf::Dictionary b_rest = b_stream->dict;
        for (const std::string_view key : {"Length", "Filter", "DecodeParms"}) {
            a_rest.remove(key);
            b_rest.remove(key);
        }
        return dictionaries_equal(a_doc, a_rest, b_doc, b_rest, depth);
    }
    return false;
}

bool is_xref_stream(const pdf::Object& object) {
    const auto* stream = std::get_if<pdf::Stream>(&object.value);
    if (stream == nullptr) {
        return false;
    }
    const pdf::Object* type = stream->dict.get("Type");
    if (type == nullptr) {
        return false;
    }
    auto name = type->as_name();
    return name && *name == "XRef";
}

} // namespace

bool pdf_objects_equal(
    const pdf::Document& first_document,
    const pdf::Object& first,
    const pdf::Document& second_document,
    const pdf::Object& second) {
    return deep_equal(first_document, first, second_document, second, 0);
}

bool widget_key_differs(
    const pdf::Document& old_document,
    const pdf::Dictionary& old_dict,
    const pdf::Document& new_document,
    const pdf::Dictionary& new_dict,
    std::string_view key) {
    if (key == "AP") {
        return false;
    }
    const pdf::Object* old_value = old_dict.get(key);
    const pdf::Object* new_value = new_dict.get(key);
    if (old_value == nullptr || new_value == nullptr) {
        return old_value != new_value;
    }
    return !pdf_objects_equal(old_document, *old_value, new_document, *new_value);
}

std::optional<pdf::Object>
inherited_field_value(const pdf::Document& document, const pdf::Dictionary& dict) {
    const pdf::Dictionary* current = &dict;
    for (int level = 0; level <= max_parent_levels; ++level) {
        if (const pdf::Object* value = current->get("V")) {
            return *value;
        }
        const pdf::Object* parent = current->get("Parent");
        if (parent == nullptr) {
            return std::nullopt;
        }
        auto resolved = document.dereference(*parent);
        if (!resolved) {
            return std::nullopt;
        }
        auto parent_dict = resolved->object->as_dict();
        if (!parent_dict) {
            return std::nullopt;
        }
        current = *parent_dict;
    }
    return std::nullopt;
}

std::vector<pdf::ChangedObject>
collect_changed_objects(const pdf::Document& old_revision, const pdf::Document& new_revision) {
    std::vector<pdf::ChangedObject> changed;
    for (const auto& [id, object] : new_revision.objects) {
        if (is_xref_stream(object)) {
            continue;
        }
        const pdf::Object* old_object = old_revision.find(id);
        if (old_object != nullptr &&
            pdf_objects_equal(old_revision, *old_object, new_revision, object)) {
            continue;
        }
        changed.push_back(pdf::ChangedObject{id.number, id.generation, object});
    }
    return changed;
}

std::expected<std::vector<std::uint8_t>, error::CoreError> append_incremental_revision(
    std::span<const std::uint8_t> earlier,
    std::span<const pdf::ChangedObject> objects,
    const pdf::Dictionary& trailer,
    const pdf::DocumentEncryption* encryption,
    std::uint32_t max_object_number) {
    const pdf::IncrementalUpdateContext context{
        .trailer = &trailer, .encryption = encryption, .max_object_number = max_object_number};
    auto appended = pdf::append_incremental_update(earlier, objects, context);
    if (!appended) {
        return std::unexpected(error::core_error_damaged_structure(appended.error().message()));
    }
    return std::move(*appended);
}

} // namespace quorvane::core::pades
