// Font programs embedded in font descriptors (/FontFile, /FontFile2,
// /FontFile3): an sfnt face, a bare CFF table, or what a Type 1 program shows
// of itself (its glyph names and built-in encoding).
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/src/text_edit/fonts/font_face.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quorvane::core::text_edit::fonts {

enum class FontProgramKind : std::uint8_t { Type1 = 0, TrueType = 1, Cff = 2, OpenType = 3 };
[[nodiscard]] std::string_view font_program_kind_name(FontProgramKind kind);

enum class FontProgramShape : std::uint8_t { Sfnt, Cff, Type1 };

struct Type1Program {
    std::set<std::string> glyph_names{};
    std::optional<std::map<std::uint8_t, std::string>> encoding{};
};

struct FontProgram {
    FontProgramShape shape = FontProgramShape::Type1;
    std::shared_ptr<const FontFace> face{}; // Sfnt and Cff shapes
    Type1Program type1{};                   // Type1 shape
};

// The first program of the descriptor. Records program_format, or
// program_unreadable with "programme de police {} illisible" in `loaded`.
[[nodiscard]] std::optional<FontProgram> load_embedded_font_program(
    const pdf::Document& document, const pdf::Dictionary& descriptor, LoadedFont& loaded);

// Reads the data of a program as the given kind; nothing when unreadable.
[[nodiscard]] std::optional<FontProgram> read_font_program(std::string data, FontProgramKind kind);

// The glyph look-up face of a program; null for a Type 1 program.
[[nodiscard]] std::shared_ptr<const FontFace> font_program_face(const FontProgram& program);

struct Type1Cursor {
    std::string_view data{};
    std::size_t pos = 0;
};
[[nodiscard]] std::optional<std::string_view> next_type1_token(Type1Cursor& cursor);
[[nodiscard]] std::set<std::string> type1_charstring_names(std::string_view program);
// The Type 1 reading: nothing when the clear text has neither "FontType" nor "%!".
[[nodiscard]] std::optional<Type1Program> read_type1_program(std::string_view data);

} // namespace quorvane::core::text_edit::fonts
