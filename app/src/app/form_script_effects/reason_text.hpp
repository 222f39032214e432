// The sentence the user reads for a form script's refusal: in the toast of
// a failed button, the notes of an action chain, the marks of the
// form-filling view and the field properties.
#pragma once

#include "core/src/form_script/script_error.hpp"

#include <string>
#include <string_view>

namespace quorvane::app::app::form_script_effects {

// The Fluent id of the kind: "script-reason-" and the variant's name in
// lower case with a hyphen before each inner capital.
[[nodiscard]] std::string_view form_script_reason_id(core::form_script::ScriptErrorVariant variant);

// The translated text of `reason`, its carried text passed as the argument
// its message names, in the calling thread's language.
[[nodiscard]] std::string form_script_reason_text(const core::form_script::ScriptErrorKind& reason);

} // namespace quorvane::app::app::form_script_effects
