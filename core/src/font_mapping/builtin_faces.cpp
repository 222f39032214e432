#include "core/src/font_mapping/builtin_faces.hpp"

#include "core/src/font_mapping/glyph_names.hpp"

#include <array>
#include <string>

namespace quorvane::core::font_mapping {

namespace {

constexpr std::array<std::array<std::string_view, 4>, 6> face_files = {{
    {"liberation/LiberationSans-Regular.ttf",
     "liberation/LiberationSans-Bold.ttf",
     "liberation/LiberationSans-Italic.ttf",
     "liberation/LiberationSans-BoldItalic.ttf"},
    {"liberation/LiberationSerif-Regular.ttf",
     "liberation/LiberationSerif-Bold.ttf",
     "liberation/LiberationSerif-Italic.ttf",
     "liberation/LiberationSerif-BoldItalic.ttf"},
    {"liberation/LiberationMono-Regular.ttf",
     "liberation/LiberationMono-Bold.ttf",
     "liberation/LiberationMono-Italic.ttf",
     "liberation/LiberationMono-BoldItalic.ttf"},
    {"carlito/Carlito-Regular.ttf",
     "carlito/Carlito-Bold.ttf",
     "carlito/Carlito-Italic.ttf",
     "carlito/Carlito-BoldItalic.ttf"},
    {"caladea/Caladea-Regular.ttf",
     "caladea/Caladea-Bold.ttf",
     "caladea/Caladea-Italic.ttf",
     "caladea/Caladea-BoldItalic.ttf"},
    {"noto-sans/NotoSans-Regular.ttf",
     "noto-sans/NotoSans-Bold.ttf",
     "noto-sans/NotoSans-Italic.ttf",
     "noto-sans/NotoSans-BoldItalic.ttf"},
}};

} // namespace

BuiltinFace builtin_face(std::uint8_t family, bool bold, bool italic) {
    const std::size_t slot = family >= 1 && family <= 5 ? family : 0;
    const std::size_t style = (bold ? 1U : 0U) + (italic ? 2U : 0U);
    const std::string_view file = face_files[slot][style];
    return BuiltinFace{file, embedded_font_data("face/" + std::string(file))};
}

} // namespace quorvane::core::font_mapping
