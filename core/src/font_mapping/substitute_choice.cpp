#include "core/src/font_mapping/substitute_choice.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace quorvane::core::font_mapping {

namespace {

constexpr std::array<std::string_view, 14> standard14_names = {
    "Courier",
    "Courier-Bold",
    "Courier-BoldOblique",
    "Courier-Oblique",
    "Helvetica",
    "Helvetica-Bold",
    "Helvetica-BoldOblique",
    "Helvetica-Oblique",
    "Times-Roman",
    "Times-Bold",
    "Times-BoldItalic",
    "Times-Italic",
    "Symbol",
    "ZapfDingbats"};

struct KnownName {
    std::string_view name;
    std::uint8_t index;
};

// Names under which documents refer to the standard fonts.
constexpr KnownName known_font_names[] = {
    {"Courier", 0},
    {"CourierNew", 0},
    {"CourierNewPSMT", 0},
    {"CourierStd", 0},
    {"Courier,Bold", 1},
    {"Courier-Bold", 1},
    {"CourierBold", 1},
    {"CourierNew,Bold", 1},
    {"CourierNew-Bold", 1},
    {"CourierNewBold", 1},
    {"CourierNewPS-BoldMT", 1},
    {"CourierStd-Bold", 1},
    {"Courier,BoldItalic", 2},
    {"Courier-BoldOblique", 2},
    {"CourierBoldItalic", 2},
    {"CourierNew,BoldItalic", 2},
    {"CourierNew-BoldItalic", 2},
    {"CourierNewBoldItalic", 2},
    {"CourierNewPS-BoldItalicMT", 2},
    {"CourierStd-BoldOblique", 2},
    {"Courier,Italic", 3},
    {"Courier-Oblique", 3},
    {"CourierItalic", 3},
    {"CourierNew,Italic", 3},
    {"CourierNew-Italic", 3},
    {"CourierNewItalic", 3},
    {"CourierNewPS-ItalicMT", 3},
    {"CourierStd-Oblique", 3},
    {"Arial", 4},
    {"ArialMT", 4},
    {"Helvetica", 4},
    {"Arial,Bold", 5},
    {"Arial-Bold", 5},
    {"Arial-BoldMT", 5},
    {"ArialBold", 5},
    {"ArialMT,Bold", 5},
    {"ArialRoundedMTBold", 5},
    {"Helvetica,Bold", 5},
    {"Helvetica-Bold", 5},
    {"HelveticaBold", 5},
    {"Arial,BoldItalic", 6},
    {"Arial-BoldItalic", 6},
    {"Arial-BoldItalicMT", 6},
    {"ArialBoldItalic", 6},
    {"ArialMT,BoldItalic", 6},
    {"Helvetica,BoldItalic", 6},
    {"Helvetica-BoldItalic", 6},
    {"Helvetica-BoldOblique", 6},
    {"HelveticaBoldItalic", 6},
    {"Arial,Italic", 7},
    {"Arial-Italic", 7},
    {"Arial-ItalicMT", 7},
    {"ArialItalic", 7},
    {"ArialMT,Italic", 7},
    {"Helvetica,Italic", 7},
    {"Helvetica-Italic", 7},
    {"Helvetica-Oblique", 7},
    {"HelveticaItalic", 7},
    {"Times-Roman", 8},
    {"TimesNewRoman", 8},
    {"TimesNewRomanPS", 8},
    {"TimesNewRomanPSMT", 8},
    {"Times-Bold", 9},
    {"TimesBold", 9},
    {"TimesNewRoman,Bold", 9},
    {"TimesNewRoman-Bold", 9},
    {"TimesNewRomanBold", 9},
    {"TimesNewRomanPS-Bold", 9},
    {"TimesNewRomanPS-BoldMT", 9},
    {"TimesNewRomanPSMT,Bold", 9},
    {"Times-BoldItalic", 10},
    {"TimesBoldItalic", 10},
    {"TimesNewRoman,BoldItalic", 10},
    {"TimesNewRoman-BoldItalic", 10},
    {"TimesNewRomanBoldItalic", 10},
    {"TimesNewRomanPS-BoldItalic", 10},
    {"TimesNewRomanPS-BoldItalicMT", 10},
    {"TimesNewRomanPSMT,BoldItalic", 10},
    {"Times-Italic", 11},
    {"TimesItalic", 11},
    {"TimesNewRoman,Italic", 11},
    {"TimesNewRoman-Italic", 11},
    {"TimesNewRomanItalic", 11},
    {"TimesNewRomanPS-Italic", 11},
    {"TimesNewRomanPS-ItalicMT", 11},
    {"TimesNewRomanPSMT,Italic", 11},
    {"Symbol", 12},
    {"SymbolMT", 12},
    {"ZapfDingbats", 13},
};

constexpr std::int32_t flag_fixed = 1;
constexpr std::int32_t flag_serif = 2;
constexpr std::int32_t flag_symbolic = 4;
constexpr std::int32_t flag_script = 8;
constexpr std::int32_t flag_italic = 64;
constexpr std::int32_t flag_complete = 0x80000;

bool equals_ascii_ci(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

std::optional<std::uint8_t> known_index(std::string_view name) {
    for (const KnownName& row : known_font_names) {
        if (equals_ascii_ci(row.name, name)) {
            return row.index;
        }
    }
    return std::nullopt;
}

std::int32_t saturate32(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(
        v,
        static_cast<double>(std::numeric_limits<std::int32_t>::min()),
        static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

const pdf::Object* resolve(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    auto resolved = document.dereference(*object);
    return resolved ? resolved->object : nullptr;
}

// A key's value as bytes when it is a name or a string.
std::optional<std::string> dict_name_or_text_entry(
    const pdf::Document& document, const pdf::Dictionary& dict, std::string_view key) {
    const pdf::Object* value = resolve(document, dict.get(key));
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto name = value->as_name()) {
        return std::string(*name);
    }
    if (const auto string = value->as_string()) {
        return (*string)->bytes;
    }
    return std::nullopt;
}

// A key's value when it is a finite integer or real.
std::optional<double> dict_number_entry(
    const pdf::Document& document, const pdf::Dictionary& dict, std::string_view key) {
    const pdf::Object* value = resolve(document, dict.get(key));
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto integer = value->as_integer(); integer && value->kind() == pdf::Kind::Integer) {
        return static_cast<double>(*integer);
    }
    const auto number = value->as_number();
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return *number;
}

const pdf::Dictionary* dict_or_stream(const pdf::Document& document, const pdf::Object* object) {
    const pdf::Object* value = resolve(document, object);
    if (value == nullptr) {
        return nullptr;
    }
    if (const auto dict = value->as_dict()) {
        return *dict;
    }
    if (const auto stream = value->as_stream()) {
        return &(*stream)->dict;
    }
    return nullptr;
}

std::string lossy(std::string_view bytes) {
    // Font names are ASCII in practice; other bytes are kept as they are
    // only when they form valid UTF-8 (checked by the caller's comparisons).
    return std::string(bytes);
}

std::string apply_face_renames(const std::string& face, bool bold) {
    auto has = [&](std::string_view word) { return face.find(word) != std::string::npos; };
    if (has("Script")) {
        if (bold) {
            return "ScriptMTBold";
        }
        if (has("Palace")) {
            return "PalaceScriptMT";
        }
        if (has("French")) {
            return "FrenchScriptMT";
        }
        if (has("FreeStyle")) {
            return "FreeStyleScript";
        }
        return face;
    }
    if (has("AGaramondPro")) {
        return "Adobe Garamond Pro";
    }
    if (has("BankGothicBT-Medium")) {
        return "BankGothic Md BT";
    }
    if (has("ForteMT")) {
        return "Forte";
    }
    return face;
}

std::vector<std::string_view> split_commas(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        pieces.push_back(text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) {
            return pieces;
        }
        start = comma + 1;
    }
}

} // namespace

