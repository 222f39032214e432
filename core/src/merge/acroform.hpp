// Interactive forms in a merge: the appended form's root fields join the
// target's, appended root fields whose names clash are renamed, and the
// default resources, appearance flag, default appearance, quadding, signature
// flags and calculation order are merged (the target wins every conflict).
//
// Form scripts that name a renamed field are not rewritten here: a field whose
// actions hold a script that mentions an old name (or that cannot be read as
// text) is reported by its qualified name, so that the caller can tell the
// user which scripts may need attention. Nothing is changed in such scripts.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"

#include <cstddef>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::core::merge {

// Old partial name -> new partial name (UTF-8), ordered by the old name's bytes.
using FieldRenames = std::map<std::string, std::string>;

// Fields and actions nested deeper than this are not looked at.
inline constexpr std::size_t max_field_depth = 32;

// Merges the appended form dictionary (its references already pointing into
// the target) into the target's. Returns the sorted qualified names of the
// appended fields whose scripts may name a renamed field. Fails when the
// target's catalog cannot be read (or read for change), or a clashing
// appended field is missing or no dictionary; fields renamed before keep
// their new /T.
[[nodiscard]] std::expected<std::vector<std::string>, error::CoreError>
merge_acroform(pdf::Document& target, const pdf::Dictionary& appended_form);

// Walks the fields from `fields` (depth first, at most max_field_depth deep,
// each once) and returns, sorted and each once, the qualified names of fields
// whose /AA or /A actions (along /Next chains) hold a script that cannot be
// brought up to date for `renames`: one that names an old field name, one too
// long to read, or a /JS that is no text. An empty map gives an empty list.
// The document is not changed (no script is rewritten, so no shared action
// object needs copying either).
[[nodiscard]] std::vector<std::string> rewrite_renamed_field_scripts(
    const pdf::Document& document,
    std::span<const pdf::ObjectId> fields,
    const FieldRenames& renames);

// The qualified name of a field's ancestors ("a.b"), empty without /Parent;
// at most 33 names, each ancestor once.
[[nodiscard]] std::string
field_parent_full_name(const pdf::Document& document, const pdf::Dictionary& field);

// A copy of the form's /Fields items (through a reference); empty when missing
// or not an array.
[[nodiscard]] std::vector<pdf::Object>
acroform_fields(const pdf::Document& document, const pdf::Dictionary& form);

// A field's /T decoded as a text string (UTF-8), references followed.
[[nodiscard]] std::optional<std::string>
field_partial_name(const pdf::Document& document, const pdf::Object& field);

} // namespace quorvane::core::merge
