// Fuzzes font loading: the input is a PDF file; every dictionary in it is
// loaded as a font dictionary (simple or composite by its /Subtype), then used
// to decode and encode a little text. Loading must never fail or crash.
#include "core/src/pdf/parser.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

using namespace quorvane::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pdf::Limits limits;
    auto document = pdf::parse_document(std::span<const std::uint8_t>(data, size), limits);
    if (!document) {
        return 0;
    }
    int loaded_fonts = 0;
    for (const auto& [id, object] : document->objects) {
        const auto dict = object.as_dict();
        if (!dict || !(*dict)->has("Subtype") || loaded_fonts >= 16) {
            continue;
        }
        ++loaded_fonts;
        const text_edit::fonts::LoadedFont font =
            text_edit::fonts::load_pdf_font_guarded(*document, **dict);
        if (!font.font) {
            std::abort();
        }
        std::size_t covered = 0;
        for (const auto& glyph : font.font->decode(std::string_view("\x00\x41 \xFF\x30\x42", 6))) {
            covered += glyph.code_len;
        }
        if (covered != 6) {
            std::abort();
        }
        (void)font.font->encode("Az \xC3\xA9");
    }
    return 0;
}
