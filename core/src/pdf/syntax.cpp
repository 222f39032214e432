#include "core/src/pdf/syntax.hpp"

namespace quorvane::core::pdf {

std::size_t regular_run_end(std::string_view text, std::size_t pos) noexcept {
    while (pos < text.size() && is_pdf_regular(text[pos])) {
        ++pos;
    }
    return pos;
}

std::size_t numeric_run_end(std::string_view text, std::size_t pos) noexcept {
    while (pos < text.size()) {
        const char c = text[pos];
        if (!(is_pdf_digit(c) || c == '+' || c == '-' || c == '.')) {
            break;
        }
        ++pos;
    }
    return pos;
}

bool is_pdf_number_text(std::string_view text) noexcept {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (is_pdf_digit(text[i])) {
            digit = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

ReadBytes read_pdf_name(std::string_view text, std::size_t pos) {
    ReadBytes name;
    const std::size_t end = regular_run_end(text, pos);
    name.bytes.reserve(end - pos);
    while (pos < end) {
        if (text[pos] == '#' && pos + 2 < end) {
            const int high = hex_digit_value(text[pos + 1]);
            const int low = hex_digit_value(text[pos + 2]);
            if (high >= 0 && low >= 0) {
                name.bytes.push_back(static_cast<char>(high * 16 + low));
                pos += 3;
                continue;
            }
        }
        name.bytes.push_back(text[pos]);
        ++pos;
    }
    name.end = end;
    return name;
}

namespace {

bool is_octal(char c) {
    return c >= '0' && c <= '7';
}

// The escape whose byte after the backslash is at `pos`; moves `pos` past it.
void read_escape(std::string_view text, std::size_t& pos, std::string& out) {
    const char e = text[pos++];
    switch (e) {
    case 'n':
        out.push_back('\n');
        break;
    case 'r':
        out.push_back('\r');
        break;
    case 't':
        out.push_back('\t');
        break;
    case 'b':
        out.push_back('\b');
        break;
    case 'f':
        out.push_back('\f');
        break;
    case '\r':
        // Backslash + end of line: a line continuation, no byte.
        if (pos < text.size() && text[pos] == '\n') {
            ++pos;
        }
        break;
    case '\n':
        break;
    default:
        if (is_octal(e)) {
            unsigned value = static_cast<unsigned>(e - '0');
            for (int n = 1; n < 3 && pos < text.size() && is_octal(text[pos]); ++n) {
                value = value * 8 + static_cast<unsigned>(text[pos++] - '0');
            }
            out.push_back(static_cast<char>(value & 0xFFU)); // high-order overflow ignored
        } else {
            // "\(", "\)", "\\" and an unknown escape: the byte itself.
            out.push_back(e);
        }
    }
}

} // namespace

ReadBytes read_pdf_literal_string(std::string_view text, std::size_t pos, LineEnds line_ends) {
    ReadBytes string;
    std::size_t depth = 1;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c == '(') {
            ++depth;
            string.bytes.push_back(c);
        } else if (c == ')') {
            if (--depth == 0) {
                string.end = pos;
                string.closed = true;
                return string;
            }
            string.bytes.push_back(c);
        } else if (c == '\r' && line_ends == LineEnds::AsLineFeed) {
            if (pos < text.size() && text[pos] == '\n') {
                ++pos;
            }
            string.bytes.push_back('\n');
        } else if (c != '\\') {
            string.bytes.push_back(c);
        } else if (pos < text.size()) {
            read_escape(text, pos, string.bytes);
        }
    }
    string.end = text.size();
    return string;
}

ReadBytes read_pdf_hex_string(std::string_view text, std::size_t pos, HexJunk junk) {
    ReadBytes string;
    int high = -1;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c == '>') {
            string.closed = true;
            break;
        }
        const int value = hex_digit_value(c);
        if (value < 0) {
            if (!is_pdf_whitespace(c) && string.bad_digit == std::string_view::npos) {
                string.bad_digit = pos - 1;
                if (junk == HexJunk::Stop) {
                    string.end = pos;
                    return string;
                }
            }
            continue;
        }
        if (high < 0) {
            high = value;
        } else {
            string.bytes.push_back(static_cast<char>(high * 16 + value));
            high = -1;
        }
    }
    if (high >= 0) {
        string.bytes.push_back(static_cast<char>(high * 16)); // odd count: last digit padded with 0
    }
    string.end = pos;
    return string;
}

} // namespace quorvane::core::pdf
