// Fuzzes the reading of embedded font programs: the first byte chooses the
// stream kind (/FontFile, /FontFile2, /FontFile3, OpenType), the rest is the
// program. A program that opens is then queried as the loaders query it.
#include "core/src/text_edit/fonts/font_program.hpp"

#include "core/src/text_edit/fonts/text_mapping.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace quorvane::core::text_edit::fonts;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const auto kind = static_cast<FontProgramKind>(data[0] % 4);
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto program = read_font_program(std::move(bytes), kind);
    if (!program || !program->face) {
        return 0;
    }
    const FontFace& face = *program->face;
    std::array<std::optional<std::string>, 256> names{};
    names['A'] = "A";
    names['a'] = "a";
    const auto glyphs =
        resolve_simple_code_glyphs(face, names, kind == FontProgramKind::TrueType, false);
    for (const auto& glyph : glyphs) {
        if (glyph) {
            (void)face.advance(*glyph);
            (void)face.has_outline(*glyph);
            (void)face.glyph_name(*glyph);
        }
    }
    (void)glyph_unicode_map(face);
    return 0;
}
