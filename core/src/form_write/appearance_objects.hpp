// The object-level side of widget appearances: the form XObject that wraps
// appearance content, and the widget entries the appearance builders read.
#pragma once

#include "core/src/form_write/appearance_records.hpp"
#include "core/src/forms/field_tree.hpp"
#include "core/src/pdf/document.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::core::form_write {

using ResourcePairs = std::vector<std::pair<std::string, pdf::Object>>;

// Adds a form XObject: /Type /XObject /Subtype /Form /BBox [0 0 w h] (two
// integers, then the box as reals), /Matrix for 90, 180 and 270 degrees, and
// /Resources with /Font and /XObject dictionaries of the pairs given (a name
// given twice keeps the later object); the content unchanged. Returns the new
// object number (generation 0).
std::uint32_t write_appearance_xobject(
    pdf::Document& document,
    const WidgetBox& box,
    std::string content,
    const ResourcePairs& fonts,
    const ResourcePairs& xobjects);

// The entries of /MK `key` (an array, references followed) that are finite
// numbers; none when there is no /MK, no entry or no array.
std::optional<std::vector<float>>
mk_colour_array(const pdf::Document& document, const pdf::Dictionary* mk, std::string_view key);

// The widget's /MK dictionary, reference followed, or null.
const pdf::Dictionary*
widget_characteristics_dict(const pdf::Document& document, const pdf::Dictionary& widget);

// /BS /W when it is a finite number, else the third element of /Border when
// there is one and it is a finite number, else none.
std::optional<float>
widget_border_width(const pdf::Document& document, const pdf::Dictionary& widget);

// The widget's own /DA, else the one the field inherited, else
// "/Helv 0 Tf 0 g".
std::string widget_default_appearance(
    const pdf::Document& document, const pdf::Dictionary& widget, const forms::AcroField& field);

// An entry (reference followed) that is an integer or a finite real.
std::optional<float> number_of(const pdf::Document& document, const pdf::Object* object);

} // namespace quorvane::core::form_write
