// Two small checks on texts from outside (environment, command line, other
// processes): whether bytes are UTF-8, and the text without the Unicode
// white space around it.
#pragma once

#include <string_view>

namespace quorvane::app::i18n {

bool is_valid_utf8(std::string_view bytes);

// `text` without Unicode white space at both ends (bytes that are not UTF-8
// stop the trimming where they stand).
std::string_view trim_unicode_space(std::string_view text);

} // namespace quorvane::app::i18n
