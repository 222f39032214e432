// Small PDF files for font tests, written object by object: each object is
// given as its body text (or dictionary text plus stream bytes), numbered from
// 1 in order; object 1 must be the catalog.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/parser.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::fonts::testing {

struct TestObject {
    std::string body{};                  // the dictionary (or any object) text
    std::optional<std::string> stream{}; // stream bytes; /Length is added
};

inline std::string build_pdf(const std::vector<TestObject>& objects) {
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n";
        const TestObject& object = objects[i];
        if (object.stream) {
            std::string dict = object.body;
            const std::size_t close = dict.rfind(">>");
            dict.insert(close, " /Length " + std::to_string(object.stream->size()) + " ");
            out += dict + "\nstream\n" + *object.stream + "\nendstream";
        } else {
            out += object.body;
        }
        out += "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

inline pdf::Document parse_test_pdf(const std::string& bytes) {
    auto parsed = pdf::parse_document(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!parsed) {
        return {};
    }
    return std::move(*parsed);
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A PDF name or string of arbitrary bytes as a hexadecimal string.
inline std::string hex_string(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "<";
    for (const char c : bytes) {
        out.push_back(digits[static_cast<unsigned char>(c) >> 4U]);
        out.push_back(digits[static_cast<unsigned char>(c) & 15U]);
    }
    return out + ">";
}

// The 'CFF ' table of an OpenType font file (empty when there is none).
inline std::string cff_table_of(const std::string& otf) {
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(
            (static_cast<unsigned char>(otf[at]) << 8U) | static_cast<unsigned char>(otf[at + 1]));
    };
    auto u32 = [&](std::size_t at) { return (u16(at) << 16U) | u16(at + 2); };
    if (otf.size() < 12) {
        return {};
    }
    const std::uint32_t count = u16(4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t record = 12 + 16 * i;
        if (record + 16 > otf.size()) {
            break;
        }
        if (otf.compare(record, 4, "CFF ") == 0) {
            const std::uint32_t offset = u32(record + 8);
            const std::uint32_t length = u32(record + 12);
            if (offset + length <= otf.size()) {
                return otf.substr(offset, length);
            }
        }
    }
    return {};
}

// A file whose object 2 is `font` and whose further objects are `extra`
// (numbered from 3), with object 2 loaded as a font.
struct LoadedFontFile {
    pdf::Document document;
    LoadedFont font;
};

inline LoadedFontFile load_font_object(const std::string& font, std::vector<TestObject> extra = {}) {
    std::vector<TestObject> objects{{"<< /Type /Catalog >>"}, {font}};
    objects.insert(objects.end(), extra.begin(), extra.end());
    LoadedFontFile out{parse_test_pdf(build_pdf(objects)), {}};
    const pdf::Dictionary* dict = *out.document.get_dictionary(pdf::ObjectId{2, 0});
    out.font = load_pdf_font_guarded(out.document, *dict);
    return out;
}

} // namespace quorvane::core::text_edit::fonts::testing
