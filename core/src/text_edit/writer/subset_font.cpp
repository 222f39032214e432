#include "core/src/text_edit/writer/subset_font.hpp"

#include "core/src/font_mapping/sfnt_tables.hpp"
#include "core/src/pdf/filters.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/api/font_registry.hpp"
#include "core/src/text_edit/fonts/font_face.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"

#include <fmt/format.h>
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace quorvane::core::text_edit::writer {

namespace {

using pdf::Array;
using pdf::Dictionary;
using pdf::Name;
using pdf::Object;

struct HbFree {
    void operator()(hb_blob_t* b) const { hb_blob_destroy(b); }
    void operator()(hb_face_t* f) const { hb_face_destroy(f); }
    void operator()(hb_subset_input_t* i) const { hb_subset_input_destroy(i); }
};
template <class T>
using HbPtr = std::unique_ptr<T, HbFree>;

// The subset program of the face: the glyphs of `glyphs` (and .notdef) with
// their identifiers kept, so that the face's glyph codes stay valid.
std::optional<std::string> subset_program(
    const fonts::FontBytes& bytes,
    std::uint32_t face_index,
    const std::vector<std::uint16_t>& glyphs) {
    HbPtr<hb_blob_t> blob(hb_blob_create(
        reinterpret_cast<const char*>(bytes.data.data()),
        static_cast<unsigned>(bytes.data.size()),
        HB_MEMORY_MODE_READONLY,
        nullptr,
        nullptr));
    HbPtr<hb_face_t> face(hb_face_create(blob.get(), face_index));
    HbPtr<hb_subset_input_t> input(hb_subset_input_create_or_fail());
    if (!input) {
        return std::nullopt;
    }
    hb_set_t* glyph_set = hb_subset_input_glyph_set(input.get());
    for (const std::uint16_t glyph : glyphs) {
        hb_set_add(glyph_set, glyph);
    }
    hb_subset_input_set_flags(
        input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    HbPtr<hb_face_t> subset(hb_subset_or_fail(face.get(), input.get()));
    if (!subset) {
        return std::nullopt;
    }
    HbPtr<hb_blob_t> out(hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(out.get(), &length);
    if (data == nullptr || length == 0) {
        return std::nullopt;
    }
    return std::string(data, length);
}

// Six capitals drawn from the face's name and the glyphs kept.
std::string subset_tag(std::string_view name, const std::vector<std::uint16_t>& glyphs) {
    std::uint64_t hash = 1469598103934665603ULL;
    auto mix = [&](std::uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ULL;
    };
    for (const char c : name) {
        mix(static_cast<std::uint8_t>(c));
    }
    for (const std::uint16_t g : glyphs) {
        mix(static_cast<std::uint8_t>(g >> 8));
        mix(static_cast<std::uint8_t>(g));
    }
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag += static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}

std::int64_t rounded(float v) {
    return static_cast<std::int64_t>(std::lround(v));
}

std::int16_t signed16(const std::vector<std::uint8_t>& t, std::size_t at) {
    return static_cast<std::int16_t>((t[at] << 8) | t[at + 1]);
}

// xMin, yMin, xMax, yMax of the program's 'head', in thousandths of the em.
std::array<std::int64_t, 4> font_bbox(const std::string& program, float units_per_em) {
    const auto read = font_mapping::memory_range_reader(
        std::span(reinterpret_cast<const std::uint8_t*>(program.data()), program.size()));
    const auto tables = font_mapping::sfnt_table_directory(read, 0);
    const auto head = tables ? font_mapping::read_sfnt_table(read, *tables, "head") : std::nullopt;
    if (!head || head->size() < 44) {
        return {0, -250, 1000, 1000};
    }
    std::array<std::int64_t, 4> box{};
    for (std::size_t i = 0; i < 4; ++i) {
        box[i] = rounded(float(signed16(*head, 36 + 2 * i)) * 1000.0F / units_per_em);
    }
    return box;
}

std::string hex4(std::uint32_t v) {
    return fmt::format("{:04X}", v);
}

std::string to_unicode_cmap(const std::map<std::uint16_t, char32_t>& unicode_of) {
    std::string out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto it = unicode_of.begin();
    while (it != unicode_of.end()) {
        const std::size_t count = std::min<std::size_t>(
            100, static_cast<std::size_t>(std::distance(it, unicode_of.end())));
        out += fmt::format("{} beginbfchar\n", count);
        for (std::size_t i = 0; i < count; ++i, ++it) {
            std::string units;
            support::append_utf16be(units, it->second);
            std::string hex;
            for (const char c : units) {
                hex += fmt::format("{:02X}", static_cast<unsigned char>(c));
            }
            out += "<" + hex4(it->first) + "> <" + hex + ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

pdf::Stream compressed_stream(Dictionary dict, const std::string& bytes) {
    if (auto packed = pdf::flate_encode(bytes, 9); packed && packed->size() < bytes.size()) {
        dict.set("Filter", Name{"FlateDecode"});
        return pdf::Stream::with_content(std::move(dict), std::move(*packed));
    }
    return pdf::Stream::with_content(std::move(dict), bytes);
}

Array widths_array(
    const std::map<std::uint16_t, char32_t>& unicode_of, const fonts::FontFace& face) {
    Array widths;
    for (const auto& [glyph, ch] : unicode_of) {
        (void)ch;
        Array one;
        one.items.emplace_back(static_cast<std::int64_t>(rounded(face.advance(glyph).value_or(0))));
        widths.items.emplace_back(static_cast<std::int64_t>(glyph));
        widths.items.emplace_back(std::move(one));
    }
    return widths;
}

std::int64_t descriptor_flags(const fonts::FontInfo& info) {
    return (info.fixed_pitch ? 1 : 0) | (info.serif ? 2 : 0) | 32 | (info.italic ? 64 : 0);
}

} // namespace

std::expected<LoadedFontProgram, error::CoreError>
loaded_font_program(pdf::Document& document, const api::FaceKey& key, std::string_view text) {
    const auto face = api::embedded_fallback_font(key);
    if (!face) {
        return std::unexpected(
            error::core_error_damaged_structure("programme de police pas encore chargé"));
    }
    LoadedFontProgram result;
    result.encoder = face;
    std::map<std::uint16_t, char32_t> unicode_of;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = support::next_code_point(text, pos);
        if (c < 32) {
            continue;
        }
        const auto glyph = fonts::unicode_cmap_glyph(face->face(), c);
        if (!glyph || *glyph == 0) {
            if (std::find(result.missing.begin(), result.missing.end(), c) ==
                result.missing.end()) {
                result.missing.push_back(c);
            }
            continue;
        }
        unicode_of.try_emplace(*glyph, c);
    }
    if (!result.missing.empty()) {
        return result;
    }
    std::vector<std::uint16_t> glyphs{0};
    for (const auto& [glyph, ch] : unicode_of) {
        (void)ch;
        glyphs.push_back(glyph);
    }
    const auto* installed = std::get_if<api::InstalledFaceKey>(&key.value);
    const auto program = subset_program(
        face->face().bytes(), installed != nullptr ? installed->face_index : 0, glyphs);
    if (!program) {
        return std::unexpected(
            error::core_error_damaged_structure("sous-ensemble de police impossible"));
    }
    const fonts::FontInfo& info = face->info();
    const std::string base_font =
        subset_tag(face->name(), glyphs) + "+" + std::string(face->name());

    Dictionary file_dict;
    file_dict.set("Length1", static_cast<std::int64_t>(program->size()));
    const pdf::ObjectId file =
        document.add_object(compressed_stream(std::move(file_dict), *program));

    const auto box = font_bbox(*program, face->units_per_em());
    Dictionary descriptor;
    descriptor.set("Type", Name{"FontDescriptor"});
    descriptor.set("FontName", Name{base_font});
    descriptor.set("Flags", descriptor_flags(info));
    descriptor.set(
        "FontBBox", Array{{Object{box[0]}, Object{box[1]}, Object{box[2]}, Object{box[3]}}});
    descriptor.set("ItalicAngle", static_cast<std::int64_t>(info.italic ? -12 : 0));
    descriptor.set("Ascent", rounded(info.ascent));
    descriptor.set("Descent", rounded(info.descent));
    descriptor.set("CapHeight", rounded(info.cap_height > 0 ? info.cap_height : info.ascent));
    descriptor.set("StemV", static_cast<std::int64_t>(info.bold ? 120 : 80));
    descriptor.set("FontFile2", file);
    const pdf::ObjectId descriptor_id = document.add_object(std::move(descriptor));

    Dictionary system_info;
    system_info.set("Registry", pdf::String{"Adobe"});
    system_info.set("Ordering", pdf::String{"Identity"});
    system_info.set("Supplement", static_cast<std::int64_t>(0));
    Dictionary cid_font;
    cid_font.set("Type", Name{"Font"});
    cid_font.set("Subtype", Name{"CIDFontType2"});
    cid_font.set("BaseFont", Name{base_font});
    cid_font.set("CIDSystemInfo", std::move(system_info));
    cid_font.set("FontDescriptor", descriptor_id);
    cid_font.set("DW", static_cast<std::int64_t>(1000));
    cid_font.set("W", widths_array(unicode_of, face->face()));
    cid_font.set("CIDToGIDMap", Name{"Identity"});
    const pdf::ObjectId cid_id = document.add_object(std::move(cid_font));

    const pdf::ObjectId to_unicode =
        document.add_object(compressed_stream(Dictionary{}, to_unicode_cmap(unicode_of)));
    Dictionary type0;
    type0.set("Type", Name{"Font"});
    type0.set("Subtype", Name{"Type0"});
    type0.set("BaseFont", Name{base_font});
    type0.set("Encoding", Name{"Identity-H"});
    type0.set("DescendantFonts", Array{{Object{cid_id}}});
    type0.set("ToUnicode", to_unicode);
    result.font = document.add_object(std::move(type0));
    return result;
}

} // namespace quorvane::core::text_edit::writer
