// The two text forms of a date that the program writes into files: the PDF
// date string of /Info and annotations, and the ISO 8601 form of XMP.
#pragma once

#include "core/src/error/pdf_date_time.hpp"

#include <string>

namespace quorvane::core::convert::pdfa {

// "D:YYYYMMDDHHmmSS", then nothing without an offset, "Z" for offset 0,
// else the sign, the hours, "'", the minutes and "'": D:20240315143000+01'00'.
[[nodiscard]] std::string format_pdf_date(const error::PdfDateTime& date);

// "YYYY-MM-DDTHH:MM:SS", then "Z" without an offset or for offset 0, else
// the sign and the offset as HH:MM: 2024-05-06T10:11:12+02:00.
[[nodiscard]] std::string format_xmp_date(const error::PdfDateTime& date);

} // namespace quorvane::core::convert::pdfa
