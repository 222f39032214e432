// Menu labels as other places show them.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::app::i18n {

// The label without the ellipsis that says a dialog follows: every "…" at
// its end, then every "..." that then ends it ("Ouvrir…" gives "Ouvrir",
// "Save as..." gives "Save as").
[[nodiscard]] std::string label_without_ellipsis(std::string_view label);

} // namespace quorvane::app::i18n
