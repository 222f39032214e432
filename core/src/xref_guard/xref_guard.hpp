// Byte-level repairs that let the rendering engine read files it would
// otherwise refuse: cross-reference tables that declare object numbers beyond
// its limit, a missing "%PDF-" header, a trailer dictionary cut short. The
// repairs disable the file's cross-reference sections (the fourth byte of
// each "xref" keyword becomes "F") so that the engine rebuilds its own by
// scanning the objects. Also classifies input that is not a PDF at all.
#pragma once

#include "core/src/error/problems.hpp"
#include "core/src/xref_guard/scanner.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane::core::xref_guard {

// The highest object number the engine accepts in a cross-reference table.
constexpr std::uint64_t engine_max_object_number = 24 * 1024 * 1024;

// In file order, the positions of the "xref" keywords (those inside
// "startxref" included) that open a table with a subsection starting at or
// below the limit and ending above it, all its entries plausibly inside the file.
std::vector<std::size_t> find_out_of_range_xref_tables(Bytes data);

// Turns the fourth byte of the keyword at each position into "F".
void disable_xref_keywords(
    std::vector<std::uint8_t>& data, const std::vector<std::size_t>& positions);

// Every occurrence of "xref" in `data`.
std::vector<std::size_t> find_all_xref_keywords(Bytes data);

// A repaired copy when the header is missing or the last trailer dictionary
// is cut (more "<<" than ">>" before "startxref"), and a /Type /Catalog
// object can be found: the header "%PDF-1.7" added when missing, every xref
// keyword disabled and a new trailer naming the catalog appended. Otherwise
// none; the input is not changed.
std::optional<std::vector<std::uint8_t>> rebuild_trailer_for_engine(Bytes data);

// The object number of the last object header ("N G obj", not "endobj")
// that ends at or before `end`; none when that header is not two decimal
// numbers or there is none.
std::optional<std::uint32_t> find_object_header_before(Bytes data, std::size_t end);

// Whether "%PDF-" lies wholly within the first 1024 bytes.
bool has_pdf_header(Bytes data);

// None for input that counts as a PDF (empty, or with the header); otherwise
// what the bytes look like: an image by its signature, UTF-8 text without
// NUL bytes in the first 4096 bytes, or something else.
std::optional<error::FileKind> classify_non_pdf(Bytes data);

} // namespace quorvane::core::xref_guard
