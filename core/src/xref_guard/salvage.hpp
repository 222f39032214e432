// Salvage of a PDF whose end was lost (an interrupted download or copy): a
// small well-formed file that keeps every object that arrived whole and a new
// page tree over the pages that can still be shown. Works on the raw bytes
// only, with the scanners of the cross-reference guard.
#pragma once

#include "core/src/xref_guard/scanner.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane::core::xref_guard {

struct SalvagedPdf {
    std::vector<std::uint8_t> bytes{};
    std::uint64_t page_count = 0; // pages in the new page tree
};

// None unless the file has "%PDF-" in its first 1024 bytes, has no "%%EOF"
// in its last 1024 bytes, and holds at least one complete page object.
std::optional<SalvagedPdf> salvage_truncated_pdf(Bytes data);

// An object header found in the bytes: the object number and where its body
// starts (right after the keyword "obj").
struct ObjectHeader {
    std::uint32_t number = 0;
    std::size_t body_start = 0;
};

// Every object header in file order.
std::vector<ObjectHeader> object_headers(Bytes data);

} // namespace quorvane::core::xref_guard
