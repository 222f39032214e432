// The words of keyboard shortcut texts in the interface language: a shortcut
// text ("Ctrl+Shift+PageDown") is read part by part, and the named keys among
// the parts become their translated names.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::catalogue {

// The parts of a shortcut text split at every "+", empty parts included.
struct ShortcutParts {
    std::string_view text{};
    std::size_t pos = 0;
    bool done = false;
};

// The label of the next part: the translation of its "key-*" message when the
// part names one of the keys that have one (exact, case-sensitive), else the
// part itself; nothing after the last part.
std::optional<std::string> next_shortcut_part(ShortcutParts& parts);

// The message id of a named key's label, or none.
[[nodiscard]] std::optional<std::string_view> shortcut_key_message(std::string_view part);

} // namespace quorvane::app::catalogue
