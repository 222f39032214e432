// Bounds the object layer applies to outside input. Every loop or allocation
// driven by file contents is held by one of these.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvane::core::pdf {

struct Limits {
    // Arrays and dictionaries nested deeper than this are refused.
    std::size_t max_nesting = 100;
    // Recovery scans at most this many "N G obj" headers.
    std::size_t max_scanned_headers = 1'000'000;
    // Objects numbered above this are ignored (recovery, tables, object streams).
    std::uint32_t max_object_number = 1'000'000;
    // Reference chains are followed at most this many steps.
    std::size_t max_dereference_steps = 128;
    // Cross-reference sections followed through /Prev and /XRefStm.
    std::size_t max_xref_sections = 4096;
    // Widest field of an xref stream's /W (an 8-byte field holds any offset).
    std::size_t max_xref_field_bytes = 8;
    // Decoded size of one cross-reference stream or object stream.
    std::size_t max_structure_stream_bytes = 256u << 20;
    // Decoded size of all cross-reference and object streams of one file together.
    std::size_t max_total_structure_bytes = std::size_t{1} << 30;
    // Object parsing may go through at most this many times the file's (or an
    // object stream's) size, plus the slack, before it stops.
    std::size_t parse_work_factor = 4;
    std::size_t parse_work_slack_bytes = std::size_t{16} << 20;
    // Objects declared by one object stream's /N.
    std::size_t max_objects_per_object_stream = 1'000'000;
};

} // namespace quorvane::core::pdf
