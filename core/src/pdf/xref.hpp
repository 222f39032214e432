// Cross-reference data (ISO 32000-2, 7.5.4 to 7.5.8): classic tables, cross-
// reference streams, hybrid files (/XRefStm) and incremental sections chained
// through /Prev. Sections are read newest first; the newest entry of an
// object number wins.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/error.hpp"
#include "core/src/pdf/limits.hpp"
#include "core/src/pdf/parser.hpp"
#include "core/src/pdf/parser_internal.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::core::pdf {

enum class XrefEntryType : std::uint8_t { Free, InFile, InObjectStream };

struct XrefEntry {
    XrefEntryType type = XrefEntryType::Free;
    std::uint64_t offset = 0;     // InFile: byte offset of "N G obj"
    std::uint16_t generation = 0; // InFile
    CompressedRef compressed{};   // InObjectStream
    friend bool operator==(const XrefEntry&, const XrefEntry&) = default;
};

struct XrefTable {
    std::map<std::uint32_t, XrefEntry> entries{};
    // The newest section's trailer: for a cross-reference stream, that
    // stream's whole dictionary.
    Dictionary trailer{};
    // The form of the newest section (a hybrid file counts as a table).
    XrefForm form = XrefForm::Table;
    std::size_t sections = 0;
    std::vector<std::string> warnings{};
};

// The offset written after the last "startxref", or nullopt when there is none.
[[nodiscard]] std::optional<std::uint64_t> find_startxref(std::span<const std::uint8_t> bytes);

// Reads the section at `offset` and every older one reached through /Prev and
// /XRefStm. Loops in /Prev end the chain (a warning), as does reaching
// limits.max_xref_sections. Any section that cannot be read is an error: the
// caller then recovers the file by scanning it.
[[nodiscard]] std::expected<XrefTable, ObjectError> read_xref(
    std::span<const std::uint8_t> bytes,
    std::uint64_t offset,
    const Limits& limits,
    detail::DecodeBudget& budget,
    const detail::EndstreamIndex* endstreams = nullptr,
    detail::ParseBudget* work = nullptr);

} // namespace quorvane::core::pdf
