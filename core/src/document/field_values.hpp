// What a form field shows, read from the object level: its current value,
// the text that value displays, and the WinAnsiEncoding byte of a character
// (the encoding of the simple fonts that form appearances use).
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/forms/field_tree.hpp"
#include "core/src/forms/field_value.hpp"
#include "core/src/pdf/document.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

namespace quorvane::core::document {

// The field's current value: its /V read again from the document when the
// field has its own object, else the value the tree holds. Push buttons have
// none; radio fields give the selected state; check boxes checked or not;
// choice fields the list of texts; text fields the text with CR LF and CR
// turned into LF; other types none.
forms::FormFieldValue
read_field_value(const pdf::Document& document, const forms::AcroField& field);

// A single text unchanged; a list of texts, each replaced by the label of the
// first option whose export value has the same bytes, joined with ", "; the
// empty text for anything else.
std::string field_value_display_texts(
    std::span<const forms::FieldOption> options, const forms::FormFieldValue& value);

// The WinAnsiEncoding byte of a character, or none.
std::optional<std::uint8_t> winansi_byte_for_char(char32_t c);

// True when the widget object cannot be read, has no /AP, an /AP that is not
// a dictionary, or an /AP without /N.
bool widget_lacks_normal_appearance(const pdf::Document& document, pdf::ObjectId widget);

// The AcroForm dictionary for writing: the object `acroform_ref` names when
// the catalog refers to it (DamagedStructure "/AcroForm illisible" unless it
// is a dictionary), else the catalog's own /AcroForm entry (DamagedStructure
// "catalogue illisible" when /Root is not a reference to a readable object;
// the object layer's error when the entry is not a dictionary).
std::expected<pdf::Dictionary*, error::CoreError>
acroform_dictionary_mut(pdf::Document& document, std::optional<pdf::ObjectId> acroform_ref);

} // namespace quorvane::core::document
