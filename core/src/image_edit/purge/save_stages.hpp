// The corrections a save makes to the bytes the engine serialised: each takes
// bytes and gives bytes, and gives back its input, with a warning, when it
// cannot be made.
#pragma once

#include "core/src/error/pdf_date_time.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::core::image_edit::purge {

// Rewrites the section the engine appended to the first `loaded_length`
// bytes of `saved` as a minimal one, read at object level with `password`:
// - with `date`, the new revision's /Info carries it as /ModDate;
// - objects that did not change are left out, and so are widgets whose only
//   change is an appearance the engine regenerated (their field value and
//   every other key unchanged): the old appearance stays;
// - new objects that nothing reaches from /Root or /Info are left out;
// - when nothing is left and /Root and /Info are unchanged, the result is the
//   loaded bytes themselves.
// `saved` is returned as it is when the loaded length is 0, not below its
// size, or names no "startxref"; and, with the warning "mise à jour
// incrémentale de PDFium gardée telle quelle : {}", when a revision does not
// load or the new section cannot be written.
[[nodiscard]] std::vector<std::uint8_t> rebuild_incremental_section(
    std::vector<std::uint8_t> saved,
    std::uint64_t loaded_length,
    const std::optional<std::string>& password,
    const std::optional<error::PdfDateTime>& date);

// Puts `date` into a fully rewritten file: /ModDate of an /Info that already
// has one and the dates of an unfiltered XMP packet (left as they were, with
// a warning, when the packet does not read), appended as a small incremental
// update; when that cannot be done (an encrypted file, a filtered XMP packet,
// a refused update) the file is read with `reopen_password`, /ModDate is
// written into /Info (created when absent) and the file is written again in
// full. Nothing to change leaves the bytes as they are; a failed rewrite
// logs "date de modification non écrite : {}" and leaves them too.
[[nodiscard]] std::vector<std::uint8_t> write_modification_date(
    std::vector<std::uint8_t> bytes,
    const error::PdfDateTime& date,
    const std::optional<std::string>& reopen_password);

} // namespace quorvane::core::image_edit::purge
