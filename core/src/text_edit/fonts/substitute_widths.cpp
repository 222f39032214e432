#include "core/src/text_edit/fonts/substitute_widths.hpp"

#include "core/src/font_mapping/builtin_faces.hpp"
#include "core/src/font_mapping/font_mapping.hpp"
#include "core/src/font_mapping/substitute_choice.hpp"
#include "core/src/text_edit/fonts/font_class.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"

namespace quorvane::core::text_edit::fonts {

namespace {

std::shared_ptr<const FontFace> builtin(std::uint8_t family, bool bold, bool italic) {
    const font_mapping::BuiltinFace face = font_mapping::builtin_face(family, bold, italic);
    if (face.bytes.empty()) {
        return nullptr;
    }
    return FontFace::open(font_bytes_built_in(face.bytes));
}

// The file's bytes are read once per process (the font-file cache).
std::shared_ptr<const FontFace>
file_face(const std::filesystem::path& path, std::uint32_t face_index) {
    const auto bytes = font_mapping::cached_font_file_bytes(path);
    if (!bytes) {
        return nullptr;
    }
    return FontFace::open(font_bytes_of_file(*bytes), face_index);
}

std::shared_ptr<const FontFace> face_of_file(const font_mapping::SubstituteFile& file) {
    if (const auto* installed = std::get_if<font_mapping::substitute::Installed>(&file)) {
        return file_face(installed->path, installed->face_index);
    }
    if (const auto* pack = std::get_if<font_mapping::substitute::PackFile>(&file)) {
        return file_face(pack->path, 0);
    }
    if (const auto* built = std::get_if<font_mapping::substitute::BuiltIn>(&file)) {
        return builtin(
            static_cast<std::uint8_t>(built->face_code >> 16U),
            (built->face_code & 1U) != 0,
            ((built->face_code >> 8U) & 1U) != 0);
    }
    return nullptr;
}

} // namespace

std::shared_ptr<const FontFace> substitute_face_for(
    const pdf::Document& document, const pdf::Dictionary& font, const FontInfo& info) {
    auto fallback = [&] { return builtin(substitute_font_class(info), info.bold, info.italic); };
    const auto choice = font_mapping::map_font_to_substitute(document, font);
    if (!choice) {
        return fallback();
    }
    font_mapping::FontSources sources;
    {
        auto state = font_mapping::font_mapping_state().lock();
        font_mapping::shared_font_mapper(*state);
        sources = font_mapping::current_font_sources(*state);
    }
    const font_mapping::SubstituteChoice* candidate = &*choice;
    while (candidate != nullptr) {
        const auto* request = std::get_if<font_mapping::SubstituteRequestChoice>(&candidate->value);
        if (request == nullptr) {
            break;
        }
        if (auto face = face_of_file(
                font_mapping::resolve_substitute_font_file(request->request, sources))) {
            return face;
        }
        candidate = request->fallback.get();
    }
    return fallback();
}

std::optional<float> face_char_advance(const FontFace& face, char32_t ch) {
    const auto glyph = unicode_cmap_glyph(face, ch);
    if (!glyph) {
        return std::nullopt;
    }
    return face.advance(*glyph);
}

void apply_substitute_widths(
    const FontFace& face,
    const std::array<std::string, 256>& texts,
    std::array<float, 256>& widths) {
    std::optional<float> default_width;
    if (!texts[32].empty()) {
        default_width = face_char_advance(face, utf8_characters(texts[32]).front());
    }
    if (!default_width) {
        default_width = face_char_advance(face, U' ');
    }
    const float dw = default_width.value_or(0.0f);
    for (std::size_t code = 0; code < 256; ++code) {
        const auto chars = utf8_characters(texts[code]);
        if (chars.size() == 1) {
            widths[code] = face_char_advance(face, chars.front()).value_or(dw);
        } else if (!(widths[code] > 0)) {
            widths[code] = dw;
        }
    }
}

} // namespace quorvane::core::text_edit::fonts
