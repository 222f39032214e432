// Reads PDF files into the object-level document (ISO 32000-2, 7.3 and 7.5):
// single objects, indirect objects with their streams, cross-reference tables
// and streams, object streams, incremental sections, and recovery of files
// whose cross-reference data is damaged by scanning for object headers.
//
// Every function takes untrusted bytes and is bounded by Limits: any input
// gives a value (a document, possibly recovered, or an error), never a crash,
// a hang or an unbounded allocation.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/error.hpp"
#include "core/src/pdf/lexer.hpp"
#include "core/src/pdf/limits.hpp"
#include "core/src/pdf/object.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::core::pdf {

// One direct object (no "N G obj" header, no stream) from the lexer's
// position; the lexer ends after it. "N G R" is a reference. Containers
// nested deeper than limits.max_nesting are a Parse error. A dictionary key
// without a value (the key right before ">>") gets null.
[[nodiscard]] std::expected<Object, ObjectError> parse_direct_object(Lexer& lexer,
                                                                     const Limits& limits);

// The same for a whole buffer, e.g. "<< /Type /Page >>": trailing bytes are ignored.
[[nodiscard]] std::expected<Object, ObjectError> parse_direct_object(std::string_view text,
                                                                     const Limits& limits = {});

// Looks up the integer value of an indirect /Length; nullopt when unknown.
using LengthResolver = std::function<std::optional<std::int64_t>(ObjectId)>;

struct IndirectObject {
    ObjectId id{};
    Object object{};
};

// Reads "N G obj <object> [stream … endstream] [endobj]" at `offset`.
// A stream's data is taken by its /Length (direct, or indirect through
// `resolve_length`) when "endstream" follows it; otherwise up to the next
// "endstream" (the end-of-line before it not included). The stream's /Length
// is then set to the size of the data taken.
[[nodiscard]] std::expected<IndirectObject, ObjectError>
parse_indirect_object(std::span<const std::uint8_t> bytes,
                      std::size_t offset,
                      const Limits& limits,
                      const LengthResolver& resolve_length = {});

// Where an object stream holds an object: the stream's object number and the
// object's index in it.
struct CompressedRef {
    std::uint32_t stream_number = 0;
    std::uint32_t index = 0;
    friend bool operator==(const CompressedRef&, const CompressedRef&) = default;
};

// A file read up to, but not including, its object streams: those may be
// encrypted as a whole and are expanded after decryption.
struct ParsedFile {
    Document document{};
    // Objects the cross-reference data places in object streams.
    std::map<std::uint32_t, CompressedRef> compressed{};
    // True when the cross-reference data was unusable and the objects were
    // found by scanning: every object stream is then expanded, and objects
    // found at the top level win over those inside object streams.
    bool recovered = false;
    // Offsets of the objects found by scanning (recovery only); a later object
    // stream's contents win over an earlier one's.
    std::map<ObjectId, std::size_t> offsets{};
    // What was survived, in English, for the log.
    std::vector<std::string> warnings{};
};

// Header, cross-reference sections (following /Prev and /XRefStm), trailer and
// top-level objects. Falls back on the recovery scan when the cross-reference
// data cannot be read, does not lead to the catalog, or leaves out the page
// tree (its /Pages, or every page while kids name missing objects); entries whose offset
// does not hold their object are taken from the scan. Fails only for a file
// without a "%PDF-" header in its first 1024 bytes, or one in which nothing
// usable is found.
[[nodiscard]] std::expected<ParsedFile, ObjectError>
parse_file(std::span<const std::uint8_t> bytes, const Limits& limits = {});

// Adds the objects held in object streams to the document (see ParsedFile).
// A damaged object stream or entry is skipped with a warning.
void expand_object_streams(ParsedFile& file, const Limits& limits = {});

// parse_file then expand_object_streams, for unencrypted files.
[[nodiscard]] std::expected<Document, ObjectError>
parse_document(std::span<const std::uint8_t> bytes, const Limits& limits = {});

} // namespace quorvane::core::pdf
