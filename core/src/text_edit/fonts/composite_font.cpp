#include "core/src/text_edit/fonts/composite_font.hpp"

#include "core/src/font_mapping/glyph_names.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/fonts/font_dict.hpp"
#include "core/src/text_edit/fonts/font_loaders.hpp"
#include "core/src/text_edit/fonts/simple_font.hpp"
#include "core/src/text_edit/fonts/standard14.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace quorvane::core::text_edit::fonts {

namespace {

std::string code_bytes(std::uint32_t code, std::size_t length) {
    std::string out(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        out[length - 1 - i] = static_cast<char>((code >> (8U * i)) & 0xFFU);
    }
    return out;
}

std::optional<std::uint32_t> cid_value(const pdf::Object* object) {
    const auto number = finite_number(object);
    if (!number) {
        return std::nullopt;
    }
    if (*number < 0) {
        return 0U;
    }
    if (*number > 4294967040.0f) {
        return 4294967295U;
    }
    return static_cast<std::uint32_t>(*number);
}

std::optional<std::vector<std::uint16_t>>
read_cid_to_gid(const pdf::Document& document, const pdf::Dictionary& descendant) {
    const pdf::Stream* stream = dict_stream_entry(document, descendant, "CIDToGIDMap");
    if (stream == nullptr) {
        return std::nullopt;
    }
    const auto data = decode_font_stream(document, *stream);
    if (!data) {
        return std::nullopt;
    }
    std::vector<std::uint16_t> map(data->size() / 2);
    for (std::size_t i = 0; i < map.size(); ++i) {
        map[i] = static_cast<std::uint16_t>(
            (static_cast<unsigned char>((*data)[2 * i]) << 8U) |
            static_cast<unsigned char>((*data)[2 * i + 1]));
    }
    return map;
}

const pdf::Dictionary*
first_descendant(const pdf::Document& document, const pdf::Dictionary& font) {
    const pdf::Array* descendants = dict_array_entry(document, font, "DescendantFonts");
    if (descendants == nullptr || descendants->items.empty()) {
        return nullptr;
    }
    const pdf::Object* first = resolve_font_object(document, &descendants->items.front());
    if (first == nullptr) {
        return nullptr;
    }
    const auto dict = first->as_dict();
    return dict ? *dict : nullptr;
}

void load_encoding(
    const pdf::Document& document,
    const pdf::Dictionary& font,
    CompositeFontData& data,
    LoadedFont& loaded) {
    const pdf::Object* value = dict_entry(document, font, "Encoding");
    if (auto encoding = load_encoding_cmap(document, value, 0)) {
        data.encoding = std::move(encoding->cmap);
        data.has_cid_mapping = encoding->has_cid_mapping;
        data.unicode_form = encoding->unicode_form;
        loaded.encoding_label = encoding->label;
        if (data.unicode_form) {
            loaded.encoding_label += fmt::format(" ({})", unicode_form_name(*data.unicode_form));
        }
        if (!data.has_cid_mapping) {
            data.problem = fmt::format("CMap {} : table des CID non livrée", encoding->label);
        }
        return;
    }
    std::string message = "CMap absente";
    if (value != nullptr) {
        if (const auto name = value->as_name()) {
            message = "CMap inconnue " + support::utf8_lossy(*name);
        }
    }
    data.problem = message;
    loaded.problems.push_back(message);
    loaded.encoding_label = message;
    if (auto identity = predefined_cmap("Identity-H")) {
        data.encoding = std::move(identity->cmap);
    }
    data.has_cid_mapping = false;
    data.unicode_form.reset();
}

std::optional<std::uint32_t> program_glyph(const CompositeFontData& data, std::uint32_t cid) {
    if (!data.program || !data.program->face) {
        return std::nullopt;
    }
    const FontFace& face = *data.program->face;
    if (face.has_cff()) {
        if (face.cid_keyed()) {
            return face.glyph_of_cid(cid);
        }
        return cid;
    }
    if (data.is_cid_font_type2) {
        if (data.cid_to_gid) {
            if (cid >= data.cid_to_gid->size()) {
                return std::nullopt;
            }
            return (*data.cid_to_gid)[cid];
        }
        if (cid > 0xFFFF) {
            return std::nullopt;
        }
    }
    return cid;
}

} // namespace

