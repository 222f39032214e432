// Line-break questions on two characters, asked by paragraph detection and by
// text layout when it joins lines: may a line break between them, and may two
// lines be joined without a space.
#pragma once

namespace quorvane::core::convert {

// Whether the Unicode line-breaking algorithm, run over the two-character
// text, finds a break opportunity (mandatory or allowed) between them.
[[nodiscard]] bool line_break_allowed_between(char32_t before, char32_t after);

// Whether a text ending in `last` and the next line starting with `first` join
// without a space: `last`'s line-break class is ZW, B2, BA, HY, CJ, ID or SA,
// or `first`'s is CJ, ID or SA, and a break is allowed between them.
[[nodiscard]] bool joins_without_space(char32_t last, char32_t first);

} // namespace quorvane::core::convert
