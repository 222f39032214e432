// Comparing two revisions of a file at object level and appending a new
// revision: what a minimal incremental section is made from.
//
// append_incremental_revision writes what the object layer's incremental
// writer writes; it leaves out, for the signing code to add:
// - a cross-reference stream for files whose last section is a stream (the
//   revision always carries a classic cross-reference table);
// - trailer keys other than /Size, /Root, /Info, /ID, /Encrypt and /Prev.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/security.hpp"
#include "core/src/pdf/writer_incremental.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quorvane::core::pades {

// Whether two objects, each read in its own document, are the same: equal as
// stored, or, looking deeper, arrays and dictionaries of equal members and
// streams of equal dictionaries whose decoded contents are equal.
[[nodiscard]] bool pdf_objects_equal(
    const pdf::Document& first_document,
    const pdf::Object& first,
    const pdf::Document& second_document,
    const pdf::Object& second);

// Whether `key` differs between two versions of a widget dictionary: "AP"
// never does; a key present in one version only does; otherwise the values
// differ when pdf_objects_equal says so.
[[nodiscard]] bool widget_key_differs(
    const pdf::Document& old_document,
    const pdf::Dictionary& old_dict,
    const pdf::Document& new_document,
    const pdf::Dictionary& new_dict,
    std::string_view key);

// The /V of `dict` or, climbing /Parent, of its first ancestor that has one,
// at most 32 levels; none when there is none or a /Parent is not a dictionary.
[[nodiscard]] std::optional<pdf::Object>
inherited_field_value(const pdf::Document& document, const pdf::Dictionary& dict);

// Every object of `new_revision`, in id order, except cross-reference
// streams (/Type /XRef), that `old_revision` lacks or holds differently,
// with its new value.
[[nodiscard]] std::vector<pdf::ChangedObject>
collect_changed_objects(const pdf::Document& old_revision, const pdf::Document& new_revision);

// `earlier` followed by one revision of `objects` with `trailer`'s /Root,
// /Info and /ID, /Size at least `max_object_number` + 1, /Prev naming the
// earlier revision, encrypted with `encryption` when given. A failure of the
// writer is DamagedStructure with its text.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, error::CoreError>
append_incremental_revision(
    std::span<const std::uint8_t> earlier,
    std::span<const pdf::ChangedObject> objects,
    const pdf::Dictionary& trailer,
    const pdf::DocumentEncryption* encryption,
    std::uint32_t max_object_number);

} // namespace quorvane::core::pades
