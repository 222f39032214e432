// The object-level pieces that the designer's field changes share: a page's
// frame and the turn of rectangles between page space and the page's own
// space, the writable /AcroForm field list, a page's /Annots and a field's
// /Kids, and the appearance of a widget the program makes.
#pragma once

#include "core/src/document/page_caches/page_boxes.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/forms/field_tree.hpp"
#include "core/src/pdf/document.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

namespace quorvane::core::document {

// What places a rectangle on a page: its page box in its own space, its turn
// in quarter turns clockwise and its /UserUnit.
struct FieldPageFrame {
    page_caches::PageBox media{0, 0, 612, 792};
    std::uint8_t quarter_turns = 0;
    float user_unit = 1;
};

// The frame of the page dictionary `page`; a page without a usable /MediaBox
// is US Letter.
[[nodiscard]] FieldPageFrame read_page_frame(const pdf::Document& document, pdf::ObjectId page);

// A page-space rectangle (corners in any order) in the page's own space, and
// an own-space rectangle in page space (ordered).
[[nodiscard]] page_caches::PageBox page_rect_to_own(const FieldPageFrame& frame, const std::array<float, 4>& rect);
[[nodiscard]] std::array<float, 4> own_rect_to_page(const FieldPageFrame& frame, const page_caches::PageBox& own);

// The widget's /Rect in its own space, corners ordered; none when it is not
// four numbers.
[[nodiscard]] std::optional<page_caches::PageBox>
widget_own_rect(const pdf::Document& document, const pdf::Dictionary& widget);

// [x0 y0 x1 y1] as reals.
[[nodiscard]] pdf::Object rect_array(const page_caches::PageBox& box);

// The first terminal field whose full name is `name`, or null.
[[nodiscard]] const forms::AcroField* find_tree_field(const forms::AcroFieldTree& tree, std::string_view name);

// The form's /Fields array for writing. A document without a form gets one;
// the form's default resources get the font /Helv and a /DA when they lack
// them. Errors are the object layer's, for an unreadable catalog or form.
[[nodiscard]] std::expected<pdf::Array*, error::CoreError>
writable_form_fields(pdf::Document& document, const forms::AcroFieldTree& tree);

// The array under `key` of the dictionary of object `owner`, a reference
// followed, for writing; an absent entry becomes a new direct array when
// `create`, else null. Anything else than an array is DamagedStructure.
[[nodiscard]] std::expected<pdf::Array*, error::CoreError>
writable_array_entry(pdf::Document& document, pdf::ObjectId owner, std::string_view key, bool create);

// Removes every reference to `target` from `array`; true when one was there.
bool remove_reference(pdf::Array& array, pdf::ObjectId target);

// The look of the widgets the program creates.
enum class WidgetLook : std::uint8_t { Box, CheckBox, Radio, Button };

// Gives `widget` (a widget dictionary with its /Rect set) a border and
// background (/MK /BC /BG, /BS) for its look, turned with its page
// (`quarter_turns`, as /MK /R), and a normal appearance drawn for them:
// one stream for a box or button; for a check box or radio button the on
// state `on_state` and Off, with /AS /Off.
void write_created_widget_appearance(
    pdf::Document& document,
    pdf::Dictionary& widget,
    WidgetLook look,
    std::uint8_t quarter_turns,
    std::string_view on_state);

} // namespace quorvane::core::document
