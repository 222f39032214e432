// What the user does to one form field: a new text, a check box state, a
// radio option, the chosen options of a list, or an event that runs the
// field's actions.
#pragma once

#include "core/src/form_script/ui_effects.hpp"

#include <string>
#include <variant>
#include <vector>

namespace quorvane::app::document_actions {

struct FillText {
    std::string text{};
    friend bool operator==(const FillText&, const FillText&) = default;
};
struct FillCheckState {
    bool on = false;
    friend bool operator==(const FillCheckState&, const FillCheckState&) = default;
};
// The export value of the chosen option.
struct FillRadioOption {
    std::string export_value{};
    friend bool operator==(const FillRadioOption&, const FillRadioOption&) = default;
};
struct FillChoiceList {
    std::vector<std::string> chosen{};
    friend bool operator==(const FillChoiceList&, const FillChoiceList&) = default;
};
struct FillFieldEvent {
    core::form_script::ScriptTrigger trigger = core::form_script::ScriptTrigger::MouseUp;
    friend bool operator==(const FillFieldEvent&, const FillFieldEvent&) = default;
};

struct FieldFillRequest {
    using Text = FillText;
    using CheckState = FillCheckState;
    using RadioOption = FillRadioOption;
    using ChoiceList = FillChoiceList;
    using FieldEvent = FillFieldEvent;
    using Change = std::variant<Text, CheckState, RadioOption, ChoiceList, FieldEvent>;

    std::string full_name{};
    Change change{};
    friend bool operator==(const FieldFillRequest&, const FieldFillRequest&) = default;
};

} // namespace quorvane::app::document_actions
