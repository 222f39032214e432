#include "core/src/text_edit/fonts/standard14.hpp"

#include "core/src/font_mapping/glyph_names.hpp"
#include "core/src/support/text_lines.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quorvane::core::text_edit::fonts {

namespace {

constexpr std::array<std::string_view, 14> standard14_files = {
    "afm/Courier",
    "afm/Courier-Bold",
    "afm/Courier-Oblique",
    "afm/Courier-BoldOblique",
    "afm/Helvetica",
    "afm/Helvetica-Bold",
    "afm/Helvetica-Oblique",
    "afm/Helvetica-BoldOblique",
    "afm/Times-Roman",
    "afm/Times-Bold",
    "afm/Times-Italic",
    "afm/Times-BoldItalic",
    "afm/Symbol",
    "afm/ZapfDingbats"};

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

std::optional<float> parse_float(std::string_view s) {
    s = trim(s);
    float value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

void read_char_metrics(Standard14Metrics& metrics, std::string_view value) {
    int code = -1;
    float width = 0;
    std::optional<std::string> name;
    // The line's own "C code" comes first: the caller passed the rest.
    std::string_view rest = value;
    std::size_t pos = 0;
    bool first = true;
    while (pos <= rest.size()) {
        std::size_t end = rest.find(';', pos);
        if (end == std::string_view::npos) {
            end = rest.size();
        }
        std::string_view item = trim(rest.substr(pos, end - pos));
        pos = end + 1;
        std::string_view key;
        std::string_view arg;
        if (first) {
            key = "C";
            arg = item;
            first = false;
        } else {
            const std::size_t space = item.find(' ');
            key = item.substr(0, space);
            arg =
                space == std::string_view::npos ? std::string_view() : trim(item.substr(space + 1));
        }
        if (key == "C") {
            int parsed = 0;
            const auto [e, error] = std::from_chars(arg.data(), arg.data() + arg.size(), parsed);
            code = (error == std::errc() && e == arg.data() + arg.size()) ? parsed : -1;
        } else if (key == "WX") {
            width = parse_float(arg).value_or(0.0f);
        } else if (key == "N") {
            name = std::string(arg);
        }
        if (end == rest.size()) {
            break;
        }
    }
    if (!name) {
        return;
    }
    metrics.widths.insert_or_assign(*name, width);
    if (code >= 0 && code <= 255) {
        metrics.builtin_encoding[static_cast<std::size_t>(code)] = *name;
    }
}

std::string ascii_lower_name(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool name_contains_any(std::string_view haystack, std::initializer_list<std::string_view> words) {
    return std::ranges::any_of(
        words, [&](std::string_view w) { return haystack.find(w) != std::string_view::npos; });
}

} // namespace

std::string_view strip_font_subset_tag(std::string_view name) {
    if (name.size() >= 7 && name[6] == '+' &&
        std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; })) {
        return name.substr(7);
    }
    return name;
}

Standard14Metrics parse_afm_metrics(std::string_view text) {
    Standard14Metrics metrics;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view line = support::take_text_line(text, pos);
        const std::size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        const std::string_view value =
            space == std::string_view::npos ? std::string_view() : trim(line.substr(space + 1));
        if (key == "FontName") {
            metrics.font_name = std::string(value);
        } else if (key == "Weight") {
            metrics.bold = value == "Bold";
        } else if (key == "CapHeight") {
            metrics.cap_height = parse_float(value).value_or(0.0f);
        } else if (key == "Ascender") {
            metrics.ascender = parse_float(value).value_or(0.0f);
        } else if (key == "Descender") {
            metrics.descender = parse_float(value).value_or(0.0f);
        } else if (key == "ItalicAngle") {
            metrics.italic_angle = parse_float(value).value_or(0.0f);
        } else if (key == "IsFixedPitch") {
            metrics.fixed_pitch = value == "true";
        } else if (key == "FontBBox") {
            std::size_t i = 0;
            while (i < value.size()) {
                while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) {
                    ++i;
                }
                std::size_t j = i;
                while (j < value.size() && value[j] != ' ' && value[j] != '\t') {
                    ++j;
                }
                if (j > i) {
                    if (const auto number = parse_float(value.substr(i, j - i))) {
                        metrics.font_bbox.push_back(*number);
                    }
                }
                i = j;
            }
        } else if (key == "C") {
            read_char_metrics(metrics, value);
        }
    }
    if (metrics.cap_height == 0) {
        metrics.cap_height = metrics.ascender;
    }
    return metrics;
}

