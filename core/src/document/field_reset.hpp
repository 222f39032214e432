// Putting form fields back to their default values (the form's reset).
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/form_script/ui_effects.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace quorvane::core::document {

using form_script::FormResetRequest;

// Whether `request` (none: every field) covers the field `full_name`.
[[nodiscard]] bool reset_covers(const std::optional<FormResetRequest>& request, const std::string& full_name);

// Puts every covered field that holds a value (text, check box, radio,
// choice) back to its default value (/DV; no default is the empty value of
// its kind), writing only the fields whose value differs, in one update:
// /V, the widgets' shown state (/AS) of check boxes and radio buttons, and
// the appearance of the other kinds (when the program cannot draw a text
// appearance, the form asks readers to draw it with /NeedAppearances).
// Returns the number of fields written; nothing is written for 0.
[[nodiscard]] std::expected<std::uint64_t, error::CoreError>
reset_form_fields(OpenDocument& document, const std::optional<FormResetRequest>& request);

} // namespace quorvane::core::document
