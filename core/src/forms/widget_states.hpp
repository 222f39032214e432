// The appearance states of a check box or radio widget.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::forms {

// Every key of the widget's normal appearance dictionary (/AP /N, references
// followed) except the name "Off", in the dictionary's order; empty when
// anything is missing or of another type. /D and /R are not looked at.
std::vector<std::string>
field_widget_on_states(const pdf::Document& document, const pdf::Dictionary& widget);

// The entry `key` of `dict`, reference followed, as text when it is a name
// other than "Off"; none otherwise.
std::optional<std::string> name_entry_unless_off(
    const pdf::Document& document, const pdf::Dictionary& dict, std::string_view key);

} // namespace quorvane::core::forms