std::string_view substitute_standard14_name(std::uint8_t index) {
    return index < standard14_names.size() ? standard14_names[index] : std::string_view();
}

std::optional<StyleWord> parse_style_word(std::string_view text, bool at_end) {
    struct Word {
        std::string_view word;
        std::size_t min_length;
        bool bold;
        bool italic;
    };
    constexpr Word words[] = {
        {"Regular", 7, false, false},
        {"Reg", 3, false, false},
        {"BoldItalic", 10, true, true},
        {"Italic", 6, false, true},
        {"Bold", 4, true, false}};
    if (text.size() < 3) {
        return std::nullopt;
    }
    for (const Word& w : words) {
        if (text.size() < w.min_length) {
            continue;
        }
        const bool match = at_end ? text.ends_with(w.word) : text.starts_with(w.word);
        if (match) {
            return StyleWord{w.word.size(), w.bold, w.italic};
        }
    }
    return std::nullopt;
}

DescriptorStyle
descriptor_style_numbers(const pdf::Document& document, const pdf::Dictionary& font) {
    DescriptorStyle style;
    const pdf::Dictionary* descriptor = dict_or_stream(document, font.get("FontDescriptor"));
    if (descriptor == nullptr) {
        return style;
    }
    if (const auto flags = dict_number_entry(document, *descriptor, "Flags")) {
        const double f = std::trunc(*flags);
        const auto wide = static_cast<std::int64_t>(std::clamp(f, -9.2e18, 9.2e18));
        style.flags =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
    } else {
        style.flags = 32;
    }
    if (const auto angle = dict_number_entry(document, *descriptor, "ItalicAngle")) {
        const std::int32_t truncated = saturate32(std::trunc(*angle));
        if (truncated < 0) {
            style.flags |= flag_italic;
            style.italic_angle = truncated;
        }
    }
    style.stem_v =
        saturate32(std::trunc(dict_number_entry(document, *descriptor, "StemV").value_or(0.0)));
    const bool complete = descriptor->has("ItalicAngle") && descriptor->has("Ascent") &&
                          descriptor->has("Descent") && descriptor->has("CapHeight") &&
                          descriptor->has("StemV");
    if (complete) {
        style.flags |= flag_complete;
    }
    return style;
}

