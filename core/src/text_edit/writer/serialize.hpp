// The writing of changed objects: PDF syntax of single objects and the
// incremental update section appended to a file's bytes (ISO 32000-2, 7.5.6).
// Every object body the program appends in place (object edits, moves between
// pages, the text and image writers, redaction, the signing appender) goes
// through here. The object layer holds the one implementation of both; this
// module gives the engine its entry points and its error values.
//
// Object text is compact and fixed: one line except around stream data,
// strings always in upper-case hexadecimal, reals with at most 6 decimals and
// no exponent, names with # escapes, one space after every dictionary value,
// streams with /Length set to their stored size. The same object always gives
// the same bytes.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/serialize.hpp"
#include "core/src/pdf/writer_incremental.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

namespace quorvane::core::text_edit::writer {

// One object to write with its new value, and what the section needs of the
// document (trailer as read, encryption state when encrypted, highest object
// number in use).
using pdf::ChangedObject;
using pdf::IncrementalUpdateContext;

// write_pdf_object(buffer, object), write_pdf_dictionary(buffer, dictionary)
// and write_content_name(buffer, name bytes) append to a std::string or a
// std::vector<std::uint8_t>; see core/src/pdf/serialize.hpp.
using pdf::write_content_name;
using pdf::write_pdf_dictionary;
using pdf::write_pdf_object;

// The offset the file's last "startxref" names within its last 64 KiB, when
// it is a run of digits smaller than the file's length.
using pdf::locate_startxref_offset;

// Stable sort of changed objects by object number, then generation.
using pdf::sort_changed_objects;

// Call the two below qualified (writer::append_incremental_update): their
// arguments are object-layer types, so an unqualified call also finds the
// object layer's functions of the same names, which report object-layer errors.

// The section alone, to be appended after `file`: the changed objects (each
// number once, the lowest generation given, encrypted for their ids when the
// document is encrypted), a classic cross-reference table, a trailer of
// /Size /Root /Info /ID /Encrypt /Prev, startxref and %%EOF. Errors are
// DamagedStructure with "table des références croisées introuvable",
// "chiffrement : {detail}" or "dictionnaire /Encrypt introuvable".
[[nodiscard]] std::expected<std::vector<std::uint8_t>, error::CoreError>
build_incremental_update_section(
    std::span<const std::uint8_t> file,
    std::span<const ChangedObject> objects,
    const IncrementalUpdateContext& context);

// A new vector of `file` followed by its section; `file` is not changed.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, error::CoreError> append_incremental_update(
    std::span<const std::uint8_t> file,
    std::span<const ChangedObject> objects,
    const IncrementalUpdateContext& context);

// The engine's error for a failed section.
[[nodiscard]] error::CoreError incremental_update_error(const pdf::IncrementalError& failure);

} // namespace quorvane::core::text_edit::writer
