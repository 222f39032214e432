#include "core/src/document/signatures/incremental_save.hpp"

#include "core/src/engine/engine_lock.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <utility>

namespace quorvane::core::document::signatures {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view startxref_keyword = "startxref";
constexpr std::string_view inserted_endobj = "\r\nendobj";
constexpr std::string_view inserted_type = "/Type/XRef";
constexpr std::size_t section_window = 32;

// The engine's write callback: every block is appended to the buffer.
struct BufferWriter : FPDF_FILEWRITE {
    Bytes* buffer = nullptr;
};

int append_block(FPDF_FILEWRITE* self, const void* data, unsigned long size) {
    auto* writer = static_cast<BufferWriter*>(self);
    if (writer == nullptr || writer->buffer == nullptr) {
        return 0;
    }
    if (size == 0) {
        return 1;
    }
    if (data == nullptr) {
        return 0;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    try {
        writer->buffer->insert(writer->buffer->end(), bytes, bytes + size);
    } catch (...) {
        return 0; // no exception may cross the engine's C frames
    }
    return 1;
}

std::span<const std::uint8_t> as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// First occurrence of `needle` inside [from, to), or none.
std::optional<std::size_t>
find_forward(const Bytes& bytes, std::string_view needle, std::size_t from, std::size_t to) {
    if (from > to || to > bytes.size() || to - from < needle.size()) {
        return std::nullopt;
    }
    const auto n = as_bytes(needle);
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(from);
    const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(to);
    const auto it = std::search(begin, end, n.begin(), n.end());
    if (it == end) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - bytes.begin());
}

// Last occurrence of `needle` inside [from, to), or none.
std::optional<std::size_t>
find_backward(const Bytes& bytes, std::string_view needle, std::size_t from, std::size_t to) {
    if (from > to || to > bytes.size() || to - from < needle.size()) {
        return std::nullopt;
    }
    const auto n = as_bytes(needle);
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(from);
    const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(to);
    const auto it = std::find_end(begin, end, n.begin(), n.end());
    if (it == end) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - bytes.begin());
}

bool contains(const Bytes& bytes, std::string_view needle, std::size_t from, std::size_t to) {
    return find_forward(bytes, needle, from, to).has_value();
}

// White space that separates the token after "startxref".
bool is_token_space(std::uint8_t byte) {
    return byte == 0x09 || byte == 0x0A || byte == 0x0B || byte == 0x0C || byte == 0x0D ||
           byte == 0x20;
}

// White space allowed between "endstream" and "startxref".
bool is_gap_space(std::uint8_t byte) {
    return byte == 0x09 || byte == 0x0A || byte == 0x0C || byte == 0x0D || byte == 0x20;
}

// The first token after position `from` as an unsigned decimal (one leading
// "+" allowed); none for anything else or an overflow.
std::optional<std::uint64_t> offset_token_after(const Bytes& bytes, std::size_t from) {
    std::size_t pos = from;
    while (pos < bytes.size() && is_token_space(bytes[pos])) {
        ++pos;
    }
    std::size_t end = pos;
    while (end < bytes.size() && !is_token_space(bytes[end])) {
        ++end;
    }
    if (pos < end && bytes[pos] == '+') {
        ++pos;
    }
    if (pos == end) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (std::size_t i = pos; i < end; ++i) {
        const std::uint8_t byte = bytes[i];
        if (byte < '0' || byte > '9') {
            return std::nullopt;
        }
        const std::uint64_t digit = byte - '0';
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

void insert_text(Bytes& bytes, std::size_t at, std::string_view text) {
    const auto t = as_bytes(text);
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), t.begin(), t.end());
}

} // namespace

bool repair_incremental_xref_stream(Bytes& bytes) {
    const auto keyword = find_backward(bytes, startxref_keyword, 0, bytes.size());
    if (!keyword) {
        return false;
    }
    const std::size_t p = *keyword;
    const auto offset = offset_token_after(bytes, p + startxref_keyword.size());
    if (!offset || *offset > p || p - *offset < 3) {
        return false;
    }
    const auto x = static_cast<std::size_t>(*offset);
    const std::size_t window_end = x + std::min(section_window, p - x);
    const auto obj = find_forward(bytes, "obj", x, window_end);
    if (!obj) {
        return false;
    }
    const auto dict_start = find_forward(bytes, "<<", *obj, p);
    if (!dict_start) {
        return false;
    }
    const auto stream = find_forward(bytes, "stream", *dict_start, p);
    if (!stream) {
        return false;
    }
    const auto endstream = find_backward(bytes, "endstream", *stream, p);
    if (!endstream) {
        return false;
    }
    if (contains(bytes, "endobj", x, *endstream)) {
        return false;
    }
    if (!contains(bytes, "/W", *dict_start, *stream) ||
        !contains(bytes, "/Size", *dict_start, *stream)) {
        return false;
    }
    const std::size_t gap_start = *endstream + std::string_view("endstream").size();
    if (!std::all_of(
            bytes.begin() + static_cast<std::ptrdiff_t>(gap_start),
            bytes.begin() + static_cast<std::ptrdiff_t>(p),
            is_gap_space)) {
        return false;
    }
    const bool has_type = contains(bytes, "/Type", *dict_start, *stream);
    insert_text(bytes, gap_start, inserted_endobj);
    if (!has_type) {
        insert_text(bytes, *dict_start + 2, inserted_type);
    }
    return true;
}

std::expected<std::vector<std::uint8_t>, error::CoreError> save_engine_document_incrementally(
    const engine::PdfiumBindings& bindings, const engine::EngineDocument& document) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    Bytes buffer;
    BufferWriter writer;
    writer.version = 1;
    writer.WriteBlock = &append_block;
    writer.buffer = &buffer;
    if (bindings.call<&engine::PdfiumFunctions::FPDF_SaveAsCopy>(
            document.document().handle(), &writer, FPDF_DWORD{FPDF_INCREMENTAL}) == 0) {
        return std::unexpected(
            error::core_error_damaged_structure("enregistrement incrémental refusé par PDFium"));
    }
    repair_incremental_xref_stream(buffer);
    engine::release_engine_lock(std::move(lock));
    return buffer;
}

} // namespace quorvane::core::document::signatures
