// Where a saved file keeps its document information and its XMP packet:
// the /Info dictionary and the catalogue's /Metadata stream of the last
// revision, read from the file's bytes.
//
// Left out for now: reading only the last trailer and the objects it names;
// the whole file is parsed instead (same answers, more work on large files).
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

namespace quorvane::core::form_write {

struct LocatedInfo {
    pdf::ObjectId id{};
    pdf::Dictionary dict{};
};

struct LocatedMetadata {
    pdf::ObjectId id{};
    pdf::Stream stream{};  // as stored
    bool filtered = false; // its dictionary has /Filter or /DecodeParms
};

struct InfoAndMetadata {
    std::optional<LocatedInfo> info{};         // none when /Info names no dictionary object
    std::optional<LocatedMetadata> metadata{}; // none when /Metadata names no stream object
    pdf::Dictionary trailer{};                 // the last revision's trailer
    std::uint32_t max_object_number = 0;
};

// The information dictionary and metadata stream of `bytes`. A file that does
// not parse, has no catalogue, or whose trailer has /Encrypt is a failure,
// with its reason in English.
[[nodiscard]] std::expected<InfoAndMetadata, std::string>
locate_info_and_metadata(std::span<const std::uint8_t> bytes);

} // namespace quorvane::core::form_write
