// Fresh normal appearances for the widgets of one form field, written into
// an object-level document: the mark of check boxes and radio buttons on and
// off with their state kept consistent with the field's value, and the text
// of the other kinds.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/forms/field_tree.hpp"
#include "core/src/forms/field_value.hpp"
#include "core/src/pdf/document.hpp"

#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::form_write {

// The resources shared by every field of one run (a font is added to the
// document once per run). The caller creates it with no fonts and passes it
// to every call of the run.
struct AppearanceWriterContext {
    std::map<std::string, pdf::Object> fonts{};
    // A field's current value as the open-document module reads it
    // (document::read_field_value); that module stands above this one, so it
    // hands its reader down. Required for check boxes and radio buttons.
    forms::FormFieldValue (*read_field_value)(
        const pdf::Document& document, const forms::AcroField& field) = nullptr;
};

// Gives every widget of `field` a new normal appearance showing `text` (the
// field's display text; empty for check boxes and radio buttons) and returns
// the characters no available font could draw. `flags` bit 0 draws the text
// in red. Widgets that cannot be read or have no usable /Rect are skipped;
// widgets written before a failure keep their appearance. Check boxes and
// radio buttons get /AP /N with their on state and Off, and /AS. The text
// kinds need the appearance fonts of the form services, which this build
// does not have: they fail with FontUnavailable naming the widget's font.
// A field of another type is left alone (empty result).
std::expected<std::vector<char32_t>, error::CoreError> write_field_values_with_appearances(
    pdf::Document& document,
    const forms::AcroFieldTree& tree,
    const forms::AcroField& field,
    std::string_view text,
    std::uint8_t flags,
    AppearanceWriterContext& context);

} // namespace quorvane::core::form_write
