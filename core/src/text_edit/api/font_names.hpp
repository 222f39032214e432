// Family keys of font names: what is left of a PDF or installed font name
// once its subset tag, spaces and style words are taken off ("ABCDEF+Arial-
// BoldMT" -> "arial"), and the families tried, in order, for a font of the
// document when an installed face must stand in for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::text_edit::api {

// A base font name as a plain family name: subset tag dropped, cut before
// the first ',' or '-', trimmed, the suffixes "PSMT", "MT" and "PS" taken off
// (each once, names kept longer than 2 or 4 bytes), '_' read as a space and a
// space put between words ("TimesNewRomanPSMT" -> "Times New Roman",
// "ABCDEF+Arial-BoldMT" -> "Arial"); the name without its tag when that leaves
// nothing.
[[nodiscard]] std::string normalize_pdf_font_name(std::string_view name);

// The family key of a font name: a subset tag (six ASCII capitals and "+"
// at the start) dropped, spaces and underscores removed, then
// parse_style_words_from_font_name.
[[nodiscard]] std::string split_font_name_family_style(std::string_view name);

// The first non-empty piece between '+', ',' and '-' (the whole name when
// there is none), ASCII letters lower-cased, then style words ("bolditalic",
// "boldoblique", "italic", "oblique", "bold", "regular", "psmt", "mt", "ps")
// stripped from the end, pass after pass, never down to nothing.
[[nodiscard]] std::string parse_style_words_from_font_name(std::string_view name);

// The family key of `name` followed, for the eight families that have them,
// by their stand-ins in order (helvetica: arial, liberationsans, arimo …).
// Never empty.
[[nodiscard]] std::vector<std::string> fallback_family_candidates(std::string_view name);

} // namespace quorvane::core::text_edit::api
