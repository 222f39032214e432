#include "core/src/text_edit/fonts/simple_font.hpp"

#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/fonts/encodings.hpp"
#include "core/src/text_edit/fonts/font_dict.hpp"
#include "core/src/text_edit/fonts/font_loaders.hpp"
#include "core/src/text_edit/fonts/standard14.hpp"
#include "core/src/text_edit/fonts/substitute_widths.hpp"

#include <cmath>

namespace quorvane::core::text_edit::fonts {

namespace {

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::optional<float>
standard14_width(const SimpleFontFacts& facts, const SimpleFontText& text, std::size_t code) {
    if (!facts.standard14 || !text.glyph_names[code]) {
        return std::nullopt;
    }
    const auto& widths = standard14_metrics()[*facts.standard14].widths;
    const auto found = widths.find(*text.glyph_names[code]);
    if (found == widths.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<float>
program_width(const SimpleFontFacts& facts, const SimpleFontText& text, std::size_t code) {
    if (const auto width = standard14_width(facts, text, code)) {
        return width;
    }
    if (facts.program == nullptr || !facts.program->face) {
        return std::nullopt;
    }
    const FontFace& face = *facts.program->face;
    if (facts.program->shape == FontProgramShape::Sfnt) {
        const auto glyph = text.program_glyphs[code];
        if (!glyph || !face.has_hmtx() || *glyph >= face.glyph_count()) {
            return std::nullopt;
        }
        return face.advance(*glyph);
    }
    // A bare CFF program: the glyph of the code's name, else of the code.
    std::optional<std::uint32_t> glyph;
    if (text.glyph_names[code]) {
        glyph = face.glyph_by_name(*text.glyph_names[code]);
    }
    if (!glyph) {
        glyph = cff_code_glyph(face, static_cast<std::uint8_t>(code));
    }
    if (!glyph) {
        return std::nullopt;
    }
    const auto raw = face.raw_advance(*glyph);
    if (!raw || *raw < 0 || *raw > 65535) {
        return std::nullopt;
    }
    return static_cast<float>(*raw) * 1000.0f / static_cast<float>(face.units_per_em());
}

std::array<float, 256> read_widths(
    const pdf::Document& document,
    const pdf::Dictionary& font,
    const pdf::Dictionary* descriptor,
    const SimpleFontFacts& facts,
    const SimpleFontText& text) {
    std::array<float, 256> widths{};
    const std::optional<float> missing_width =
        descriptor != nullptr ? dict_entry_deref_checked(document, *descriptor, "MissingWidth")
                              : std::nullopt;
    const pdf::Array* array = dict_array_entry(document, font, "Widths");
    if (array != nullptr) {
        const float fallback =
            missing_width.value_or(facts.standard14 && *facts.standard14 <= 3 ? 600.0f : 0.0f);
        widths.fill(fallback);
        const std::int64_t first = saturating_integer(
            dict_entry_deref_checked(document, font, "FirstChar").value_or(0.0f));
        if (first >= 0 && first <= 255 && !array->items.empty()) {
            const std::int64_t last_char = saturating_integer(
                dict_entry_deref_checked(document, font, "LastChar").value_or(0.0f));
            std::int64_t last = first + static_cast<std::int64_t>(array->items.size()) - 1;
            if (last_char != 0 && last_char < last) {
                last = last_char;
            }
            last = std::min<std::int64_t>(last, 255);
            for (std::int64_t code = first; code <= last; ++code) {
                const auto index = static_cast<std::size_t>(code - first);
                float width = 0;
                if (index < array->items.size()) {
                    width = finite_number(resolve_font_object(document, &array->items[index]))
                                .value_or(0.0f);
                }
                widths[static_cast<std::size_t>(code)] = width;
            }
        }
        return widths;
    }
    if (facts.program == nullptr) {
        const float base = standard14_width(facts, text, 32).value_or(0.0f);
        for (std::size_t code = 0; code < 256; ++code) {
            widths[code] = standard14_width(facts, text, code).value_or(base);
        }
        return widths;
    }
    for (std::size_t code = 0; code < 256; ++code) {
        widths[code] = program_width(facts, text, code).value_or(0.0f);
    }
    return widths;
}

float round_half_away(float value) {
    return std::round(value);
}

// The width a Type 3 glyph procedure declares with d0 or d1.
std::optional<float> charproc_width(const pdf::Document& document, const pdf::Stream& stream) {
    const auto data = decode_font_stream(document, stream);
    if (!data) {
        return std::nullopt;
    }
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    const std::string_view text = *data;
    auto separator = [](char c) { return c == 9 || c == 10 || c == 12 || c == 13 || c == 32; };
    while (pos < text.size() && tokens.size() < 8) {
        while (pos < text.size() && separator(text[pos])) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < text.size() && !separator(text[pos])) {
            ++pos;
        }
        if (pos > start) {
            tokens.push_back(text.substr(start, pos - start));
        }
    }
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const bool d0 = tokens[i] == "d0";
        if (!d0 && tokens[i] != "d1") {
            continue;
        }
        const std::size_t back = d0 ? 2 : 6;
        if (i < back) {
            return std::nullopt;
        }
        const std::string operand(tokens[i - back]);
        char* end = nullptr;
        const float value = std::strtof(operand.c_str(), &end);
        if (end != operand.c_str() + operand.size() || operand.empty() || !std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    }
    return std::nullopt;
}

void apply_type3_widths(
    const pdf::Document& document,
    const pdf::Dictionary& font,
    const SimpleFontText& text,
    std::array<float, 256>& widths) {
    float scale = 0.001f;
    if (const pdf::Array* matrix = dict_array_entry(document, font, "FontMatrix");
        matrix && !matrix->items.empty()) {
        scale = finite_number(resolve_font_object(document, &matrix->items[0])).value_or(0.001f);
    }
    const pdf::Dictionary* procs = dict_or_stream_dict_entry(document, font, "CharProcs");
    for (std::size_t code = 0; code < 256; ++code) {
        float w = round_half_away(widths[code] * scale * 1000.0f);
        if (w == 0 && text.glyph_names[code] && procs != nullptr) {
            if (const pdf::Stream* proc =
                    dict_stream_entry(document, *procs, *text.glyph_names[code])) {
                if (const auto wx = charproc_width(document, *proc)) {
                    w = round_half_away(*wx * scale * 1000.0f);
                }
            }
        }
        widths[code] = w;
    }
}

} // namespace

std::optional<std::uint32_t> cff_code_glyph(const FontFace& face, std::uint8_t code) {
    const auto& charmaps = face.charmaps();
    for (std::size_t i = 0; i < charmaps.size(); ++i) {
        if (charmaps[i].platform == 7) { // the CFF font's own encoding, as FreeType exposes it
            if (const std::uint32_t glyph = face.charmap_glyph(i, code); glyph != 0) {
                return glyph;
            }
        }
    }
    const auto& standard = base_encoding_tables()[0];
    if (standard[code]) {
        if (const auto glyph = face.glyph_by_name(*standard[code]); glyph && *glyph != 0) {
            return glyph;
        }
    }
    return std::nullopt;
}

std::vector<DecodedGlyph> SimpleFont::decode(std::string_view bytes) const {
    std::vector<DecodedGlyph> glyphs;
    glyphs.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const CodeEntry& entry = codes_[b];
        glyphs.push_back(DecodedGlyph{entry.text, 1, b, entry.width, b == 32});
    }
    return glyphs;
}

FontInfo font_info_from_descriptor(
    const pdf::Document& document, std::string_view name, const pdf::Dictionary& descriptor) {
    FontInfo info = font_style_from_name(name);
    const std::int64_t flags =
        saturating_integer(dict_entry_deref_checked(document, descriptor, "Flags").value_or(0.0f));
    if ((flags & 1) != 0) {
        info.fixed_pitch = true;
    }
    if ((flags & 2) != 0 &&
        ascii_lower(strip_font_subset_tag(name)).find("sans") == std::string::npos) {
        info.serif = true;
    }
    if ((flags & 64) != 0) {
        info.italic = true;
    }
    if ((flags & 262144) != 0) {
        info.bold = true;
    }
    const auto weight = dict_entry_deref_checked(document, descriptor, "FontWeight");
    if (weight && *weight >= 600) {
        info.bold = true;
    }
    if (const auto angle = dict_entry_deref_checked(document, descriptor, "ItalicAngle");
        angle && std::fabs(*angle) >= 1) {
        info.italic = true;
    }
    if (const auto stem = dict_entry_deref_checked(document, descriptor, "StemV");
        stem && *stem >= 140 && !weight) {
        info.bold = true;
    }
    if (const auto v = dict_entry_deref_checked(document, descriptor, "CapHeight"); v && *v != 0) {
        info.cap_height = *v;
    }
    if (const auto v = dict_entry_deref_checked(document, descriptor, "Ascent"); v && *v != 0) {
        info.ascent = *v;
    }
    if (const auto v = dict_entry_deref_checked(document, descriptor, "Descent"); v && *v != 0) {
        info.descent = *v;
    }
    return info;
}

LoadedFont load_simple_font(const pdf::Document& document, const pdf::Dictionary& dictionary) {
    const auto subtype = dict_name_entry(document, dictionary, "Subtype");
    SimpleFontFacts facts;
    facts.type3 = subtype == std::optional<std::string_view>("Type3");
    facts.truetype = subtype == std::optional<std::string_view>("TrueType");

    auto name_bytes = dict_name_entry(document, dictionary, "BaseFont");
    if (!name_bytes && facts.type3) {
        name_bytes = dict_name_entry(document, dictionary, "Name");
    }
    const std::string name = name_bytes ? support::utf8_lossy(*name_bytes) : std::string();
    const std::string_view base_name = strip_font_subset_tag(name);
    const pdf::Dictionary* descriptor =
        dict_or_stream_dict_entry(document, dictionary, "FontDescriptor");

    LoadedFont loaded;
    loaded.kind = subtype ? support::utf8_lossy(*subtype) : std::string();

    std::optional<FontProgram> program;
    if (!facts.type3 && descriptor != nullptr) {
        program = load_embedded_font_program(document, *descriptor, loaded);
    }
    facts.program = program ? &*program : nullptr;
    if (!program && !facts.type3 && !loaded.program_unreadable) {
        facts.standard14 = standard14_font_for_name(base_name);
    }
    loaded.is_standard14 = facts.standard14.has_value();
    const auto flags = descriptor != nullptr
                           ? dict_entry_deref_checked(document, *descriptor, "Flags")
                           : std::nullopt;
    if (flags) {
        const std::int64_t bits = saturating_integer(*flags);
        facts.symbolic = (bits & 4) != 0 && (bits & 32) == 0;
    } else {
        facts.symbolic = facts.standard14 == 12 || facts.standard14 == 13;
    }
    facts.dingbats = facts.standard14 == 13 || base_name.find("Dingbats") != std::string_view::npos;

    const SimpleFontText text = simple_font_text(document, dictionary, facts, loaded);
    std::array<float, 256> widths = read_widths(document, dictionary, descriptor, facts, text);
    if (facts.type3) {
        apply_type3_widths(document, dictionary, text, widths);
    }
    const std::array<bool, 256> missing =
        simple_font_glyph_missing(document, dictionary, facts, text, loaded);
    FontInfo info = descriptor != nullptr ? font_info_from_descriptor(document, name, *descriptor)
                                          : font_style_from_name(name);
    if (!facts.type3 && !facts.standard14 && !program &&
        dict_array_entry(document, dictionary, "Widths") == nullptr) {
        if (const auto face = substitute_face_for(document, dictionary, info)) {
            apply_substitute_widths(*face, text.texts, widths);
        }
    }

    std::array<CodeEntry, 256> codes;
    bool any_text = false;
    for (std::size_t c = 0; c < 256; ++c) {
        codes[c] = CodeEntry{text.texts[c], widths[c], text.guessed[c], missing[c]};
        any_text = any_text || !text.texts[c].empty();
    }
    auto index = build_code_index(codes);
    if (!any_text) {
        loaded.problem = "texte des glyphes inconnu (ni /ToUnicode ni noms de glyphes)";
    } else if (!loaded.problem && !loaded.problems.empty()) {
        loaded.problem = loaded.problems.front();
    }
    loaded.font = std::make_shared<SimpleFont>(
        name, std::move(info), std::move(codes), loaded.problem, std::move(index), facts.type3);
    return loaded;
}

} // namespace quorvane::core::text_edit::fonts