std::array<Standard14Metrics, 14> build_standard14_metrics() {
    std::array<Standard14Metrics, 14> table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto bytes = font_mapping::embedded_font_data(standard14_files[i]);
        table[i] = parse_afm_metrics({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }
    return table;
}

const std::array<Standard14Metrics, 14>& standard14_metrics() {
    static const std::array<Standard14Metrics, 14> table = build_standard14_metrics();
    return table;
}

std::optional<std::uint8_t> standard14_font_for_name(std::string_view name) {
    std::string compact;
    for (const char c : name) {
        if (c != ' ') {
            compact.push_back(c);
        }
    }
    const std::size_t split = compact.find_first_of(",-");
    std::string family = ascii_lower_name(std::string_view(compact).substr(0, split));
    std::string style = split == std::string::npos
                            ? std::string()
                            : ascii_lower_name(std::string_view(compact).substr(split + 1));
    for (const std::string_view word : {"bolditalic", "boldoblique", "bold", "italic", "oblique"}) {
        if (family.ends_with(word)) {
            family.erase(family.size() - word.size());
            style = std::string(word) + style;
            break;
        }
    }
    if (family.ends_with("mt")) {
        family.resize(family.size() - 2);
    }
    if (family.ends_with("ps")) {
        family.resize(family.size() - 2);
    }
    const int bold = name_contains_any(style, {"bold", "black", "heavy"}) ? 1 : 0;
    const int italic = name_contains_any(style, {"italic", "oblique"}) ? 1 : 0;
    auto in = [&](std::initializer_list<std::string_view> names) {
        return std::ranges::find(names, family) != names.end();
    };
    if (in({"courier", "couriernew", "courierstd"})) {
        return static_cast<std::uint8_t>(0 + 2 * italic + bold);
    }
    if (in({"helvetica", "helveticastd", "arial"})) {
        return static_cast<std::uint8_t>(4 + 2 * italic + bold);
    }
    if (in({"times", "timesroman", "timesnewroman", "timesstd"})) {
        return static_cast<std::uint8_t>(8 + 2 * italic + bold);
    }
    if (family == "symbol") {
        return 12;
    }
    if (in({"zapfdingbats", "itczapfdingbats", "dingbats"})) {
        return 13;
    }
    return std::nullopt;
}

FontInfo font_style_from_name(std::string_view name) {
    FontInfo info;
    const std::string_view base = strip_font_subset_tag(name);
    info.name = std::string(base);
    const std::string lower = ascii_lower_name(base);
    info.bold = name_contains_any(lower, {"bold", "black", "heavy", "demi", "semibold", "extrabold"});
    info.italic = name_contains_any(lower, {"italic", "oblique", "slanted", "kursiv"}) ||
                  (lower.size() >= 3 && (lower.ends_with("-it") || lower.ends_with(",it")));
    info.serif = lower.find("sans") == std::string::npos &&
                 name_contains_any(lower, {"times",       "serif",    "georgia", "garamond",   "cambria",
                                      "caladea",     "palatino", "bookman", "century",    "minion",
                                      "baskerville", "bodoni",   "caslon",  "utopia",     "charter",
                                      "constantia",  "antiqua",  "goudy",   "cheltenham", "didot",
                                      "sabon",       "mincho",   "batang",  "song",       "ming"});
    info.fixed_pitch =
        name_contains_any(lower, {"courier", "mono", "consol", "typewriter", "fixed", "code"});
    if (const auto index = standard14_font_for_name(name)) {
        const Standard14Metrics& m = standard14_metrics()[*index];
        info.fixed_pitch = info.fixed_pitch || m.fixed_pitch;
        info.serif = info.serif || (*index >= 8 && *index <= 11);
        info.bold = info.bold || m.bold;
        info.italic = info.italic || m.italic_angle != 0;
        info.cap_height = m.cap_height;
        info.ascent = m.ascender;
        info.descent = m.descender;
    }
    return info;
}

} // namespace quorvane::core::text_edit::fonts
