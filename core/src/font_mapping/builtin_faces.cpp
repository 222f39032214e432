#include "core/src/font_mapping/builtin_faces.hpp"

#include "core/src/font_mapping/glyph_names.hpp"
#include "core/src/font_mapping/name_words.hpp"
#include "core/src/font_mapping/sfnt_tables.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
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

std::string builtin_face_postscript_name(std::uint8_t family, bool bold, bool italic) {
    const BuiltinFace face = builtin_face(family, bold, italic);
    const ByteRangeReader read = memory_range_reader(face.bytes);
    const auto tables = sfnt_table_directory(read, 0);
    const auto table = tables ? read_sfnt_table(read, *tables, "name") : std::nullopt;
    const auto records = table ? parse_name_table(*table) : std::nullopt;
    if (records) {
        for (const NameRecord& record : *records) {
            if (record.platform > 4 || !record.in_storage) {
                break;
            }
            if (record.name_id == 6) {
                if (auto name = decode_name_record(record)) {
                    return std::move(*name);
                }
            }
        }
    }
    std::string_view file = face.file_name.substr(face.file_name.rfind('/') + 1);
    while (file.ends_with(".ttf")) {
        file.remove_suffix(4);
    }
    return std::string(file);
}

std::uint8_t builtin_face_class(std::string_view name_in, bool serif, bool fixed_pitch) {
    const std::string name = ascii_lowercase(name_in);
    if (contains_any_word(name, {"calibri", "carlito"})) {
        return 3;
    }
    if (contains_any_word(name, {"cambria", "caladea"})) {
        return 4;
    }
    if (fixed_pitch || contains_any_word(
                           name,
                           {"courier",
                            "mono",
                            "cousine",
                            "monaco",
                            "lucidaconsole",
                            "lucida console",
                            "typewriter",
                            "andalemono",
                            "letter gothic",
                            "lettergothic"})) {
        return 2;
    }
    if (contains_any_word(name, {"arial", "helvetica", "arimo", "liberationsans"})) {
        return 0;
    }
    if (contains_any_word(name, {"times", "tinos", "liberationserif"})) {
        return 1;
    }
    const bool serif_family = contains_any_word(
        name,
        {"palatino",
         "bookantiqua",
         "book antiqua",
         "centuryschoolbook",
         "century schoolbook",
         "minion",
         "bodoni",
         "baskerville",
         "caslon",
         "didot",
         "constantia",
         "bookman",
         "goudy",
         "plantin",
         "sabon",
         "utopia",
         "charter",
         "cheltenham",
         "cochin",
         "hoefler"});
    if (serif_family && !contains_any_word(name, {"sans", "gothic", "grotesk", "grotesque"})) {
        return 1;
    }
    if (name.find("noto") != std::string::npos) {
        return 5;
    }
    return serif ? 1 : 0;
}

std::optional<std::string> builtin_face_full_name(std::span<const std::uint8_t> bytes) {
    const ByteRangeReader read = memory_range_reader(bytes);
    const auto tables = sfnt_table_directory(read, 0);
    if (!tables) {
        return std::nullopt;
    }
    const auto table = read_sfnt_table(read, *tables, "name");
    const auto records = table ? parse_name_table(*table) : std::nullopt;
    if (!records) {
        return std::nullopt;
    }
    for (const NameRecord& record : *records) {
        if (record.name_id == 4) {
            if (auto name = decode_name_record(record)) {
                return name;
            }
        }
    }
    return std::nullopt;
}

} // namespace quorvane::core::font_mapping