bool widths_look_fixed_pitch(const pdf::Document& document, const pdf::Dictionary& font) {
    const pdf::Object* widths_object = resolve(document, font.get("Widths"));
    const pdf::Array* widths = nullptr;
    if (widths_object != nullptr) {
        if (const auto array = widths_object->as_array()) {
            widths = *array;
        }
    }
    if (widths == nullptr || widths->items.empty()) {
        return false;
    }
    std::array<std::optional<std::int64_t>, 256> slots{};
    if (const pdf::Dictionary* descriptor = dict_or_stream(document, font.get("FontDescriptor"))) {
        if (const auto missing = dict_number_entry(document, *descriptor, "MissingWidth")) {
            slots.fill(static_cast<std::int64_t>(std::trunc(std::clamp(*missing, -1e15, 1e15))));
        }
    }
    const double first = std::trunc(dict_number_entry(document, font, "FirstChar").value_or(0.0));
    if (first < 0 || first > 255) {
        return false;
    }
    const auto first_code = static_cast<std::int64_t>(first);
    std::int64_t last = first_code + static_cast<std::int64_t>(widths->items.size()) - 1;
    if (const auto last_char = dict_number_entry(document, font, "LastChar");
        last_char && *last_char != 0) {
        last = std::min<std::int64_t>(
            static_cast<std::int64_t>(std::clamp(*last_char, -1e15, 1e15)), last);
    }
    last = std::min<std::int64_t>(last, 255);
    for (std::int64_t code = first_code; code <= last; ++code) {
        const pdf::Object* element =
            resolve(document, &widths->items[static_cast<std::size_t>(code - first_code)]);
        std::int64_t width = 0;
        if (element != nullptr && element->kind() == pdf::Kind::Integer) {
            width = static_cast<std::int64_t>(static_cast<std::uint16_t>(*element->as_integer()));
        } else if (element != nullptr && element->kind() == pdf::Kind::Real) {
            const float real = *element->as_number();
            width = std::isfinite(real) ? static_cast<std::int64_t>(std::trunc(real)) : 0;
        }
        slots[static_cast<std::size_t>(code)] = width;
    }
    std::optional<std::int64_t> seen;
    for (const auto& slot : slots) {
        if (!slot || *slot == 0) {
            continue;
        }
        if (seen && *seen != *slot) {
            return false;
        }
        seen = slot;
    }
    return seen.has_value();
}

