#include "core/src/pdf/serialize.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <variant>

namespace quorvane::core::pdf {

namespace {

template <class Buffer>
void append(Buffer& out, std::string_view text) {
    if constexpr (std::is_same_v<Buffer, std::string>) {
        out.append(text);
    } else {
        const auto* first = reinterpret_cast<const std::uint8_t*>(text.data());
        out.insert(out.end(), first, first + text.size());
    }
}

template <class Buffer>
void append_byte(Buffer& out, char c) {
    if constexpr (std::is_same_v<Buffer, std::string>) {
        out.push_back(c);
    } else {
        out.push_back(static_cast<std::uint8_t>(c));
    }
}

constexpr std::string_view upper_hex = "0123456789ABCDEF";

template <class Buffer>
void append_hex_byte(Buffer& out, unsigned char byte) {
    append_byte(out, upper_hex[byte >> 4U]);
    append_byte(out, upper_hex[byte & 0x0FU]);
}

template <class Buffer>
void append_integer(Buffer& out, std::int64_t value) {
    std::array<char, 24> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    append(out, std::string_view(text.data(), static_cast<std::size_t>(result.ptr - text.data())));
}

template <class Buffer>
void append_unsigned(Buffer& out, std::uint64_t value) {
    std::array<char, 24> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    append(out, std::string_view(text.data(), static_cast<std::size_t>(result.ptr - text.data())));
}

// A float has at most 39 integer digits and 45 significant decimals below the
// point (the smallest denormal): 128 bytes hold any fixed form with a sign.
using RealText = std::array<char, 128>;

// Shortest round-trip digits of `value` in fixed notation.
std::string_view shortest_fixed(RealText& text, float value) {
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return {text.data(), static_cast<std::size_t>(result.ptr - text.data())};
}

bool is_name_byte_escaped(unsigned char byte) {
    if (byte <= 0x20 || byte >= 0x7F) {
        return true;
    }
    constexpr std::string_view delimiters = "#%()/<>[]{}";
    return delimiters.find(static_cast<char>(byte)) != std::string_view::npos;
}

enum class Style : std::uint8_t { Edit, File };

template <class Buffer>
void write_object(Buffer& out, const Object& object, Style style);

template <class Buffer>
void write_dictionary_entries(
    Buffer& out, const Dictionary& dictionary, Style style, const std::size_t* stream_length) {
    append(out, "<<");
    bool length_written = false;
    for (const auto& [key, value] : dictionary) {
        write_content_name(out, key);
        append_byte(out, ' ');
        if (stream_length != nullptr && key == "Length") {
            // The stored size is what a reader must see, whatever the
            // dictionary claimed; the entry keeps its place.
            append_unsigned(out, *stream_length);
            length_written = true;
        } else {
            write_object(out, value, style);
        }
        append_byte(out, ' ');
    }
    if (stream_length != nullptr && !length_written) {
        append(out, "/Length ");
        append_unsigned(out, *stream_length);
        append_byte(out, ' ');
    }
    append(out, ">>");
}

template <class Buffer>
void write_object(Buffer& out, const Object& object, Style style) {
    std::visit(
        [&]<class T>(const T& value) {
            if constexpr (std::is_same_v<T, std::monostate>) {
                append(out, "null");
            } else if constexpr (std::is_same_v<T, bool>) {
                append(out, value ? "true" : "false");
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                append_integer(out, value);
            } else if constexpr (std::is_same_v<T, float>) {
                if (style == Style::Edit) {
                    push_pdf_number(out, 6, value);
                } else {
                    push_exact_real(out, value);
                }
            } else if constexpr (std::is_same_v<T, Name>) {
                write_content_name(out, value.bytes);
            } else if constexpr (std::is_same_v<T, String>) {
                if (style == Style::File && value.format == StringFormat::Literal) {
                    push_literal_string(out, value.bytes);
                } else {
                    push_pdf_hex_string(out, value.bytes);
                }
            } else if constexpr (std::is_same_v<T, Array>) {
                append_byte(out, '[');
                bool first = true;
                for (const Object& item : value.items) {
                    if (!first) {
                        append_byte(out, ' ');
                    }
                    first = false;
                    write_object(out, item, style);
                }
                append_byte(out, ']');
            } else if constexpr (std::is_same_v<T, Dictionary>) {
                write_dictionary_entries(out, value, style, nullptr);
            } else if constexpr (std::is_same_v<T, Stream>) {
                const std::size_t length = value.content.size();
                write_dictionary_entries(out, value.dict, style, &length);
                append(out, "\nstream\n");
                append(out, value.content);
                append(out, "\nendstream");
            } else if constexpr (std::is_same_v<T, ObjectId>) {
                append_unsigned(out, value.number);
                append_byte(out, ' ');
                append_unsigned(out, value.generation);
                append(out, " R");
            }
        },
        object.value);
}

} // namespace

template <class Buffer>
void push_pdf_number(Buffer& out, int precision, float value) {
    if (!std::isfinite(value)) {
        append_byte(out, '0');
        return;
    }
    RealText shortest{};
    std::string_view text = shortest_fixed(shortest, value);
    RealText rounded{};
    if (const auto point = text.find('.'); point != std::string_view::npos) {
        const std::size_t decimals = text.size() - point - 1;
        const std::size_t allowed = precision < 0 ? 0 : static_cast<std::size_t>(precision);
        if (decimals > allowed) {
            const auto result = std::to_chars(
                rounded.data(),
                rounded.data() + rounded.size(),
                static_cast<double>(value),
                std::chars_format::fixed,
                precision < 0 ? 0 : precision);
            text = {rounded.data(), static_cast<std::size_t>(result.ptr - rounded.data())};
        }
    }
    if (text.find('.') != std::string_view::npos) {
        while (text.ends_with('0')) {
            text.remove_suffix(1);
        }
        if (text.ends_with('.')) {
            text.remove_suffix(1);
        }
    }
    if (text == "-0") {
        text = "0";
    }
    append(out, text);
}

template <class Buffer>
void push_exact_real(Buffer& out, float value) {
    if (!std::isfinite(value)) {
        append(out, "0.0");
        return;
    }
    RealText shortest{};
    const std::string_view text = shortest_fixed(shortest, value);
    append(out, text);
    if (text.find('.') == std::string_view::npos) {
        // Without a point the reader would take the value for an integer.
        append(out, ".0");
    }
}

template <class Buffer>
void push_pdf_hex_string(Buffer& out, std::string_view bytes) {
    append_byte(out, '<');
    for (const char c : bytes) {
        append_hex_byte(out, static_cast<unsigned char>(c));
    }
    append_byte(out, '>');
}

template <class Buffer>
void push_literal_string(Buffer& out, std::string_view bytes) {
    append_byte(out, '(');
    for (const char c : bytes) {
        switch (c) {
        case '\\':
        case '(':
        case ')':
            append_byte(out, '\\');
            append_byte(out, c);
            break;
        case '\r':
            // A bare end of line inside a literal string reads back as one LF,
            // so CR and CR LF would not survive unescaped.
            append(out, "\\r");
            break;
        case '\n':
            append(out, "\\n");
            break;
        default:
            append_byte(out, c);
        }
    }
    append_byte(out, ')');
}

template <class Buffer>
void write_content_name(Buffer& out, std::string_view name_bytes) {
    append_byte(out, '/');
    for (const char c : name_bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (is_name_byte_escaped(byte)) {
            append_byte(out, '#');
            append_hex_byte(out, byte);
        } else {
            append_byte(out, c);
        }
    }
}

template <class Buffer>
void write_pdf_object(Buffer& out, const Object& object) {
    write_object(out, object, Style::Edit);
}

template <class Buffer>
void write_pdf_dictionary(Buffer& out, const Dictionary& dictionary) {
    write_dictionary_entries(out, dictionary, Style::Edit, nullptr);
}

template <class Buffer>
void write_file_object(Buffer& out, const Object& object) {
    write_object(out, object, Style::File);
}

template void push_pdf_number(std::string&, int, float);
template void push_pdf_hex_string(std::string&, std::string_view);
template void write_content_name(std::string&, std::string_view);
template void write_pdf_object(std::string&, const Object&);
template void write_pdf_dictionary(std::string&, const Dictionary&);
template void write_file_object(std::string&, const Object&);
template void push_exact_real(std::string&, float);
template void push_literal_string(std::string&, std::string_view);
template void push_pdf_number(std::vector<std::uint8_t>&, int, float);
template void push_pdf_hex_string(std::vector<std::uint8_t>&, std::string_view);
template void write_content_name(std::vector<std::uint8_t>&, std::string_view);
template void write_pdf_object(std::vector<std::uint8_t>&, const Object&);
template void write_pdf_dictionary(std::vector<std::uint8_t>&, const Dictionary&);
template void write_file_object(std::vector<std::uint8_t>&, const Object&);
template void push_exact_real(std::vector<std::uint8_t>&, float);
template void push_literal_string(std::vector<std::uint8_t>&, std::string_view);

} // namespace quorvane::core::pdf
