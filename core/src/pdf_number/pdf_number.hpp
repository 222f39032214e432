// The one formatter of numbers in PDF content streams, CSS lengths and drawing
// coordinates.
#pragma once

#include <string>

namespace quorvane::core::pdf_number {

// Appends a 32-bit float in plain decimal notation, never with an exponent:
// NaN and infinities give "0"; otherwise the shortest text that reads back as
// the same float, or, when that has more than `decimals` digits after the
// point, the value widened to double with exactly `decimals` digits (nearest,
// ties to even; no point for 0 decimals); then trailing zeros and a trailing
// point are removed, and "-0" becomes "0". What `out` held before is never
// changed.
void push_pdf_number(std::string& out, unsigned decimals, float value);

} // namespace quorvane::core::pdf_number
