// What a field's actions produce on one event, and how it is applied: a
// reset goes to the reset action, a refusal becomes a warning toast, field
// writes go into the document as one undo step, and what the actions ask of
// the window (focus a field, show a page, show a message, print, open an
// address) waits in the tab's queue for the frame update.
#pragma once

#include "core/src/document/form_field_write.hpp"
#include "core/src/form_script/script_error.hpp"
#include "core/src/form_script/ui_effects.hpp"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::ui {
class Context;
}
namespace quorvane::app::app {
struct App;
}
namespace quorvane::app::app::tabs {
struct Tab;
}

namespace quorvane::app::app::form_script_effects {

// A property a field's actions change (display, read-only and the like).
struct FieldPropertyWrite {
    std::string full_name{};
    std::string property{};
    std::string value{};
    friend bool operator==(const FieldPropertyWrite&, const FieldPropertyWrite&) = default;
};

struct FieldActionOutcome {
    // A reset asked by a chain made of that one action.
    std::optional<core::form_script::FormResetRequest> reset{};
    // The refusal that stopped the chain: nothing of it is applied.
    std::optional<core::form_script::ScriptErrorKind> refusal{};
    std::vector<core::document::FieldValueWrite> value_writes{};
    std::vector<FieldPropertyWrite> property_writes{};
    std::vector<core::form_script::FormUiEffect> effects{};
    // Actions not run while the rest of the chain ran.
    std::vector<core::form_script::ScriptErrorKind> notes{};
    // A pending question: every list above is then empty.
    std::optional<core::form_script::ScriptQuestion> question{};
    bool ran = false;
};

// What a button's actions produced, for the write of press_button_action.
struct ButtonRun {
    std::string full_name{};
    core::form_script::ScriptTrigger trigger = core::form_script::ScriptTrigger::MouseUp;
    FieldActionOutcome outcome{};
};

// Appends `effects` in order to the tab's queue, leaving out Recalculate
// (carried out by the write of the fields).
void queue_form_ui_effects(tabs::Tab& tab, const std::vector<core::form_script::FormUiEffect>& effects);

// Writes the run's value writes into the active document as one undo step
// ("action-press-button"; failures titled "error-press-button"). True when
// an undo step was recorded.
bool press_button_action(App& app, std::optional<std::vector<std::uint64_t>> pages, const ButtonRun& run);

// Applies what the actions of `full_name` on `trigger` produced: nothing
// when nothing ran; a question opens the form-question dialog; a reset goes
// to the reset action; a refusal shows "form-button-failed-toast"; the
// first note shows alone; writes are recorded by press_button_action, and
// the effects are queued unless that write recorded nothing.
void apply_field_action_outcome(
    App& app,
    const std::string& full_name,
    core::form_script::ScriptTrigger trigger,
    core::form_script::ScriptAnswers answers,
    FieldActionOutcome outcome);

// Runs the actions of `full_name` on `trigger` and applies their outcome.
void apply_form_script_effects(
    App& app,
    const std::string& full_name,
    core::form_script::ScriptTrigger trigger,
    core::form_script::ScriptAnswers answers);

// The frame update's step: carries out the active tab's queued effects,
// oldest first (a page is shown, a field gets the editor, a message is
// shown; printing and addresses go through their commands).
void carry_out_form_ui_effects(App& app, ui::Context& ctx);

} // namespace quorvane::app::app::form_script_effects