bool font_is_embedded(const pdf::Document& document, const pdf::Dictionary& font) {
    const pdf::Dictionary* descriptor = dict_or_stream(document, font.get("FontDescriptor"));
    if (descriptor == nullptr) {
        return false;
    }
    for (const std::string_view key : {"FontFile", "FontFile2", "FontFile3"}) {
        const pdf::Object* value = resolve(document, descriptor->get(key));
        if (value != nullptr && value->as_stream()) {
            return true;
        }
    }
    return false;
}

std::optional<std::uint8_t>
cjk_script_from_ordering(const pdf::Document& document, const pdf::Dictionary& dictionary) {
    const pdf::Dictionary* info = dict_or_stream(document, dictionary.get("CIDSystemInfo"));
    if (info == nullptr) {
        return std::nullopt;
    }
    const auto ordering = dict_name_or_text_entry(document, *info, "Ordering");
    if (!ordering) {
        return std::nullopt;
    }
    if (*ordering == "GB1") {
        return 1;
    }
    if (*ordering == "CNS1") {
        return 2;
    }
    if (*ordering == "Japan1") {
        return 3;
    }
    if (*ordering == "Korea1") {
        return 4;
    }
    return 0;
}

std::uint8_t cjk_script_of_composite_font(
    const pdf::Document& document,
    const pdf::Dictionary& type0,
    const pdf::Dictionary& descendant) {
    const pdf::Object* encoding = resolve(document, type0.get("Encoding"));
    if (encoding != nullptr) {
        if (const auto stream = encoding->as_stream()) {
            const auto script = cjk_script_from_ordering(document, (*stream)->dict);
            if (script && *script >= 1 && *script <= 4) {
                return *script;
            }
        } else if (const auto name_bytes = encoding->as_name()) {
            const std::string_view name = *name_bytes;
            auto has = [&](std::string_view w) { return name.find(w) != std::string_view::npos; };
            if (has("GB")) {
                return 1;
            }
            if (has("CNS") || has("B5")) {
                return 2;
            }
            if (has("KSC") || name.starts_with("UniKS")) {
                return 4;
            }
            if (has("RKSJ") || name == "H" || name == "V" || name == "EUC-H" || name == "EUC-V" ||
                name.starts_with("UniJIS")) {
                return 3;
            }
        }
    }
    return cjk_script_from_ordering(document, descendant).value_or(0);
}

namespace {

struct StyleFlags {
    bool bold = false;
    bool italic = false;
};

// The last stage of the lookup: the comma-separated style words after the base.
// Returns false when reading stops (the face is then the whole name).
bool read_style_pieces(std::string_view style_part, StyleFlags& flags, std::int32_t& weight) {
    bool any_bold_word = false;
    const auto pieces = split_commas(style_part);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0 && !any_bold_word) {
            return false;
        }
        const auto word = parse_style_word(pieces[i], false);
        if (!word) {
            if (i == 0) {
                return false;
            }
            continue;
        }
        const std::string_view text = pieces[i].substr(0, word->length);
        if (text == "Regular" || text == "Reg") {
            continue;
        }
        if (text == "Bold" || text == "BoldItalic") {
            if (!flags.bold) {
                flags.bold = true;
                weight = 700;
            } else {
                weight = 900;
            }
            flags.italic = flags.italic || text == "BoldItalic";
            any_bold_word = true;
            continue;
        }
        // "Italic"
        if (any_bold_word) {
            return false;
        }
        flags.italic = true;
        return true;
    }
    return true;
}

