// What the user does to one form field: a new text, a check box state, a
// radio option, the chosen options of a list, or an event that runs the
// field's actions.
#pragma once

#include "core/src/form_script/ui_effects.hpp"

#include <string>
#include <variant>
#include <vector>

namespace quorvane::app::document_actions {

struct FieldFillRequest {
    struct Text {
        std::string text{};
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct CheckState {
        bool on = false;
        friend bool operator==(const CheckState&, const CheckState&) = default;
    };
    // The export value of the chosen option.
    struct RadioOption {
        std::string export_value{};
        friend bool operator==(const RadioOption&, const RadioOption&) = default;
    };
    struct ChoiceList {
        std::vector<std::string> chosen{};
        friend bool operator==(const ChoiceList&, const ChoiceList&) = default;
    };
    struct FieldEvent {
        core::form_script::ScriptTrigger trigger = core::form_script::ScriptTrigger::MouseUp;
        friend bool operator==(const FieldEvent&, const FieldEvent&) = default;
    };
    using Change = std::variant<Text, CheckState, RadioOption, ChoiceList, FieldEvent>;

    std::string full_name{};
    Change change{};
    friend bool operator==(const FieldFillRequest&, const FieldFillRequest&) = default;
};

} // namespace quorvane::app::document_actions
