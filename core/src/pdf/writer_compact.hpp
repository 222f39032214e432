// The compact whole-file write, for copies made smaller: every object that may
// live in an object stream is packed into Flate-compressed object streams, and
// the cross-reference data is a Flate-compressed cross-reference stream
// (ISO 32000-2, 7.5.7 and 7.5.8).
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/error.hpp"

#include <cstdint>
#include <expected>
#include <vector>

namespace quorvane::core::pdf {

struct DocumentEncryption;

// Objects packed into one object stream at most.
inline constexpr std::size_t compact_objects_per_stream = 100;

// Writes `document` compactly:
// - the header version is raised to 1.5 when lower (object streams need it);
// - objects with /Type /ObjStm, /XRef or /Linearized are left out, as in the
//   full write, and object number 0 is never written;
// - non-stream objects of generation 0 go into object streams, up to
//   compact_objects_per_stream each, in ascending number; streams, objects of
//   another generation and the encryption dictionary stay at the top level (the
//   standard forbids them in object streams);
// - the object streams and then the cross-reference stream are numbered after
//   the highest object number; the cross-reference stream uses the smallest
//   field widths that hold its values, with the PNG Up predictor when that
//   compresses better than the plain rows;
// - the trailer keeps its entries except those naming the old file's layout
//   (/Prev, /XRefStm and the old stream keys).
// With `encryption`, the document is encrypted again with it: every top-level
// string and stream and every object stream as a whole, each under its own id
// (objects inside an object stream are covered by the stream's encryption);
// the encryption dictionary is written in clear under its old id (or a new
// number) and named by the trailer's /Encrypt; the cross-reference stream stays
// in clear. Without `encryption`, a document still enciphered as it was read
// (its /Encrypt names a dictionary that encrypts something) gets no object
// streams: its strings are encrypted for their own ids, which readers do not
// apply inside object streams. An identity-only encryption dictionary stays at
// the top level. Fails with the compressor's or the security handler's error.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, ObjectError>
write_compact_document(Document document, const DocumentEncryption* encryption);

} // namespace quorvane::core::pdf
