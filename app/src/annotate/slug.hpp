// Lower-case ASCII slugs of names, for identifiers that must not depend on
// the interface language.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::app::annotate {

// Accented Latin-1 letters folded to their base letter, ASCII letters
// lower-cased, a "-" before an upper-case letter that follows a lower-case
// letter or a digit, every run of other characters one "-", no trailing "-".
// "StrikeOut" gives "strike-out", "Align(Left)" gives "align-left".
std::string kebab_case_slug(std::string_view text);

} // namespace quorvane::app::annotate
