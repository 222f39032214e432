// Incremental update sections (ISO 32000-2, 7.5.6): the changed objects of a
// document appended after the file's existing bytes, with a classic
// cross-reference table for them and a trailer whose /Prev names the previous
// cross-reference section (a table or a stream alike). Everything the program
// saves in place without rewriting the file goes through here.
//
// Layout of a section for object 5 0 in a 1000-byte file ending with "\n":
//   5 0 obj\n<object, edit style>\nendobj\n
//   xref\n5 1\n0000001000 00000 n \n
//   trailer\n<</Size 6 /Root 1 0 R /Prev 873 >>\nstartxref\n<offset of xref>\n%%EOF\n
#pragma once

#include "core/src/pdf/error.hpp"
#include "core/src/pdf/object.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::core::pdf {

struct DocumentEncryption;

// One object to write, with its new value.
struct ChangedObject {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    Object value{};
};

// What the section needs of the document besides the changed objects. The
// pointers are borrowed for the call.
struct IncrementalUpdateContext {
    // The file's trailer as read (for a file ending with a cross-reference
    // stream, that stream's dictionary); null stands for an empty one.
    const Dictionary* trailer = nullptr;
    // The security handler state when the document is encrypted, else null.
    const DocumentEncryption* encryption = nullptr;
    // Highest object number in use in the edited document, new objects included.
    std::uint32_t max_object_number = 0;
};

struct IncrementalError {
    enum class Kind : std::uint8_t {
        MissingStartxref,        // no usable "startxref" offset in the last 64 KiB
        Encryption,              // the security handler failed on an object (see cause)
        MissingEncryptReference, // encrypted, no dictionary id, no /Encrypt reference
    };
    Kind kind = Kind::MissingStartxref;
    ObjectError cause{}; // Encryption only
    // English text: "no startxref offset found in the last 64 KiB of the file",
    // the cause's text, or "no /Encrypt reference for the encrypted document".
    [[nodiscard]] std::string message() const;
};

// The offset named by the file's last "startxref" within its last 65,536 bytes:
// after the keyword, bytes 09 0A 0C 0D 20 are skipped (not NUL) and a run of
// decimal digits is read. None when the keyword is missing, no digit follows, the
// number overflows 64 bits, or it is not smaller than the file's length.
[[nodiscard]] std::optional<std::uint64_t>
locate_startxref_offset(std::span<const std::uint8_t> file);

// Stable sort by object number, then generation (both unsigned).
void sort_changed_objects(std::span<const ChangedObject*> objects);

// The section alone, to be appended right after `file`:
// - a "\n" first when the file is empty or does not end with one;
// - each object number once, ascending, with the lowest generation given for it
//   (the first value given among equal ids); under encryption a copy of the
//   value is encrypted for its number and generation first;
// - "xref\n" and one subsection per run of consecutive numbers (no entry for
//   object 0, no free entries), 20-byte entries;
// - a trailer of /Size (the larger of the file trailer's integer /Size and the
//   highest number + 1), /Root, /Info, /ID copied when present, /Encrypt when
//   encrypted (the dictionary's id from the encryption state, else the file
//   trailer's /Encrypt reference), /Prev; no other key of the old trailer;
// - "\nstartxref\n", the table's offset, "\n%%EOF\n".
[[nodiscard]] std::expected<std::vector<std::uint8_t>, IncrementalError>
build_incremental_update_section(
    std::span<const std::uint8_t> file,
    std::span<const ChangedObject> objects,
    const IncrementalUpdateContext& context);

// A new vector holding `file` followed by its section; `file` is not changed.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, IncrementalError> append_incremental_update(
    std::span<const std::uint8_t> file,
    std::span<const ChangedObject> objects,
    const IncrementalUpdateContext& context);

} // namespace quorvane::core::pdf
