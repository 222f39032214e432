// poppler's pdftotext as an independent reader of the files the program
// writes: the text it extracts from PDF bytes.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::testing {

// pdftotext's UTF-8 text of `pdf` (with `-layout` when asked); empty when the
// tool cannot run or reads nothing.
[[nodiscard]] std::string pdftotext_text(std::string_view pdf, bool layout = false);

} // namespace quorvane::testing