std::size_t next_code_length(
    std::span<const CodespaceRange> codespace, std::string_view bytes, std::size_t fallback) {
    if (bytes.empty()) {
        return 0;
    }
    if (codespace.empty()) {
        return std::min(fallback, bytes.size());
    }
    for (std::size_t n = 1; n <= 4 && n <= bytes.size(); ++n) {
        for (const CodespaceRange& range : codespace) {
            if (range.low.size() != n) {
                continue;
            }
            bool inside = true;
            for (std::size_t i = 0; i < n && inside; ++i) {
                const auto b = static_cast<unsigned char>(bytes[i]);
                inside = static_cast<unsigned char>(range.low[i]) <= b &&
                         b <= static_cast<unsigned char>(range.high[i]);
            }
            if (inside) {
                return n;
            }
        }
    }
    const auto first = static_cast<unsigned char>(bytes[0]);
    std::size_t shortest = 0;
    for (const CodespaceRange& range : codespace) {
        if (static_cast<unsigned char>(range.low[0]) <= first &&
            first <= static_cast<unsigned char>(range.high[0]) &&
            (shortest == 0 || range.low.size() < shortest)) {
            shortest = range.low.size();
        }
    }
    if (shortest == 0) {
        for (const CodespaceRange& range : codespace) {
            if (shortest == 0 || range.low.size() < shortest) {
                shortest = range.low.size();
            }
        }
    }
    return std::max<std::size_t>(1, std::min(shortest, bytes.size()));
}

std::optional<std::uint32_t>
code_to_cid(const CMap& encoding, std::uint32_t code, std::size_t length) {
    const CodeKey key{static_cast<std::uint8_t>(length), code};
    if (const auto found = encoding.cid_chars.find(key); found != encoding.cid_chars.end()) {
        return found->second;
    }
    for (const CidRange& r : encoding.cid_ranges) {
        if (r.code_len == length && r.low <= code && code <= r.high) {
            return r.first_cid + (code - r.low);
        }
    }
    for (const CidRange& r : encoding.cid_ranges) {
        if (r.low <= code && code <= r.high) {
            return r.first_cid + (code - r.low);
        }
    }
    if (encoding.predefined) {
        if (const auto cid = predefined_code_to_cid(*encoding.predefined, code)) {
            return cid;
        }
    }
    if (const auto found = encoding.notdef_chars.find(key); found != encoding.notdef_chars.end()) {
        return found->second;
    }
    for (const CidRange& r : encoding.notdef_ranges) {
        if (r.code_len == length && r.low <= code && code <= r.high) {
            return r.first_cid;
        }
    }
    for (const CidRange& r : encoding.notdef_ranges) {
        if (r.low <= code && code <= r.high) {
            return r.first_cid;
        }
    }
    return std::nullopt;
}

bool code_fits_codespace(const CMap& encoding, std::uint32_t code, std::size_t length) {
    const std::string bytes = code_bytes(code, length);
    return next_code_length(encoding.codespace, bytes, 2) == length;
}

