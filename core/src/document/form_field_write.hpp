// Filling form fields: a new value written into a field's /V and into what
// its widgets show, appended to the document as one incremental update so
// that the earlier revisions (a signed one among them) stay an unchanged
// prefix of the file.
//
// Check boxes and radio buttons get their widget states (/AS), and a drawn
// appearance when they have none. The text kinds (text, list and combo
// boxes) lose the appearance of the old value and the form asks the
// renderer to draw them from their values (/NeedAppearances), since the
// program does not draw text appearances itself.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/form_script/ui_effects.hpp"
#include "core/src/forms/field_tree.hpp"
#include "core/src/forms/field_value.hpp"
#include "core/src/pdf/document.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::document {

// The text of the refusal of a value whose kind does not suit the field.
inline constexpr std::string_view value_kind_mismatch_text =
    "la valeur n'est pas de la même nature que le champ";

// Writes `value` into `field` of `tree` (read from `document`). The value
// must suit the field: a text for the text kinds, a check state for a check
// box, a chosen state for a radio field (an on-state name or an export value
// of its options), a list of texts for a list or combo box; else
// FieldValueInvalid with value_kind_mismatch_text. FieldReadOnly for a
// read-only field, FieldTooLong for a text past /MaxLen (in characters),
// FieldValueInvalid for an option the field does not offer or several
// options where one is allowed. Push buttons and signatures take no value.
// True when something in the document changed.
[[nodiscard]] std::expected<bool, error::CoreError> write_form_field_value(
    pdf::Document& document,
    const forms::AcroFieldTree& tree,
    const forms::AcroField& field,
    const forms::FormFieldValue& value);

// The field named `full_name` of the open document set to `value` (see
// write_form_field_value; FieldNotFound for an unknown name). The new
// revision is installed in place of the engine document; a value the field
// already holds changes nothing (no revision, `modified` untouched).
[[nodiscard]] std::expected<void, error::CoreError>
set_form_field_value(OpenDocument& document, std::string_view full_name, const forms::FormFieldValue& value);

// What the form's scripts answer to a new text. This build runs no form
// scripts: the outcome is always empty, and the text is written as given.
struct TextFieldOutcome {
    std::optional<form_script::ScriptQuestion> question{};
    std::vector<form_script::FormUiEffect> effects{};
};

[[nodiscard]] std::expected<TextFieldOutcome, error::CoreError> set_text_field_value(
    OpenDocument& document,
    std::string_view full_name,
    std::string_view text,
    std::uint64_t current_page,
    const form_script::ScriptAnswers& answers);

[[nodiscard]] std::expected<void, error::CoreError>
set_checkbox_field_value(OpenDocument& document, std::string_view full_name, bool checked);

// `state`: the on-state name or export value of the option to select; none
// clears the group.
[[nodiscard]] std::expected<void, error::CoreError> set_radio_group_value(
    OpenDocument& document, std::string_view full_name, const std::optional<std::string>& state);

[[nodiscard]] std::expected<void, error::CoreError> set_choice_field_value(
    OpenDocument& document, std::string_view full_name, const std::vector<std::string>& chosen);

// The value a written text gives a field of `kind`: the text itself for
// the text kinds; checked unless empty or "Off" for a check box; that state
// for a radio field (none for empty or "Off"); that one option for a list.
[[nodiscard]] forms::FormFieldValue field_value_from_text(std::uint8_t kind, std::string_view text);

// One value a button's actions write into a field.
struct FieldValueWrite {
    std::string full_name{};
    std::string value{};
    friend bool operator==(const FieldValueWrite&, const FieldValueWrite&) = default;
};

// Writes every value into its field as one update. A write the field
// refuses (unknown field, wrong kind, read-only …) is skipped with the
// warning "champ « {} » non écrit par le bouton « {} »" (target
// quorvane_core::form_script::document). Writes that change nothing
// install nothing.
[[nodiscard]] std::expected<void, error::CoreError> apply_field_value_writes(
    OpenDocument& document, std::span<const FieldValueWrite> writes, std::string_view button);

} // namespace quorvane::core::document
