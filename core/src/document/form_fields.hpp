// The form fields of a document as the window reads them: every terminal
// field with its kind, flags, description, value, default value and widgets,
// each widget placed on its page as the page is shown (points, origin at the
// top-left corner of the page box, y growing downwards, the page's rotation
// and unit applied).
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/forms/field_info.hpp"
#include "core/src/forms/field_tree.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quorvane::core::document {

// The kind byte of a field of the tree: "Tx" 0, 1 multiline, 2 password;
// "Btn" 7 push button, 4 radio, 3 check box; "Ch" 5 combo, 6 list; "Sig" 8;
// none for a field without a known type.
[[nodiscard]] std::optional<std::uint8_t> form_field_kind(const forms::AcroField& field);

// The record of one field of `tree`, read from `document`. `user_units` holds the unit of each page (a page
// past its end has 1). Widgets on no page are left out. None for a field
// without a known type.
[[nodiscard]] std::optional<forms::FormFieldInfo> form_field_info(
    const pdf::Document& document,
    const forms::AcroFieldTree& tree,
    const forms::AcroField& field,
    std::span<const float> user_units = {});

// Every field of `document` with a known type, in the tree's order.
[[nodiscard]] std::vector<forms::FormFieldInfo> form_field_infos(
    const pdf::Document& document, std::span<const float> user_units = {});

// The field whose full name is exactly `full_name`; FieldNotFound carrying
// the name when there is none.
[[nodiscard]] std::expected<forms::FormFieldInfo, error::CoreError> form_field_by_name(
    const pdf::Document& document, std::string_view full_name, std::span<const float> user_units = {});

// The fields of the open document, read from its object-level view; the
// view's failure (the engine could not write the document, or the view
// does not match it) is the error.
[[nodiscard]] std::expected<std::vector<forms::FormFieldInfo>, error::CoreError>
list_form_fields(const OpenDocument& document);

// One field of the open document by its full name.
[[nodiscard]] std::expected<forms::FormFieldInfo, error::CoreError>
read_form_field_info(const OpenDocument& document, std::string_view full_name);

} // namespace quorvane::core::document
