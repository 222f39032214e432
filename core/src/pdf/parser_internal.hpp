// Pieces shared by the parser's sources (parser*.cpp, xref.cpp, recovery.cpp).
#pragma once

#include "core/src/pdf/parser.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quorvane::core::pdf::detail {

// Offsets of the occurrences of `needle` in `bytes`, ascending, at most `max_count`.
[[nodiscard]] std::vector<std::size_t>
find_all(std::span<const std::uint8_t> bytes, std::string_view needle, std::size_t max_count);

// The first occurrence of `needle` at or after `from`.
[[nodiscard]] std::optional<std::size_t>
find_from(std::span<const std::uint8_t> bytes, std::string_view needle, std::size_t from);

// Every "endstream" of a file, found once, so that streams whose /Length is
// unusable do not each search the rest of the file.
class EndstreamIndex {
public:
    explicit EndstreamIndex(std::span<const std::uint8_t> bytes);
    [[nodiscard]] std::optional<std::size_t> next_at_or_after(std::size_t offset) const;

private:
    std::vector<std::size_t> offsets_;
};

// Bytes that object parsing may still go through for one file. Each parse is
// charged the bytes it spanned, so that objects overlapping one another (many
// cross-reference entries pointing into one large object, headers nested in
// strings) cannot make the work grow with the square of the file size.
struct ParseBudget {
    std::size_t remaining = 0;
    void charge(std::size_t bytes) noexcept { remaining -= bytes < remaining ? bytes : remaining; }
    [[nodiscard]] bool exhausted() const noexcept { return remaining == 0; }
};

// The budget of a file of `size` bytes under `limits`.
[[nodiscard]] ParseBudget parse_budget(std::size_t size, const Limits& limits);

// parse_indirect_object with an optional shared index of "endstream" offsets
// and an optional budget (an exhausted budget is a Parse error).
[[nodiscard]] std::expected<IndirectObject, ObjectError>
parse_indirect_object(std::span<const std::uint8_t> bytes,
                      std::size_t offset,
                      const Limits& limits,
                      const LengthResolver& resolve_length,
                      const EndstreamIndex* endstreams,
                      ParseBudget* work = nullptr);

// One object of an object stream's data at `start`: a direct object, or a
// dictionary followed by "stream" ... "endstream" (a stream packed where only
// direct objects belong, as in object streams nested in one another), which
// is read as a stream. `end` is left after the last byte used.
[[nodiscard]] std::expected<Object, ObjectError> parse_packed_object(
    std::span<const std::uint8_t> bytes, std::size_t start, const Limits& limits, std::size_t& end);

// Bytes of cross-reference and object streams still allowed to be decoded
// for one file.
struct DecodeBudget {
    std::size_t remaining = 0;
};

// Decodes a cross-reference or object stream within the per-stream limit and
// the file's budget.
[[nodiscard]] std::expected<std::string, ObjectError>
decode_structure_stream(const Stream& stream, const Limits& limits, DecodeBudget& budget);

// "%PDF-" within the first 1024 bytes: where it starts, the version text
// (rest of the line, trimmed, at most 32 bytes) and the binary mark (the
// second line's bytes after '%' when every one is 0x80 or above).
struct Header {
    std::size_t offset = 0;
    std::string version{};
    std::string binary_mark{};
};
[[nodiscard]] std::optional<Header> read_header(std::span<const std::uint8_t> bytes);

// The object number the cross-reference data or a scan may use.
[[nodiscard]] bool acceptable_number(std::int64_t number, const Limits& limits);

} // namespace quorvane::core::pdf::detail
