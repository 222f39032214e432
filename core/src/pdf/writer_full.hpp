// The whole-file write: an object-level document back to the bytes of a complete
// PDF file, every object in the open, in ascending id, with a classic
// cross-reference table or an uncompressed cross-reference stream (the form the
// document was read with). The incremental writers append to files written
// this way and look for their last "startxref", so the layout is fixed:
//
//   %PDF-1.7\n
//   %<binary mark>\n
//   1 0 obj\n<</Type /Catalog /Pages 2 0 R >>\nendobj\n
//   2 0 obj\n 42 \nendobj\n            (null, booleans, numbers, references: a
//   …                                   space on both sides; names and streams: after)
//   xref\n0 3\n0000000000 65535 f \n0000000015 00000 n \n…
//   trailer\n<</Root 1 0 R /Size 3 >>
//   \nstartxref\n<offset of xref>\n%%EOF          (no line feed after %%EOF)
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/error.hpp"

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

namespace quorvane::core::pdf {

struct DocumentEncryption;

// Where a writer puts its bytes. A failing write stops the writer, which
// returns that error unchanged.
class ByteSink {
public:
    ByteSink() = default;
    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;
    virtual ~ByteSink() = default;
    [[nodiscard]] virtual std::expected<void, ObjectError>
    write(std::span<const std::uint8_t> bytes) = 0;
};

// A sink that keeps everything in memory.
class VectorSink final : public ByteSink {
public:
    [[nodiscard]] std::expected<void, ObjectError>
    write(std::span<const std::uint8_t> bytes) override;
    std::vector<std::uint8_t> bytes{};
};

// Writes the whole document to `sink`:
// 1. "%PDF-<version>\n";
// 2. "%", the binary mark and "\n"; a mark byte below 0x80 fails with
//    Code::Write "Invalid binary mark" once the header line is in the sink;
// 3. every object in ascending (number, generation), except /Type /ObjStm,
//    /XRef and /Linearized ones, so objects read from object streams come out
//    in the open; object number 0 (the head of the free list) is never written,
//    and of several generations of one number only the lowest is;
// 4. at offset X, the cross-reference section in the document's form:
//    - table: "xref\n", subsections of consecutive numbers starting with the
//      free entry of object 0, 20-byte entries, then "trailer\n" and the
//      trailer with /Size = highest object number written + 1;
//    - stream: the trailer dictionary as the dictionary of a stream object
//      numbered one above the highest number in use (max_id or stored) with /Type /XRef, /Size, /W
//      [1 4 2] (the offset field widened past 4 bytes only for offsets beyond 4 GiB), /Index, no
//      /Filter or /DecodeParms, and an uncompressed 7-byte entry per object;
// 5. "\nstartxref\n", X, "\n%%EOF" (no line feed after it).
// /Prev and /XRefStm of the trailer are left out: they point into the file the
// document was read from. The document is not changed; writing it twice gives
// the same bytes.
[[nodiscard]] std::expected<void, ObjectError>
write_object_level_document(const Document& document, ByteSink& sink);

// The same write into memory, after encrypting the document again when
// `encryption` is given (same file key, /O, /U …; a fresh random vector for every
// AES string and stream), with the encryption dictionary written back under its
// old object id (or a new one) and named by the trailer's /Encrypt.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, ObjectError>
write_document_bytes(Document document, const DocumentEncryption* encryption);

} // namespace quorvane::core::pdf
