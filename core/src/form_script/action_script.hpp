// The script text of a JavaScript action's /JS entry, as every reader of
// form scripts takes it.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvane::core::form_script {

// Scripts longer than this are not read.
inline constexpr std::size_t max_action_script_bytes = 262'144;

enum class ActionScriptKind : std::uint8_t { Text, TooLarge, NotAScript };

struct ActionScript {
    ActionScriptKind kind = ActionScriptKind::NotAScript;
    std::string text{}; // Text only
};

// The /JS value `js`, reference followed: a text string gives its decoded
// text; a stream its content decoded through its filters (its stored bytes
// when the filters fail) and then as a text string, or TooLarge when the
// content passes max_action_script_bytes; anything else is NotAScript.
// Changes nothing.
[[nodiscard]] ActionScript
read_action_script_text(const pdf::Document& document, const pdf::Object& js);

} // namespace quorvane::core::form_script
