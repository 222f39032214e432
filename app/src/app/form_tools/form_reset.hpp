// The form reset: the fields put back to their default values as one undo
// step, asked by the document's reset actions or by the user; on a signed
// document the user is asked first, since the reset breaks the signature.
#pragma once

#include "core/src/form_script/ui_effects.hpp"
#include "core/src/forms/field_info.hpp"

#include <cstdint>
#include <vector>

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::form_tools {

// True when the active document lets its form be filled in (filling or
// changing allowed); otherwise says why in a toast.
bool form_fill_allowed(App& app);

// A reset asked for: refused when the document forbids filling; on a signed
// document the field being edited is dropped and the question before
// resetting a signed document opens with the request; otherwise the reset
// runs at once.
void request_form_reset(App& app, core::form_script::FormResetRequest request);

// Drops the field being edited and resets the fields the request covers in
// one undo step ("action-reset-form"; failures titled "error-reset-form"),
// with the toast "form-reset-done" when something changed. Postponed while
// the document is held elsewhere.
void reset_form_action(App& app, core::form_script::FormResetRequest request);

// The answer to the question before resetting a signed document: the kept
// request runs when `confirmed`; the dialog closes either way.
void answer_reset_signed_form(App& app, bool confirmed);

// The pages that show the widgets of the fields `request` covers, ascending.
[[nodiscard]] std::vector<std::uint64_t> reset_pages(
    const std::vector<core::forms::FormFieldInfo>& fields, const core::form_script::FormResetRequest& request);

} // namespace quorvane::app::app::form_tools