std::int32_t charset_for(std::uint8_t script, bool standard, std::int32_t flags) {
    switch (script) {
    case 1:
        return 134;
    case 2:
        return 136;
    case 3:
        return 128;
    case 4:
        return 129;
    default:
        return !standard && (flags & flag_symbolic) != 0 ? 2 : 0;
    }
}

std::int32_t style_weight(std::int32_t stem_v, bool simple) {
    const auto saturated = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    };
    if (!simple) {
        return saturated(std::int64_t{stem_v} * 5);
    }
    const std::int32_t weight = stem_v >= 140 ? saturated(std::int64_t{stem_v} * 4 + 140)
                                              : saturated(std::int64_t{stem_v} * 5);
    return weight < 100 || weight > 900 ? 400 : weight;
}

} // namespace

SubstituteChoice lookup_known_font_family(
    std::string_view raw_name,
    bool is_truetype,
    std::int32_t flags,
    std::int32_t weight,
    std::int32_t italic_angle,
    std::uint8_t script) {
    if ((flags & flag_complete) == 0) {
        italic_angle = 0;
    }
    if (weight == 0 || (flags & flag_complete) == 0) {
        weight = 400;
    }
    std::string name;
    if (is_truetype && raw_name.starts_with("@")) {
        name = std::string(raw_name.substr(1));
    } else {
        for (const char c : raw_name) {
            if (c != ' ') {
                name.push_back(c);
            }
        }
    }
    if (name.size() >= 7 && name[6] == '+' &&
        std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; })) {
        name.erase(0, 7);
    }
    if (const auto index = known_index(name)) {
        name = std::string(standard14_names[*index]);
    }
    if (name == "Symbol" && !is_truetype) {
        return {choice::Symbol{}};
    }
    if (name == "ZapfDingbats") {
        return {choice::Dingbats{}};
    }
    const std::string normalised = name;
    std::string base = name;
    std::string style_part;
    const bool has_comma = name.find(',') != std::string::npos;
    if (has_comma) {
        const std::size_t comma = name.find(',');
        base = name.substr(0, comma);
        style_part = name.substr(comma + 1);
        if (const auto index = known_index(base)) {
            base = std::string(standard14_names[*index]);
        }
    }
    std::optional<std::uint8_t> standard;
    StyleFlags style;
    std::int32_t pitch_family = 0;
    for (std::uint8_t i = 0; i < 12; ++i) {
        if (base == standard14_names[i]) {
            standard = i;
            style.bold = i == 1 || i == 2 || i == 5 || i == 6 || i == 9 || i == 10;
            style.italic = i == 2 || i == 3 || i == 6 || i == 7 || i == 10 || i == 11;
            pitch_family = i < 4 ? 1 : i >= 8 ? 16 : 0;
        }
    }
    if (!standard) {
        pitch_family = ((flags & flag_fixed) != 0 ? 1 : 0) + ((flags & flag_serif) != 0 ? 16 : 0) +
                       ((flags & flag_script) != 0 ? 64 : 0);
        if (!has_comma && base.find('-') != std::string::npos) {
            const std::size_t hyphen = base.find('-');
            style_part = base.substr(hyphen + 1);
            base = base.substr(0, hyphen);
        } else if (const auto word = parse_style_word(base, true)) {
            style.bold = word->bold;
            style.italic = word->italic;
            base.resize(base.size() - word->length);
        }
    }
    if (style.bold) {
        weight = 700;
    }
    std::string face = base;
    if (!style_part.empty() && !read_style_pieces(style_part, style, weight)) {
        face = normalised;
        standard.reset();
    }
    const std::int32_t charset = charset_for(script, standard.has_value(), flags);
    face = apply_face_renames(face, style.bold);

    SubstituteRequestChoice request;
    request.request.weight = weight;
    request.request.charset = charset;
    request.request.pitch_family = pitch_family;
    if (standard) {
        std::uint8_t index = *standard;
        if (!style.bold && !style.italic) {
            request.request.weight = 400;
        } else if (index % 4 == 0) {
            index = static_cast<std::uint8_t>(
                index + (style.bold && style.italic ? 2
                         : style.bold               ? 1
                                                    : 3));
        }
        request.request.face_name = std::string(standard14_names[index]);
        request.request.italic = style.italic;
        request.fallback =
            std::make_shared<const SubstituteChoice>(SubstituteChoice{choice::Standard14{index}});
        return {std::move(request)};
    }
    bool italic = style.italic;
    if (script == 0) {
        if (face == "MyriadPro") {
            request.request.pitch_family &= ~16;
        } else {
            italic = italic_angle != 0;
        }
        const std::size_t narrow = normalised.find("Narrow", 1);
        const std::size_t condensed = normalised.find("Condensed", 1);
        if (narrow != std::string::npos || condensed != std::string::npos) {
            face = "LiberationSansNarrow";
        }
    }
    italic = italic || (flags & flag_italic) != 0;
    request.request.face_name = face;
    request.request.italic = italic;
    if (charset == 2) {
        if (normalised == "Symbol") {
            request.fallback =
                std::make_shared<const SubstituteChoice>(SubstituteChoice{choice::Symbol{}});
        } else {
            request.fallback = std::make_shared<const SubstituteChoice>(lookup_known_font_family(
                face, is_truetype, flags & ~flag_symbolic, weight, italic_angle, 0));
        }
    } else {
        request.fallback = std::make_shared<const SubstituteChoice>(
            SubstituteChoice{choice::Generic{(request.request.pitch_family & 16) != 0}});
    }
    return {std::move(request)};
}