void read_cid_widths(const pdf::Document& document, const pdf::Array& w, CompositeFontData& data) {
    std::size_t i = 0;
    const auto& items = w.items;
    while (i < items.size()) {
        const auto first = cid_value(resolve_font_object(document, &items[i]));
        if (!first) {
            ++i;
            continue;
        }
        if (i + 1 >= items.size()) {
            break;
        }
        const pdf::Object* next = resolve_font_object(document, &items[i + 1]);
        if (next == nullptr) {
            break;
        }
        if (const auto list = next->as_array()) {
            for (std::size_t j = 0; j < (*list)->items.size(); ++j) {
                const auto width = finite_number(resolve_font_object(document, &(*list)->items[j]));
                if (!width) {
                    continue;
                }
                const std::uint64_t cid =
                    std::min<std::uint64_t>(std::uint64_t{*first} + j, 4294967295U);
                data.widths.insert_or_assign(static_cast<std::uint32_t>(cid), *width);
            }
            i += 2;
            continue;
        }
        auto last = cid_value(next);
        std::optional<float> width;
        if (i + 2 < items.size()) {
            width = finite_number(resolve_font_object(document, &items[i + 2]));
        }
        if (last) {
            last = std::min<std::uint32_t>(*last, 1114111);
        }
        if (last && width && *first <= *last) {
            data.width_ranges.push_back(CidWidthRange{*first, *last, *width});
        }
        i += 3;
    }
}

float CompositeFont::cid_width(std::uint32_t cid) const {
    if (const auto found = data_.widths.find(cid); found != data_.widths.end()) {
        return found->second;
    }
    for (const CidWidthRange& r : data_.width_ranges) {
        if (r.first <= cid && cid <= r.last) {
            return r.width;
        }
    }
    return data_.default_width;
}

std::string
CompositeFont::code_text(std::uint32_t code, std::string_view bytes, std::uint32_t cid) const {
    if (data_.to_unicode) {
        if (auto text = cmap_text_for_code(*data_.to_unicode, code, bytes.size())) {
            return std::move(*text);
        }
    }
    if (data_.unicode_form) {
        switch (*data_.unicode_form) {
        case UnicodeForm::Ucs2:
        case UnicodeForm::Utf16:
            return utf16be_to_text(bytes);
        case UnicodeForm::Utf8:
            return support::utf8_lossy(bytes);
        case UnicodeForm::Utf32: {
            const std::uint32_t value =
                code_value(bytes.size() > 4 ? bytes.substr(bytes.size() - 4) : bytes);
            std::string text;
            if (font_mapping::is_scalar_value(value)) {
                support::append_utf8(text, static_cast<char32_t>(value));
            }
            return text;
        }
        }
    }
    if (data_.has_cid_mapping && data_.is_cid_font_type2) {
        std::optional<std::uint32_t> glyph;
        if (data_.cid_to_gid) {
            if (cid < data_.cid_to_gid->size()) {
                glyph = (*data_.cid_to_gid)[cid];
            }
        } else if (cid <= 0xFFFF) {
            glyph = cid;
        }
        if (glyph) {
            if (const auto found = data_.glyph_chars.find(static_cast<std::uint16_t>(*glyph));
                found != data_.glyph_chars.end()) {
                std::string text;
                support::append_utf8(text, found->second);
                return text;
            }
        }
    }
    return {};
}

std::vector<DecodedGlyph> CompositeFont::decode(std::string_view bytes) const {
    std::vector<DecodedGlyph> glyphs;
    glyphs.reserve(bytes.size() / 2 + 1);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::string_view rest = bytes.substr(pos);
        const std::size_t n = next_code_length(data_.encoding.codespace, rest, 2);
        const std::string_view code_part = rest.substr(0, n);
        const std::uint32_t code = code_value(code_part);
        const std::uint32_t cid = code_to_cid(data_.encoding, code, n).value_or(0);
        glyphs.push_back(DecodedGlyph{
            code_text(code, code_part, cid), n, code, cid_width(cid), n == 1 && code == 32});
        pos += n;
    }
    return glyphs;
}

