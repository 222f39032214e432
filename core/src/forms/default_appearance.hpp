// The three things the form code needs from a default appearance string
// (/DA): the font resource name, the font size and the text colour.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::forms {

struct DefaultAppearance {
    std::optional<std::string> font{};          // resource name without the solidus
    std::optional<float> size{};                // 0 when the operand is not above 0
    std::optional<std::vector<float>> colour{}; // 1, 3 or 4 fill components
    friend bool operator==(const DefaultAppearance&, const DefaultAppearance&) = default;
};

// The last usable "Tf" (a non-empty name and at least one number before it)
// gives font and size; the last usable "g", "rg" or "k" gives the colour.
// Every other operator only clears the numbers met since the last operator.
// Never fails: the scan stops at the first byte that is not PDF syntax.
DefaultAppearance parse_default_appearance(std::string_view text);

} // namespace quorvane::core::forms
