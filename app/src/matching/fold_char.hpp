// The folding of one character before a searched text is compared with the
// text of a page: every kind of white space becomes a plain space and, unless
// the search matches case, capital and small letters become equal.
#pragma once

namespace quorvane::app::matching {

// `c` is a Unicode scalar value.
char32_t fold_char_for_matching(char32_t c, bool match_case);

} // namespace quorvane::app::matching
