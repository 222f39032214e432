// The question a form script asked the user, kept by the form-question
// dialog with the answers given so far and what to run again once the user
// answers: a fill of a field, or a field's actions on one event.
#pragma once

#include "app/src/document_actions/field_fill_request.hpp"
#include "core/src/form_script/ui_effects.hpp"

#include <string>
#include <variant>

namespace quorvane::app::dialogs {

struct FormScriptOrigin {
    std::string full_name{};
    core::form_script::ScriptTrigger trigger = core::form_script::ScriptTrigger::MouseUp;
    friend bool operator==(const FormScriptOrigin&, const FormScriptOrigin&) = default;
};

using FormQuestionOrigin = std::variant<document_actions::FieldFillRequest, FormScriptOrigin>;

struct FormQuestionRecord {
    core::form_script::ScriptQuestion question{};
    core::form_script::ScriptAnswers answers{};
    FormQuestionOrigin origin{};
    // The answer being typed, from the question's default answer.
    std::string typed{};
};

} // namespace quorvane::app::dialogs
