// The glyph names, texts, glyph presence and character index of simple fonts,
// and their encode operation.
#include "core/src/font_mapping/glyph_names.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/fonts/cmap.hpp"
#include "core/src/text_edit/fonts/encodings.hpp"
#include "core/src/text_edit/fonts/font_dict.hpp"
#include "core/src/text_edit/fonts/simple_font.hpp"
#include "core/src/text_edit/fonts/standard14.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"

#include <algorithm>

namespace quorvane::core::text_edit::fonts {

namespace {

using Names = std::array<std::optional<std::string>, 256>;

bool sfnt_program(const SimpleFontFacts& facts) {
    return facts.program != nullptr && facts.program->shape == FontProgramShape::Sfnt;
}

Names builtin_names(const SimpleFontFacts& facts) {
    Names names{};
    if (facts.type3) {
        return names;
    }
    if (facts.standard14) {
        return standard14_metrics()[*facts.standard14].builtin_encoding;
    }
    if (facts.program == nullptr || facts.program->shape == FontProgramShape::Sfnt) {
        if (facts.symbolic) {
            return names;
        }
        return base_encoding_tables()[facts.truetype ? 2 : 0];
    }
    if (facts.program->shape == FontProgramShape::Cff) {
        const FontFace& face = *facts.program->face;
        for (std::size_t c = 0; c < 256; ++c) {
            const auto glyph = cff_code_glyph(face, static_cast<std::uint8_t>(c));
            if (glyph && *glyph != 0) {
                names[c] = face.glyph_name(*glyph);
            }
        }
        return names;
    }
    if (facts.program->type1.encoding) {
        for (const auto& [code, name] : *facts.program->type1.encoding) {
            names[code] = name;
        }
        return names;
    }
    return base_encoding_tables()[0];
}

void apply_differences(const pdf::Document& document, const pdf::Array& differences, Names& names) {
    std::int64_t code = 0;
    bool valid = false;
    for (const pdf::Object& raw : differences.items) {
        const pdf::Object* element = resolve_font_object(document, &raw);
        if (element == nullptr) {
            continue;
        }
        if (const auto integer = element->as_integer();
            integer && element->kind() == pdf::Kind::Integer) {
            code = *integer;
            valid = code >= 0;
        } else if (const auto name = element->as_name()) {
            if (valid) {
                if (code < 256) {
                    names[static_cast<std::size_t>(code)] = support::utf8_lossy(*name);
                }
                ++code;
            }
        } else if (const auto real = finite_number(element); real && *real >= 0) {
            code = saturating_integer(*real);
            valid = true;
        }
    }
}

std::optional<std::string> post_or_charset_name(const FontFace& face, std::uint16_t glyph) {
    return face.glyph_name(glyph);
}

void guess_texts(const SimpleFontFacts& facts, SimpleFontText& text) {
    if (!facts.type3 && !sfnt_program(facts)) {
        return;
    }
    const FontFace* face = sfnt_program(facts) ? facts.program->face.get() : nullptr;
    bool latin1 = false;
    if (face != nullptr) {
        for (const CharmapInfo& info : face->charmaps()) {
            latin1 = latin1 || (info.platform == 3 && (info.encoding == 0 || info.encoding == 1));
        }
    }
    const auto& mac = base_encoding_tables()[1];
    for (std::size_t c = 32; c < 256; ++c) {
        if (!text.texts[c].empty()) {
            continue;
        }
        text.guessed[c] = true;
        std::string guess;
        if (face != nullptr && !latin1 &&
            cmap_subtable_glyph(*face, 1, 0, static_cast<std::uint32_t>(c)) && mac[c]) {
            guess = font_mapping::glyph_name_to_unicode(*mac[c], false).value_or(std::string());
        }
        if (guess.empty()) {
            support::append_utf8(guess, static_cast<char32_t>(c));
        }
        text.texts[c] = std::move(guess);
    }
}

} // namespace

SimpleFontText simple_font_text(
    const pdf::Document& document,
    const pdf::Dictionary& font,
    const SimpleFontFacts& facts,
    LoadedFont& loaded) {
    SimpleFontText text;
    const Names builtin = builtin_names(facts);

    std::optional<std::string> encoding_name;
    const pdf::Array* differences = nullptr;
    if (const pdf::Object* encoding = dict_entry(document, font, "Encoding")) {
        if (const auto name = encoding->as_name()) {
            encoding_name = std::string(*name);
        } else if (const auto dict = encoding->as_dict()) {
            if (const auto base = dict_name_entry(document, **dict, "BaseEncoding")) {
                encoding_name = std::string(*base);
            }
            differences = dict_array_entry(document, **dict, "Differences");
        }
    }
    std::optional<Names> base;
    if (encoding_name && !(facts.truetype && facts.symbolic && facts.program != nullptr)) {
        base = standard_encoding_glyph_names(*encoding_name);
    }
    text.glyph_names = base ? *base : builtin;
    if (differences != nullptr) {
        apply_differences(document, *differences, text.glyph_names);
    }
    if (!encoding_name) {
        loaded.encoding_label = differences != nullptr ? "Differences" : "interne";
    } else {
        loaded.encoding_label =
            support::utf8_lossy(*encoding_name) + (differences != nullptr ? "+Differences" : "");
    }

    const FontFace* face = sfnt_program(facts) ? facts.program->face.get() : nullptr;
    if (face != nullptr) {
        text.program_glyphs =
            resolve_simple_code_glyphs(*face, text.glyph_names, facts.truetype, facts.symbolic);
    }

    std::optional<CMap> to_unicode;
    if (const pdf::Stream* stream = dict_stream_entry(document, font, "ToUnicode")) {
        if (const auto data = decode_font_stream(document, *stream)) {
            CMap parsed = parse_cmap_stream(*data);
            if (cmap_has_bf_entries(parsed)) {
                to_unicode = std::move(parsed);
            }
        }
    }
    loaded.has_to_unicode = to_unicode.has_value();

    std::optional<std::unordered_map<std::uint16_t, char32_t>> program_chars;
    for (std::size_t c = 0; c < 256; ++c) {
        if (to_unicode) {
            if (auto mapped = cmap_text_for_code(*to_unicode, static_cast<std::uint32_t>(c), 1)) {
                text.texts[c] = std::move(*mapped);
                continue;
            }
        }
        if (text.glyph_names[c]) {
            if (auto mapped =
                    font_mapping::glyph_name_to_unicode(*text.glyph_names[c], facts.dingbats)) {
                text.texts[c] = std::move(*mapped);
                continue;
            }
        }
        if (face != nullptr && text.program_glyphs[c]) {
            const std::uint16_t glyph = *text.program_glyphs[c];
            if (const auto name = post_or_charset_name(*face, glyph)) {
                if (auto mapped = font_mapping::glyph_name_to_unicode(*name, false);
                    mapped && !mapped->empty()) {
                    text.texts[c] = std::move(*mapped);
                    continue;
                }
            }
            if (!program_chars) {
                program_chars = glyph_unicode_map(*face);
            }
            if (const auto found = program_chars->find(glyph); found != program_chars->end()) {
                support::append_utf8(text.texts[c], found->second);
            }
        }
    }
    guess_texts(facts, text);
    return text;
}

std::array<bool, 256> simple_font_glyph_missing(
    const pdf::Document& document,
    const pdf::Dictionary& font,
    const SimpleFontFacts& facts,
    const SimpleFontText& text,
    const LoadedFont& loaded) {
    std::array<bool, 256> missing{};
    if (facts.type3) {
        const pdf::Dictionary* procs = dict_or_stream_dict_entry(document, font, "CharProcs");
        for (std::size_t c = 0; c < 256; ++c) {
            missing[c] =
                !(procs != nullptr && text.glyph_names[c] && procs->has(*text.glyph_names[c]));
        }
        return missing;
    }
    if (loaded.program_unreadable) {
        missing.fill(true);
        return missing;
    }
    if (facts.program == nullptr) {
        return missing;
    }
    for (std::size_t c = 0; c < 256; ++c) {
        const auto& name = text.glyph_names[c];
        const bool white = is_white_space_text(text.texts[c]);
        switch (facts.program->shape) {
        case FontProgramShape::Type1:
            missing[c] =
                !(name && *name != ".notdef" && facts.program->type1.glyph_names.contains(*name));
            break;
        case FontProgramShape::Cff: {
            const FontFace& face = *facts.program->face;
            const auto glyph = name ? face.glyph_by_name(*name)
                                    : cff_code_glyph(face, static_cast<std::uint8_t>(c));
            if (!glyph) {
                missing[c] = true;
            } else if (white) {
                missing[c] = false;
            } else {
                missing[c] =
                    *glyph == 0 || *glyph >= face.glyph_count() || !face.has_outline(*glyph);
            }
            break;
        }
        case FontProgramShape::Sfnt: {
            const FontFace& face = *facts.program->face;
            const auto glyph = text.program_glyphs[c];
            if (!glyph || *glyph == 0 || *glyph >= face.glyph_count()) {
                missing[c] = true;
            } else {
                missing[c] = !white && !face.has_outline(*glyph);
            }
            break;
        }
        }
    }
    return missing;
}

std::unordered_map<std::string, std::vector<std::uint8_t>>
build_code_index(const std::array<CodeEntry, 256>& codes) {
    std::unordered_map<std::string, std::vector<std::uint8_t>> index;
    for (std::size_t c = 0; c < 256; ++c) {
        if (codes[c].text_guessed || utf8_characters(codes[c].text).size() != 1) {
            continue;
        }
        index[codes[c].text].push_back(static_cast<std::uint8_t>(c));
    }
    for (auto& [key, list] : index) {
        if (list.size() < 2) {
            continue;
        }
        const char32_t ch = utf8_characters(key).front();
        std::ranges::stable_sort(list, [&](std::uint8_t a, std::uint8_t b) {
            const auto rank = [&](std::uint8_t code) {
                return std::tuple(
                    codes[code].glyph_missing, static_cast<char32_t>(code) != ch, code);
            };
            return rank(a) < rank(b);
        });
    }
    return index;
}

std::expected<std::string, EncodeError> SimpleFont::encode(std::string_view text) const {
    std::string out;
    for (const char32_t ch : utf8_characters(text)) {
        std::string key;
        support::append_utf8(key, ch);
        const auto found = code_index_.find(key);
        if (found == code_index_.end()) {
            return std::unexpected(EncodeError{ch, false});
        }
        const auto usable = std::ranges::find_if(
            found->second, [&](std::uint8_t code) { return !codes_[code].glyph_missing; });
        if (usable == found->second.end()) {
            return std::unexpected(EncodeError{ch, true});
        }
        out.push_back(static_cast<char>(*usable));
    }
    return out;
}

} // namespace quorvane::core::text_edit::fonts
