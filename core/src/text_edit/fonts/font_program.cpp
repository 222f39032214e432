#include "core/src/text_edit/fonts/font_program.hpp"

#include "core/src/pdf/syntax.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/fonts/font_dict.hpp"

#include <fmt/format.h>

#include <charconv>
#include <deque>

namespace quorvane::core::text_edit::fonts {

namespace {

bool ends_token(char c) {
    return pdf::is_pdf_delimiter(c) || pdf::is_pdf_whitespace(c);
}

int hex_value(char c) {
    return pdf::hex_digit_value(c);
}

// An unsigned decimal number, a leading "+" allowed.
std::optional<std::uint64_t> unsigned_number(std::string_view token) {
    if (!token.empty() && token.front() == '+') {
        token.remove_prefix(1);
    }
    if (token.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size()) {
        return std::nullopt;
    }
    return value;
}

std::string join_pfb_segments(std::string_view data) {
    std::string joined;
    std::size_t pos = 0;
    while (pos + 6 <= data.size() && static_cast<unsigned char>(data[pos]) == 0x80) {
        const auto type = static_cast<unsigned char>(data[pos + 1]);
        if (type == 3) {
            break;
        }
        const std::uint32_t length =
            static_cast<unsigned char>(data[pos + 2]) |
            (static_cast<std::uint32_t>(static_cast<unsigned char>(data[pos + 3])) << 8U) |
            (static_cast<std::uint32_t>(static_cast<unsigned char>(data[pos + 4])) << 16U) |
            (static_cast<std::uint32_t>(static_cast<unsigned char>(data[pos + 5])) << 24U);
        pos += 6;
        const std::size_t take = std::min<std::size_t>(length, data.size() - pos);
        joined.append(data.substr(pos, take));
        pos += take;
    }
    return joined;
}

std::optional<std::map<std::uint8_t, std::string>> read_type1_encoding(std::string_view clear) {
    const std::size_t at = clear.find("/Encoding");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    Type1Cursor cursor{clear, at + 9};
    std::map<std::uint8_t, std::string> encoding;
    std::deque<std::string_view> window;
    bool first = true;
    while (const auto token = next_type1_token(cursor)) {
        if (first && *token == "StandardEncoding") {
            return std::nullopt;
        }
        first = false;
        if (*token == "def" || (*token == "readonly" && window.empty())) {
            break;
        }
        if (*token == "put" && window.size() >= 3) {
            const std::size_t n = window.size();
            const bool dup = window[n - 3] == "dup" || (n >= 4 && window[n - 4] == "dup");
            if (dup) {
                const auto code = unsigned_number(window[n - 2]);
                const std::string_view name = window[n - 1];
                if (code && *code <= 255 && name.starts_with("/")) {
                    encoding.insert_or_assign(
                        static_cast<std::uint8_t>(*code), std::string(name.substr(1)));
                }
            }
            window.clear();
            continue;
        }
        window.push_back(*token);
        if (window.size() > 4) {
            window.pop_front();
        }
    }
    return encoding;
}

std::string eexec_decrypt(std::string_view encrypted) {
    std::uint16_t r = 55665;
    std::string plain;
    plain.reserve(encrypted.size());
    for (const char ch : encrypted) {
        const auto c = static_cast<unsigned char>(ch);
        plain.push_back(static_cast<char>(c ^ (r >> 8U)));
        r = static_cast<std::uint16_t>((c + r) * 52845U + 22719U);
    }
    if (plain.size() <= 4) {
        return {};
    }
    return plain.substr(4);
}

std::string encrypted_part(std::string_view data, std::size_t after_eexec) {
    std::size_t pos = after_eexec;
    while (pos < data.size() && pdf::is_pdf_whitespace(data[pos])) {
        ++pos;
    }
    const std::string_view rest = data.substr(pos);
    const bool hexadecimal = rest.size() >= 4 && hex_value(rest[0]) >= 0 &&
                             hex_value(rest[1]) >= 0 && hex_value(rest[2]) >= 0 &&
                             hex_value(rest[3]) >= 0;
    if (!hexadecimal) {
        return std::string(rest);
    }
    std::string bytes;
    int pending = -1;
    for (const char c : rest) {
        const int v = hex_value(c);
        if (v < 0) {
            if (pdf::is_pdf_whitespace(c)) {
                continue;
            }
            break;
        }
        if (pending < 0) {
            pending = v;
        } else {
            bytes.push_back(static_cast<char>(pending * 16 + v));
            pending = -1;
        }
    }
    return bytes;
}

bool begins_as_sfnt(std::string_view data) {
    if (data.size() <= 3) {
        return false;
    }
    const std::string_view tag = data.substr(0, 4);
    return tag == std::string_view("\x00\x01\x00\x00", 4) || tag == "OTTO" || tag == "true" ||
           tag == "ttcf" || tag == "typ1";
}

} // namespace

std::string_view font_program_kind_name(FontProgramKind kind) {
    switch (kind) {
    case FontProgramKind::Type1:
        return "Type1";
    case FontProgramKind::TrueType:
        return "TrueType";
    case FontProgramKind::Cff:
        return "Cff";
    case FontProgramKind::OpenType:
        return "OpenType";
    }
    return "";
}

std::optional<std::string_view> next_type1_token(Type1Cursor& cursor) {
    const std::string_view data = cursor.data;
    std::size_t& pos = cursor.pos;
    while (pos < data.size()) {
        if (pdf::is_pdf_whitespace(data[pos])) {
            ++pos;
        } else if (data[pos] == '%') {
            while (pos < data.size() && data[pos] != '\n' && data[pos] != '\r') {
                ++pos;
            }
        } else {
            break;
        }
    }
    if (pos >= data.size()) {
        return std::nullopt;
    }
    const char c = data[pos];
    if (c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
        c == '}') {
        return data.substr(pos++, 1);
    }
    const std::size_t start = pos++;
    while (pos < data.size() && !ends_token(data[pos])) {
        ++pos;
    }
    return data.substr(start, pos - start);
}

std::set<std::string> type1_charstring_names(std::string_view program) {
    std::set<std::string> names;
    if (program.size() < 12) {
        return names;
    }
    const std::size_t at = program.find("/CharStrings");
    if (at == std::string_view::npos) {
        return names;
    }
    Type1Cursor cursor{program, at + 12};
    while (const auto token = next_type1_token(cursor)) {
        if (*token == "begin") {
            break;
        }
    }
    while (const auto token = next_type1_token(cursor)) {
        if (*token == "end") {
            break;
        }
        if (!token->starts_with("/")) {
            continue;
        }
        const auto length_token = next_type1_token(cursor);
        if (!length_token) {
            break;
        }
        const auto length = unsigned_number(*length_token);
        if (!length) {
            continue;
        }
        if (!next_type1_token(cursor)) {
            break;
        }
        const std::uint64_t skip = *length + 1;
        cursor.pos = skip > program.size() - cursor.pos
                         ? program.size()
                         : cursor.pos + static_cast<std::size_t>(skip);
        names.insert(support::utf8_lossy(token->substr(1)));
    }
    return names;
}

std::optional<Type1Program> read_type1_program(std::string_view raw) {
    std::string joined;
    std::string_view data = raw;
    if (!raw.empty() && static_cast<unsigned char>(raw.front()) == 0x80) {
        joined = join_pfb_segments(raw);
        data = joined;
    }
    const std::size_t eexec = data.find("eexec");
    const std::string_view clear = data.substr(0, eexec);
    if (clear.find("FontType") == std::string_view::npos &&
        clear.find("%!") == std::string_view::npos) {
        return std::nullopt;
    }
    Type1Program program;
    program.encoding = read_type1_encoding(clear);
    if (eexec != std::string_view::npos) {
        const std::string plain = eexec_decrypt(encrypted_part(data, eexec + 5));
        program.glyph_names = type1_charstring_names(plain);
    }
    if (program.glyph_names.empty()) {
        program.glyph_names = type1_charstring_names(data);
    }
    return program;
}

std::optional<FontProgram> read_font_program(std::string data, FontProgramKind kind) {
    if (begins_as_sfnt(data)) {
        auto face = FontFace::open(std::move(data));
        if (!face || !face->is_sfnt()) {
            return std::nullopt;
        }
        return FontProgram{FontProgramShape::Sfnt, std::move(face), {}};
    }
    if (kind != FontProgramKind::Type1) {
        auto face = FontFace::open(std::move(data));
        if (!face || face->is_sfnt() || !face->has_cff()) {
            return std::nullopt;
        }
        return FontProgram{FontProgramShape::Cff, std::move(face), {}};
    }
    auto type1 = read_type1_program(data);
    if (!type1) {
        return std::nullopt;
    }
    return FontProgram{FontProgramShape::Type1, nullptr, std::move(*type1)};
}

std::optional<FontProgram> load_embedded_font_program(
    const pdf::Document& document, const pdf::Dictionary& descriptor, LoadedFont& loaded) {
    const pdf::Stream* stream = nullptr;
    FontProgramKind kind = FontProgramKind::Type1;
    if ((stream = dict_stream_entry(document, descriptor, "FontFile")) != nullptr) {
        kind = FontProgramKind::Type1;
    } else if ((stream = dict_stream_entry(document, descriptor, "FontFile2")) != nullptr) {
        kind = FontProgramKind::TrueType;
    } else if ((stream = dict_stream_entry(document, descriptor, "FontFile3")) != nullptr) {
        kind = dict_name_entry(document, stream->dict, "Subtype") ==
                       std::optional<std::string_view>("OpenType")
                   ? FontProgramKind::OpenType
                   : FontProgramKind::Cff;
    } else {
        return std::nullopt;
    }
    std::optional<FontProgram> program;
    if (auto data = decode_font_stream(document, *stream)) {
        program = read_font_program(std::move(*data), kind);
    }
    if (!program) {
        loaded.program_unreadable = true;
        loaded.problems.push_back(
            fmt::format("programme de police {} illisible", font_program_kind_name(kind)));
        return std::nullopt;
    }
    loaded.program_format = static_cast<std::uint8_t>(kind);
    return program;
}

std::shared_ptr<const FontFace> font_program_face(const FontProgram& program) {
    return program.face;
}

} // namespace quorvane::core::text_edit::fonts
