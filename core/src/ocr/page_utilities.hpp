// Small writing helpers that the OCR text layer shares with the other writers
// of page content.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::ocr {

// Appends "<", two upper-case hexadecimal digits per byte, ">" ("<>" for no
// bytes): how the program writes every string into PDF syntax.
void push_pdf_hex_string(std::string& out, std::string_view bytes);
void push_pdf_hex_string(std::vector<std::uint8_t>& out, std::string_view bytes);

} // namespace quorvane::core::ocr
