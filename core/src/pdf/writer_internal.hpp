// Pieces shared by the whole-file writers (writer_full, writer_compact):
// buffered output to a sink with byte offsets, the object-body frame, the
// cross-reference subsections and entry encoding. Not for use outside them.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/error.hpp"
#include "core/src/pdf/security.hpp"
#include "core/src/pdf/writer_full.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string_view>
#include <vector>

namespace quorvane::core::pdf::writer_detail {

// Collects output in a buffer and hands it to the sink in large blocks,
// counting every byte so object offsets are known before they are flushed.
class BufferedOutput {
public:
    explicit BufferedOutput(ByteSink& sink)
        : sink_(sink) {}

    // Offset, from the start of the output, of the next byte appended.
    [[nodiscard]] std::uint64_t offset() const noexcept { return flushed_ + buffer_.size(); }
    // Append here; call maybe_flush() afterwards.
    [[nodiscard]] std::vector<std::uint8_t>& buffer() noexcept { return buffer_; }
    void append(std::string_view text);

    // Hands the buffer to the sink once it holds a large block.
    [[nodiscard]] std::expected<void, ObjectError> maybe_flush();
    // Hands whatever is buffered to the sink.
    [[nodiscard]] std::expected<void, ObjectError> flush();

private:
    ByteSink& sink_; // borrowed for the write
    std::vector<std::uint8_t> buffer_{};
    std::uint64_t flushed_ = 0;
};

// True for objects a whole-file write leaves out: those whose dictionary or
// stream dictionary has /Type /ObjStm, /XRef or /Linearized. They describe the
// layout of the file they were read from, which a rewrite does not keep.
[[nodiscard]] bool is_layout_object(const Object& object);

// Appends "N G obj\n", the object in file style framed by the spacing rule of
// the whole-file write, and "\nendobj\n".
void append_indirect_object(std::vector<std::uint8_t>& out, ObjectId id, const Object& object);

// One cross-reference entry of a whole-file write.
struct WrittenXrefEntry {
    std::uint32_t number = 0;
    std::uint8_t type = 1;    // 0 free, 1 in the open, 2 in an object stream
    std::uint64_t field2 = 0; // offset, or the number of the object stream
    std::uint32_t field3 = 0; // generation, or the index in the object stream
};

// Runs of consecutive object numbers in `entries` (sorted by number, each
// number once): (first number, count) pairs.
struct Subsection {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};
[[nodiscard]] std::vector<Subsection> subsections_of(std::span<const WrittenXrefEntry> entries);

// Bytes needed to hold `value` big-endian (at least `minimum`).
[[nodiscard]] std::size_t field_width(std::uint64_t value, std::size_t minimum);
// Appends `value` as `width` big-endian bytes.
void append_big_endian(std::string& out, std::uint64_t value, std::size_t width);

// The /Index array of `subsections`, flattened.
[[nodiscard]] Object index_array(std::span<const Subsection> subsections);

// Whether `mark` may stand in the second-line comment: every byte 0x80 or above.
[[nodiscard]] bool is_valid_binary_mark(std::string_view mark) noexcept;

} // namespace quorvane::core::pdf::writer_detail
