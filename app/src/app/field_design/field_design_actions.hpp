// Carrying out the form designer's commands on the active tab's document:
// each command is one change in the action frame with its own undo step,
// and the designer's selection and armed field type follow what it did.
#pragma once

#include "app/src/app/field_design/field_design_command.hpp"

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::field_design {

// Applies `command` to the active tab's document. Every outcome shows
// through the undo history, the designer's selection, toasts and the log:
// - AddField names the field after its type ("Texte1", "Texte2" …); a radio
//   button placed while a radio button is selected joins that group. The
//   new widget becomes the selection, and the armed type is disarmed
//   except for the radio button, which stays armed for the next button.
// - MoveField writes every rectangle at once.
// - DeleteField deletes the highest widget indices first, skips entries
//   naming no field, clears the selection, and says how many were asked.
// - DuplicateField copies each widget 12 points right of and below it (a
//   radio button as the next button of its group, any other field as a new
//   field "Name 1", "Name 2" …); the copies become the selection.
// A command asked while the document is held elsewhere is queued and
// replayed as it was.
void apply_field_design_command(App& app, FieldDesignCommand command);

// The call a queued command runs with.
void replay_field_design_command(App& app, const FieldDesignCommand& command);

} // namespace quorvane::app::app::field_design