std::optional<SubstituteChoice>
map_font_to_substitute(const pdf::Document& document, const pdf::Dictionary& font) {
    const auto subtype = dict_name_or_text_entry(document, font, "Subtype");
    if (!subtype) {
        return std::nullopt;
    }
    if (*subtype == "Type1" || *subtype == "MMType1" || *subtype == "TrueType") {
        if (font_is_embedded(document, font)) {
            return std::nullopt;
        }
        const std::string name =
            lossy(dict_name_or_text_entry(document, font, "BaseFont").value_or(""));
        DescriptorStyle style = descriptor_style_numbers(document, font);
        if (widths_look_fixed_pitch(document, font)) {
            style.flags |= flag_fixed;
        }
        return lookup_known_font_family(
            name,
            *subtype == "TrueType",
            style.flags,
            style_weight(style.stem_v, true),
            style.italic_angle,
            0);
    }
    if (*subtype != "Type0") {
        return std::nullopt;
    }
    const pdf::Object* descendants = resolve(document, font.get("DescendantFonts"));
    if (descendants == nullptr) {
        return std::nullopt;
    }
    const auto array = descendants->as_array();
    if (!array || (*array)->items.empty()) {
        return std::nullopt;
    }
    const pdf::Object* first = resolve(document, &(*array)->items.front());
    if (first == nullptr || !first->as_dict()) {
        return std::nullopt;
    }
    const auto descendant = first->as_dict();
    if (font_is_embedded(document, **descendant)) {
        return std::nullopt;
    }
    const std::string name =
        lossy(dict_name_or_text_entry(document, **descendant, "BaseFont").value_or(""));
    const bool truetype = dict_name_or_text_entry(document, **descendant, "Subtype") ==
                          std::optional<std::string>("CIDFontType2");
    const DescriptorStyle style = descriptor_style_numbers(document, **descendant);
    return lookup_known_font_family(
        name,
        truetype,
        style.flags,
        style_weight(style.stem_v, false),
        style.italic_angle,
        cjk_script_of_composite_font(document, font, **descendant));
}

} // namespace quorvane::core::font_mapping