std::vector<std::pair<std::uint8_t, std::uint32_t>> CompositeFont::candidates(char32_t ch) const {
    std::string wanted;
    support::append_utf8(wanted, ch);
    std::vector<std::pair<std::uint8_t, std::uint32_t>> pairs;
    if (data_.to_unicode) {
        const CMap& map = *data_.to_unicode;
        for (const auto& [key, text] : map.bf_chars) {
            if (text == wanted) {
                pairs.emplace_back(key.length, key.value);
            }
        }
        for (const BfRange& range : map.bf_ranges) {
            if (const auto* list = std::get_if<std::vector<std::string>>(&range.target)) {
                for (std::size_t j = 0; j < list->size(); ++j) {
                    const std::uint64_t code =
                        std::min<std::uint64_t>(std::uint64_t{range.low} + j, 4294967295U);
                    if ((*list)[j] == wanted && code <= range.high) {
                        pairs.emplace_back(range.code_len, static_cast<std::uint32_t>(code));
                    }
                }
            } else {
                const auto chars = utf8_characters(std::get<std::string>(range.target));
                if (chars.size() == 1 && chars[0] <= ch &&
                    ch - chars[0] <= range.high - range.low) {
                    pairs.emplace_back(range.code_len, range.low + (ch - chars[0]));
                }
            }
        }
        std::erase_if(pairs, [&](const auto& p) {
            return cmap_text_for_code(map, p.second, p.first) != wanted;
        });
    } else if (
        data_.is_cid_font_type2 && data_.program &&
        data_.program->shape == FontProgramShape::Sfnt) {
        const auto glyph = unicode_cmap_glyph(*data_.program->face, ch);
        if (!glyph) {
            return {};
        }
        std::vector<std::uint32_t> cids;
        if (!data_.cid_to_gid) {
            cids.push_back(*glyph);
        } else {
            for (std::size_t c = 0; c < data_.cid_to_gid->size(); ++c) {
                if ((*data_.cid_to_gid)[c] == *glyph) {
                    cids.push_back(static_cast<std::uint32_t>(c));
                }
            }
        }
        for (const std::uint32_t cid : cids) {
            std::vector<std::pair<std::uint8_t, std::uint32_t>> found;
            for (const auto& [key, mapped] : data_.encoding.cid_chars) {
                if (mapped == cid) {
                    found.emplace_back(key.length, key.value);
                }
            }
            for (const CidRange& r : data_.encoding.cid_ranges) {
                if (r.first_cid <= cid &&
                    std::uint64_t{cid} <= std::uint64_t{r.first_cid} + (r.high - r.low)) {
                    found.emplace_back(r.code_len, r.low + (cid - r.first_cid));
                }
            }
            std::erase_if(found, [&](const auto& p) {
                return code_to_cid(data_.encoding, p.second, p.first) != cid ||
                       !code_fits_codespace(data_.encoding, p.second, p.first) ||
                       code_text(p.second, code_bytes(p.second, p.first), cid) != wanted;
            });
            pairs.insert(pairs.end(), found.begin(), found.end());
        }
        return pairs;
    }
    std::ranges::sort(pairs);
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    std::erase_if(pairs, [&](const auto& p) {
        return !code_to_cid(data_.encoding, p.second, p.first) ||
               !code_fits_codespace(data_.encoding, p.second, p.first);
    });
    return pairs;
}

bool CompositeFont::usable(std::uint32_t cid, char32_t ch) const {
    if (!data_.program) {
        return !data_.program_unreadable;
    }
    if (!data_.program->face) {
        return false; // a Type 1 program: no glyph look-up
    }
    const FontFace& face = *data_.program->face;
    const auto glyph = program_glyph(data_, cid);
    if (!glyph || *glyph >= face.glyph_count()) {
        return false;
    }
    const bool white = is_white_space_char(ch);
    if (*glyph == 0 && !(face.has_cff() && white)) {
        return false;
    }
    if (white) {
        return true;
    }
    if (face.is_sfnt() && !face.has_cff() && !face.has_glyf()) {
        return true;
    }
    return face.has_outline(*glyph);
}

