// PDF text strings (ISO 32000-2, 7.9.2.2): UTF-16BE after the FE FF mark,
// UTF-8 after EF BB BF (PDF 2.0), PDFDocEncoding otherwise (Annex D.3).
// The program's text is UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::core::pdf {

// The character of a PDFDocEncoding byte; U+FFFD for the three undefined
// codes 0x7F, 0x9F and 0xAD.
[[nodiscard]] char32_t pdfdoc_to_unicode(std::uint8_t byte) noexcept;

// The PDFDocEncoding byte of a character, or nullopt when it has none.
[[nodiscard]] std::optional<std::uint8_t> unicode_to_pdfdoc(char32_t c) noexcept;

// Text string bytes as UTF-8. Unpaired surrogates and invalid UTF-8 become
// U+FFFD; an odd last byte of UTF-16 is dropped.
[[nodiscard]] std::string decode_text_string(std::string_view bytes);

// UTF-8 text as text string bytes: PDFDocEncoding when every character has a
// byte there, else FE FF and UTF-16BE. Invalid UTF-8 reads as U+FFFD.
[[nodiscard]] std::string encode_text_string(std::string_view utf8);

// UTF-8 text in PDFDocEncoding, or nullopt when a character has no byte.
[[nodiscard]] std::optional<std::string> encode_pdfdoc(std::string_view utf8);

// UTF-8 text in PDFDocEncoding, leaving out the characters that have no byte
// (how passwords of the standard security handler, revisions 2 to 4, are made).
[[nodiscard]] std::string encode_pdfdoc_lossy(std::string_view utf8);

} // namespace quorvane::core::pdf
