// Generated pages for the content writer tests: Helvetica (WinAnsi) as /F1,
// page content given as one or several streams, optional form XObject /X1,
// and helpers to interpret a page and read a stream back decoded.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/filters.hpp"
#include "core/src/text_edit/content/interpreter.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/src/text_edit/writer/page_content.hpp"
#include "core/tests/text_edit/fonts/font_test_pdf.hpp"

#include <string>
#include <vector>

namespace quorvane::core::text_edit::writer::testing {

inline constexpr pdf::ObjectId page_id{3, 0};

inline std::string helvetica_font() {
    return "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
}

// Objects: 1 catalog, 2 pages, 3 page, 4 resources, 5 font, 6 form /X1, then
// one object per content stream from 7 on (/Contents an array when there are
// several, a single reference otherwise).
inline std::string writer_test_pdf(
    const std::vector<std::string>& streams,
    const std::string& form_content = "",
    const std::string& stream_dict = "<< >>") {
    using fonts::testing::TestObject;
    std::string contents;
    if (streams.size() == 1) {
        contents = "7 0 R";
    } else {
        contents = "[";
        for (std::size_t i = 0; i < streams.size(); ++i) {
            contents += std::to_string(7 + i) + " 0 R ";
        }
        contents += "]";
    }
    std::vector<TestObject> objects{
        {"<< /Type /Catalog /Pages 2 0 R >>"},
        {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 4 0 R /Contents " +
         contents + " >>"},
        {"<< /Font << /F1 5 0 R >> /XObject << /X1 6 0 R >> >>"},
        {helvetica_font()},
        {"<< /Type /XObject /Subtype /Form /BBox [0 0 300 300] /Resources << /Font << /F1 5 0 R "
         ">> >> >>",
         form_content},
    };
    for (const std::string& stream : streams) {
        objects.push_back({stream_dict, stream});
    }
    return fonts::testing::build_pdf(objects);
}

inline content::InterpretedContent interpret(const pdf::Document& document, pdf::ObjectId page = page_id) {
    fonts::FontCache cache;
    return interpret_page_for_writing(document, page, cache);
}

inline std::string decoded_stream(const pdf::Document& document, pdf::ObjectId id) {
    auto object = document.get_object(id);
    if (!object || !(*object)->as_stream()) {
        return "<not a stream>";
    }
    auto decoded = pdf::decode_stream(document, **(*object)->as_stream(), 1U << 24U);
    return decoded ? *decoded : "<undecodable>";
}

} // namespace quorvane::core::text_edit::writer::testing
