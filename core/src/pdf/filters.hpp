// Stream filters of the PDF object layer (ISO 32000-2, 7.4): the decoders of
// the general-purpose filters, the PNG and TIFF predictors, the filter chain,
// and the Flate encoder the writers use.
//
// Every decoder takes untrusted bytes and a decoded-size cap given by the
// caller. The cap is enforced while output is produced: a decoder never holds
// more than `cap` output bytes, and producing one byte more ends it with
// Code::DecodeLimitExceeded ("decompressed output exceeded the N-byte limit").
// Every other decoding failure is Code::Decompress with a text saying what was
// wrong; a filter this layer does not decode is Code::UnsupportedFilter naming
// it. No decoder reads outside its input or loops more than a small multiple of
// the input plus output size.
//
// Tolerance of damaged data follows what PDF viewers do, so that what the
// program reads matches what a page shows:
// - FlateDecode: a stream without a valid zlib header is retried as raw
//   deflate. A stream that is cut short or damaged after some output gives the
//   bytes decoded up to that point; one that gives no byte at all is an error.
//   The Adler-32 checksum at the end is not required to match.
// - LZWDecode, RunLengthDecode, ASCII85Decode, ASCIIHexDecode: a missing
//   end-of-data marker is accepted (the data ends where the input ends), and a
//   last run cut short gives the bytes that are there. Invalid codes and
//   characters outside the filter's alphabet are errors.
// - BrotliDecode: no legacy files to be lenient with; damaged or truncated data
//   is an error.
// - Predictors: a last row cut short is reconstructed as far as it goes; a PNG
//   row type above 4 is an error.
#pragma once

#include "core/src/pdf/error.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::pdf {

class Document;
struct Stream;

// Decode parameters of one filter (/DecodeParms entries). Only Flate, LZW and
// Brotli read them; every other filter ignores them.
struct FilterParams {
    std::int64_t predictor = 1;          // 1 none, 2 TIFF, 10-15 PNG
    std::int64_t colors = 1;             // components per sample
    std::int64_t bits_per_component = 8; // 1, 2, 4, 8 or 16
    std::int64_t columns = 1;            // samples per row
    std::int64_t early_change = 1;       // LZW only: 0 or 1
    friend bool operator==(const FilterParams&, const FilterParams&) = default;
};

// One step of a filter chain, in the order the steps are applied to stored bytes.
struct FilterStep {
    std::string name{}; // without the slash
    FilterParams params{};
    friend bool operator==(const FilterStep&, const FilterStep&) = default;
};

// The filters this layer knows, with the inline-image abbreviations mapped to
// their full names (Fl, LZW, A85, AHx, RL, DCT, CCF). Crypt is accepted in a
// chain as a no-op: the security handler has already removed the encryption
// from stored bytes when a document is decrypted.
enum class FilterKind : std::uint8_t {
    Flate,
    Lzw,
    Ascii85,
    AsciiHex,
    RunLength,
    Brotli,
    Crypt,
    Image,   // DCTDecode, JPXDecode, CCITTFaxDecode, JBIG2Decode: decoded by image code
    Unknown, // anything else
};
[[nodiscard]] FilterKind filter_kind(std::string_view name) noexcept;

// True for the image-only filters (DCTDecode, JPXDecode, CCITTFaxDecode,
// JBIG2Decode and the abbreviations DCT, CCF). A chain that reaches one fails
// with Code::UnsupportedFilter naming it; callers that handle images split the
// last filter off before decoding the leading ones.
[[nodiscard]] bool is_image_filter(std::string_view name) noexcept;

// ---- byte-level decoders (no object model needed) ----------------------------------------------

// zlib inflate with the raw-deflate retry, as described above.
[[nodiscard]] std::expected<std::string, ObjectError>
flate_decode(std::string_view input, std::size_t cap);
// LZW with 9- to 12-bit codes; `early_change` 1 widens codes one entry early (the
// default), 0 at the boundary itself. Other values are an error.
[[nodiscard]] std::expected<std::string, ObjectError>
lzw_decode(std::string_view input, std::int64_t early_change, std::size_t cap);
[[nodiscard]] std::expected<std::string, ObjectError>
ascii85_decode(std::string_view input, std::size_t cap);
[[nodiscard]] std::expected<std::string, ObjectError>
ascii_hex_decode(std::string_view input, std::size_t cap);
[[nodiscard]] std::expected<std::string, ObjectError>
run_length_decode(std::string_view input, std::size_t cap);
[[nodiscard]] std::expected<std::string, ObjectError>
brotli_decode(std::string_view input, std::size_t cap);

// Reverses the predictor of `params` (1: unchanged, 2: TIFF, 10-15: PNG with a
// filter-type byte per row). Colors must be at least 1, Columns at least 1,
// BitsPerComponent one of 1, 2, 4, 8, 16; any other Predictor value is an error.
[[nodiscard]] std::expected<std::string, ObjectError>
apply_predictor(std::string data, const FilterParams& params, std::size_t cap);

// Decodes one filter by name, then its predictor when the filter takes one.
// Unknown and image-only names are Code::UnsupportedFilter.
[[nodiscard]] std::expected<std::string, ObjectError> decode_filter(
    std::string_view filter_name,
    const FilterParams& params,
    std::string_view input,
    std::size_t cap);

// Runs the steps in order; the cap holds for every step's output.
[[nodiscard]] std::expected<std::string, ObjectError>
decode_filter_chain(std::span<const FilterStep> steps, std::string_view input, std::size_t cap);

// A zlib stream (header and Adler-32) of `input` at `level` 0-9 (-1: zlib's
// default). Code::Write on a zlib failure.
[[nodiscard]] std::expected<std::string, ObjectError>
flate_encode(std::string_view input, int level);

// ---- streams of the object model ---------------------------------------------------------------

// The filter chain of a stream: /Filter (a name or an array of names) with
// /DecodeParms (or the inline-image /DP) resolved through the document. A
// /DecodeParms array gives entry i to filter i (null, missing or non-dictionary
// entries mean defaults); a single dictionary applies to every filter, as
// viewers read it. A reference to a missing object counts as null. A /Filter
// element that is not a name is Code::ObjectType; a reference chain too long
// is Code::ReferenceLimit.
[[nodiscard]] std::expected<std::vector<FilterStep>, ObjectError>
stream_filter_steps(const Document& document, const Stream& stream);

// The stream's decoded bytes: its stored bytes run through stream_filter_steps,
// with `cap` on every step's output (and on the stored bytes when there is no
// filter). Code::DecodeLimitExceeded, Code::UnsupportedFilter (naming the
// filter, image filters included), Code::Decompress, or the errors of
// stream_filter_steps.
[[nodiscard]] std::expected<std::string, ObjectError>
decode_stream(const Document& document, const Stream& stream, std::size_t cap);

// Compresses a stream that has no /Filter and allows compression: Flate at the
// best level, kept only when the compressed length plus 19 is below the plain
// length; then /Filter /FlateDecode is set (appended) and /Length updated in
// place. Returns whether the stream changed; a failure leaves it as it was.
bool compress_stream(Stream& stream);

} // namespace quorvane::core::pdf
