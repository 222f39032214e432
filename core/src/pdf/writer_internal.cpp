#include "core/src/pdf/writer_internal.hpp"

#include "core/src/pdf/serialize.hpp"

#include <algorithm>
#include <string>
#include <variant>

namespace quorvane::core::pdf::writer_detail {

namespace {

// Blocks of about this size go to the sink: few calls, bounded extra memory.
constexpr std::size_t flush_threshold = 1U << 20;

} // namespace

void BufferedOutput::append(std::string_view text) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(text.data());
    buffer_.insert(buffer_.end(), first, first + text.size());
}

std::expected<void, ObjectError> BufferedOutput::maybe_flush() {
    if (buffer_.size() < flush_threshold) {
        return {};
    }
    return flush();
}

std::expected<void, ObjectError> BufferedOutput::flush() {
    if (buffer_.empty()) {
        return {};
    }
    auto written = sink_.write(buffer_);
    if (!written) {
        return std::unexpected(std::move(written.error()));
    }
    flushed_ += buffer_.size();
    buffer_.clear();
    return {};
}

bool is_layout_object(const Object& object) {
    const Dictionary* dict = dictionary_of(object);
    if (dict == nullptr) {
        return false;
    }
    const Object* type = dict->get("Type");
    if (type == nullptr) {
        return false;
    }
    const auto* name = std::get_if<Name>(&type->value);
    if (name == nullptr) {
        return false;
    }
    return name->bytes == "ObjStm" || name->bytes == "XRef" || name->bytes == "Linearized";
}

void append_indirect_object(std::vector<std::uint8_t>& out, ObjectId id, const Object& object) {
    std::string head = std::to_string(id.number);
    head += ' ';
    head += std::to_string(id.generation);
    head += " obj\n";
    out.insert(out.end(), head.begin(), head.end());
    const Kind kind = object.kind();
    const bool scalar = kind == Kind::Null || kind == Kind::Boolean || kind == Kind::Integer ||
                        kind == Kind::Real || kind == Kind::Reference;
    if (scalar) {
        out.push_back(' ');
    }
    write_file_object(out, object);
    if (scalar || kind == Kind::Name || kind == Kind::Stream) {
        out.push_back(' ');
    }
    constexpr std::string_view tail = "\nendobj\n";
    out.insert(out.end(), tail.begin(), tail.end());
}

std::vector<Subsection> subsections_of(std::span<const XrefEntry> entries) {
    std::vector<Subsection> runs;
    for (const XrefEntry& entry : entries) {
        if (!runs.empty() && runs.back().first + runs.back().count == entry.number) {
            ++runs.back().count;
        } else {
            runs.push_back(Subsection{.first = entry.number, .count = 1});
        }
    }
    return runs;
}

std::size_t field_width(std::uint64_t value, std::size_t minimum) {
    std::size_t width = 0;
    while (value != 0) {
        ++width;
        value >>= 8U;
    }
    return width < minimum ? minimum : width;
}

void append_big_endian(std::string& out, std::uint64_t value, std::size_t width) {
    for (std::size_t i = width; i > 0; --i) {
        const std::size_t shift = (i - 1) * 8;
        out.push_back(static_cast<char>(shift >= 64 ? 0 : (value >> shift) & 0xFFU));
    }
}

Object index_array(std::span<const Subsection> subsections) {
    Array index;
    index.items.reserve(subsections.size() * 2);
    for (const Subsection& run : subsections) {
        index.items.emplace_back(static_cast<std::int64_t>(run.first));
        index.items.emplace_back(static_cast<std::int64_t>(run.count));
    }
    return Object{std::move(index)};
}

bool is_valid_binary_mark(std::string_view mark) noexcept {
    for (const char c : mark) {
        if (static_cast<unsigned char>(c) < 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace quorvane::core::pdf::writer_detail
