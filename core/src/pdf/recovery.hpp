// Recovery of files whose cross-reference data is missing or damaged: the
// objects are found by scanning the bytes for "N G obj" headers, later
// definitions of an id winning over earlier ones, and the trailer is the last
// "trailer" dictionary or cross-reference stream dictionary (one naming /Root
// preferred). At most Limits::max_scanned_headers headers are scanned; object
// numbers above Limits::max_object_number are ignored.
#pragma once

#include "core/src/pdf/limits.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/pdf/parser.hpp"
#include "core/src/pdf/parser_internal.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <vector>

namespace quorvane::core::pdf {

struct ObjectHeader {
    ObjectId id{};
    std::size_t offset = 0; // of the object number's first digit
    friend bool operator==(const ObjectHeader&, const ObjectHeader&) = default;
};

// Every "N G obj" header in file order, at most limits.max_scanned_headers
// (headers of numbers above limits.max_object_number count, but are left out).
[[nodiscard]] std::vector<ObjectHeader> scan_object_headers(std::span<const std::uint8_t> bytes,
                                                            const Limits& limits);

// The document rebuilt from the scan (`bytes` start at the "%PDF-" header).
// Fails only when no object at all is found.
[[nodiscard]] std::expected<ParsedFile, ObjectError>
recover_file(std::span<const std::uint8_t> bytes,
             const detail::Header& header,
             const Limits& limits,
             const detail::EndstreamIndex& endstreams,
             detail::ParseBudget& work);

// For a recovered file whose trailer /Root does not lead to a dictionary: the
// last /Type /Catalog dictionary becomes /Root. Run after object streams are
// expanded, since the catalog may be inside one.
void repair_recovered_root(ParsedFile& file);

} // namespace quorvane::core::pdf