std::expected<std::string, EncodeError> CompositeFont::encode(std::string_view text) const {
    std::string out;
    const auto chars = utf8_characters(text);
    if (chars.empty()) {
        return out;
    }
    if (data_.problem) {
        return std::unexpected(EncodeError{chars.front(), false});
    }
    for (const char32_t ch : chars) {
        const auto found = candidates(ch);
        if (found.empty()) {
            return std::unexpected(EncodeError{ch, false});
        }
        if (data_.program_unreadable) {
            return std::unexpected(EncodeError{ch, true});
        }
        bool chosen = false;
        for (const auto& [length, code] : found) {
            const auto cid = code_to_cid(data_.encoding, code, length);
            if (cid && usable(*cid, ch)) {
                out += code_bytes(code, length);
                chosen = true;
                break;
            }
        }
        if (!chosen) {
            return std::unexpected(EncodeError{ch, true});
        }
    }
    return out;
}

LoadedFont load_composite_font(const pdf::Document& document, const pdf::Dictionary& dictionary) {
    LoadedFont loaded;
    CompositeFontData data;
    const auto base_font = dict_name_entry(document, dictionary, "BaseFont");
    data.name = base_font ? support::utf8_lossy(*base_font) : std::string();
    const pdf::Dictionary* descendant = first_descendant(document, dictionary);
    std::string descendant_subtype;
    if (descendant != nullptr) {
        if (const auto subtype = dict_name_entry(document, *descendant, "Subtype")) {
            descendant_subtype = support::utf8_lossy(*subtype);
        }
    }
    loaded.kind = "Type0/" + descendant_subtype;
    load_encoding(document, dictionary, data, loaded);

    if (const pdf::Stream* stream = dict_stream_entry(document, dictionary, "ToUnicode")) {
        if (const auto decoded = decode_font_stream(document, *stream)) {
            CMap map = parse_cmap_stream(*decoded);
            if (cmap_has_bf_entries(map)) {
                data.to_unicode = std::move(map);
            }
        }
    }
    loaded.has_to_unicode = data.to_unicode.has_value();

    if (descendant == nullptr) {
        const std::string message = "police descendante absente";
        loaded.problems.push_back(message);
        data.problem = message;
        data.info = font_style_from_name(data.name);
    } else {
        data.is_cid_font_type2 = descendant_subtype == "CIDFontType2";
        const pdf::Dictionary* descriptor =
            dict_or_stream_dict_entry(document, *descendant, "FontDescriptor");
        if (descriptor != nullptr) {
            data.program = load_embedded_font_program(document, *descriptor, loaded);
        }
        data.program_unreadable = loaded.program_unreadable;
        data.cid_to_gid = read_cid_to_gid(document, *descendant);
        if (data.program && data.program->shape == FontProgramShape::Sfnt &&
            data.is_cid_font_type2) {
            data.glyph_chars = glyph_unicode_map(*data.program->face);
        }
        const auto descendant_name = dict_name_entry(document, *descendant, "BaseFont");
        const std::string info_name =
            descendant_name ? support::utf8_lossy(*descendant_name) : data.name;
        data.info = descriptor != nullptr
                        ? font_info_from_descriptor(document, info_name, *descriptor)
                        : font_style_from_name(info_name);
        data.info.name = std::string(strip_font_subset_tag(info_name));
        if (!data.problem && !data.to_unicode && !data.unicode_form && data.glyph_chars.empty()) {
            data.problem = "ni /ToUnicode ni table cmap : texte des glyphes inconnu";
        }
        data.default_width =
            dict_entry_deref_checked(document, *descendant, "DW").value_or(1000.0f);
        if (const pdf::Array* w = dict_array_entry(document, *descendant, "W")) {
            read_cid_widths(document, *w, data);
        }
    }
    loaded.problem = data.problem;
    loaded.font = std::make_shared<CompositeFont>(std::move(data));
    return loaded;
}

} // namespace quorvane::core::text_edit::fonts
