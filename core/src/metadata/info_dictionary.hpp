// The document information dictionary (/Info) of an object-level document,
// and appending changed metadata objects to a file as an incremental update.
#pragma once

#include "core/src/error/pdf_date_time.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/pdf/writer_incremental.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvane::core::metadata {

// Log target of the metadata writers.
inline constexpr std::string_view log_target = "quorvane_core::metadata";

// Sets /ModDate of the document's /Info to the PDF date string of `date`:
// the dictionary the trailer's /Info refers to, or one written directly in
// the trailer; when there is none (or /Info names no dictionary), a new
// dictionary object holding only /ModDate, named by the trailer's /Info.
void write_info_dictionary(pdf::Document& document, const error::PdfDateTime& date);

// What an incremental update is written against: the trailer of the file's
// last revision and the highest object number used so far.
struct RevisionState {
    pdf::Dictionary trailer{};
    std::uint32_t max_object_number = 0;
};

// Appends `objects` to `bytes` as one incremental update whose trailer is the
// revision's, with /Info pointing at `info` when given, and whose highest
// object number is the larger of the revision's and the objects'. True when
// it was appended; otherwise the warning "mise à jour incrémentale des
// propriétés non écrite : {}" is logged and `bytes` is left as it was.
bool write_document_properties(
    const RevisionState& revision,
    std::vector<std::uint8_t>& bytes,
    const std::vector<pdf::ChangedObject>& objects,
    std::optional<pdf::ObjectId> info);

} // namespace quorvane::core::metadata
