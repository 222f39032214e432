#include "core/src/text_edit/fonts/font_class.hpp"

#include "core/src/font_mapping/builtin_faces.hpp"

namespace quorvane::core::text_edit::fonts {

std::uint8_t substitute_font_class(const FontInfo& info) {
    return font_mapping::builtin_face_class(info.name, info.serif, info.fixed_pitch);
}

} // namespace quorvane::core::text_edit::fonts
