// Fonts of text objects: one record per font dictionary and document, and
// what the interface reads of them (name, flags, weight, embedding, widths).
#include "platform/pdfium/src/page_objects.hpp"

#include <cstring>
#include <string_view>

namespace quorvane::platform::pdfium {

namespace {

// Font descriptor flags (ISO 32000-1, table 123).
constexpr int flag_fixed_pitch = 1 << 0;
constexpr int flag_serif = 1 << 1;
constexpr int flag_symbolic = 1 << 2;
constexpr int flag_nonsymbolic = 1 << 5;
constexpr int flag_italic = 1 << 6;
constexpr int flag_force_bold = 1 << 18;

// Ascender and descender of the standard 14 fonts, from their published
// metrics, for when the file gives no descriptor: the substitute faces
// MuPDF draws them with have taller line metrics.
struct StandardMetrics {
    std::string_view family;
    float ascent;
    float descent;
};
constexpr StandardMetrics standard_metrics[] = {
    {"Courier", 0.629f, -0.157f},
    {"Helvetica", 0.718f, -0.207f},
    {"Times", 0.683f, -0.217f},
    {"Symbol", 1.010f, -0.293f},
    {"ZapfDingbats", 0.820f, -0.143f},
};

// "ABCDEF+Name" -> "Name".
std::string_view without_subset_tag(std::string_view name) {
    if (name.size() > 7 && name[6] == '+') {
        for (std::size_t i = 0; i < 6; ++i) {
            if (name[i] < 'A' || name[i] > 'Z') {
                return name;
            }
        }
        return name.substr(7);
    }
    return name;
}

pdf_obj* descriptor_of(fz_context* ctx, pdf_obj* dict) {
    pdf_obj* descriptor = pdf_dict_get(ctx, dict, PDF_NAME(FontDescriptor));
    if (descriptor == nullptr) {
        pdf_obj* descendant =
            pdf_array_get(ctx, pdf_dict_get(ctx, dict, PDF_NAME(DescendantFonts)), 0);
        descriptor = pdf_dict_get(ctx, descendant, PDF_NAME(FontDescriptor));
    }
    return descriptor;
}

const char* base_name(fz_context* ctx, const qv_font& font) {
    if (font.dict != nullptr) {
        return pdf_to_name(ctx, pdf_dict_get(ctx, font.dict, PDF_NAME(BaseFont)));
    }
    return font.desc != nullptr ? fz_font_name(ctx, font.desc->font) : "";
}

struct Metrics {
    float ascent = 0.8f;
    float descent = -0.2f;
    float space_width = 0;
};

// MuPDF calls only: errors propagate to the caller's mu_try.
Metrics read_metrics(fz_context* ctx, pdf_obj* dict, pdf_font_desc* desc) {
    Metrics m;
    pdf_obj* descriptor = descriptor_of(ctx, dict);
    pdf_obj* ascent = pdf_dict_get(ctx, descriptor, PDF_NAME(Ascent));
    pdf_obj* descent = pdf_dict_get(ctx, descriptor, PDF_NAME(Descent));
    const std::string_view name =
        without_subset_tag(pdf_to_name(ctx, pdf_dict_get(ctx, dict, PDF_NAME(BaseFont))));
    const StandardMetrics* standard = nullptr;
    for (const StandardMetrics& s : standard_metrics) {
        if (name.substr(0, s.family.size()) == s.family) {
            standard = &s;
        }
    }
    if (pdf_is_number(ctx, ascent) && pdf_is_number(ctx, descent) &&
        pdf_to_real(ctx, ascent) > pdf_to_real(ctx, descent)) {
        m.ascent = pdf_to_real(ctx, ascent) / 1000.0f;
        m.descent = pdf_to_real(ctx, descent) / 1000.0f;
    } else if (standard != nullptr) {
        m.ascent = standard->ascent;
        m.descent = standard->descent;
    } else if (desc->ascent > desc->descent) {
        m.ascent = desc->ascent / 1000.0f;
        m.descent = desc->descent / 1000.0f;
    } else if (desc->font != nullptr) {
        const float a = fz_font_ascender(ctx, desc->font);
        const float d = fz_font_descender(ctx, desc->font);
        if (a > d) {
            m.ascent = a;
            m.descent = d;
        }
    }
    // The width the file gives the space character, else the face's.
    for (std::size_t cid = 0; desc->cid_to_ucs != nullptr && cid < desc->cid_to_ucs_len; ++cid) {
        if (desc->cid_to_ucs[cid] == 0x20) {
            m.space_width =
                static_cast<float>(pdf_lookup_hmtx(ctx, desc, static_cast<int>(cid)).w) / 1000.0f;
            break;
        }
    }
    if (m.space_width <= 0 && desc->font != nullptr) {
        const int gid = fz_encode_character(ctx, desc->font, 0x20);
        m.space_width = gid > 0 ? fz_advance_glyph(ctx, desc->font, gid, 0) : 0.0f;
    }
    return m;
}

bool name_has(std::string_view name, std::string_view word) {
    return name.find(word) != std::string_view::npos;
}

int flags_of(fz_context* ctx, const qv_font& font) {
    pdf_obj* flags = pdf_dict_get(ctx, descriptor_of(ctx, font.dict), PDF_NAME(Flags));
    if (pdf_is_int(ctx, flags)) {
        return pdf_to_int(ctx, flags);
    }
    // No descriptor (the standard 14 fonts may have none): the flags their
    // names imply.
    const std::string_view name = without_subset_tag(base_name(ctx, font));
    int result =
        name_has(name, "Symbol") || name_has(name, "Dingbats") ? flag_symbolic : flag_nonsymbolic;
    if (name_has(name, "Courier")) {
        result |= flag_fixed_pitch;
    }
    if (name_has(name, "Times")) {
        result |= flag_serif;
    }
    if (name_has(name, "Italic") || name_has(name, "Oblique")) {
        result |= flag_italic;
    }
    if (name_has(name, "Bold")) {
        result |= flag_force_bold;
    }
    return result;
}

int weight_of(fz_context* ctx, const qv_font& font) {
    pdf_obj* weight = pdf_dict_gets(ctx, descriptor_of(ctx, font.dict), "FontWeight");
    if (pdf_is_number(ctx, weight) && pdf_to_int(ctx, weight) > 0) {
        return pdf_to_int(ctx, weight);
    }
    const std::string_view name = without_subset_tag(base_name(ctx, font));
    if ((flags_of(ctx, font) & flag_force_bold) != 0 || name_has(name, "Bold") ||
        name_has(name, "Black") || name_has(name, "Heavy")) {
        return 700;
    }
    if (name_has(name, "Light")) {
        return 300;
    }
    return 400;
}

bool is_embedded(fz_context* ctx, const qv_font& font) {
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, font.dict, PDF_NAME(Subtype)), PDF_NAME(Type3))) {
        return true; // its glyphs are content streams of the file
    }
    pdf_obj* descriptor = descriptor_of(ctx, font.dict);
    return pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile)) != nullptr ||
           pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile2)) != nullptr ||
           pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile3)) != nullptr;
}

// The advance of the character `unicode` in thousandths of the font size:
// through the code that shows it and the file's widths, else through the
// face. Negative when the font cannot show it.
float advance_of(fz_context* ctx, const qv_font& font, std::uint32_t unicode) {
    pdf_font_desc* desc = font.desc;
    for (std::size_t cid = 0; desc->cid_to_ucs != nullptr && cid < desc->cid_to_ucs_len; ++cid) {
        if (desc->cid_to_ucs[cid] == unicode) {
            return static_cast<float>(pdf_lookup_hmtx(ctx, desc, static_cast<int>(cid)).w);
        }
    }
    if (desc->font == nullptr || unicode > 0x10FFFF) {
        return -1;
    }
    const int gid = fz_encode_character(ctx, desc->font, static_cast<int>(unicode));
    if (gid <= 0) {
        return -1;
    }
    return fz_advance_glyph(ctx, desc->font, gid, 0) * 1000.0f;
}

} // namespace

qv_font* font_record(fz_context* ctx, qv_document& document, pdf_obj* dict, pdf_font_desc* desc) {
    // Indirect dictionaries are one font however they are reached; a
    // direct one is its own.
    const int number = pdf_to_num(ctx, dict);
    for (const auto& font : document.fonts) {
        const bool same = dict != nullptr ? (number > 0 ? pdf_to_num(ctx, font->dict) == number
                                                        : font->dict == dict)
                                          : font->dict == nullptr && font->desc == desc;
        if (same) {
            return font.get();
        }
    }
    if (desc == nullptr) {
        return nullptr;
    }
    // MuPDF calls first: no C++ object may be alive if one of them throws.
    const Metrics metrics = read_metrics(ctx, dict, desc);
    document.fonts.push_back(std::make_unique<qv_font>());
    qv_font* record = document.fonts.back().get();
    record->dict = pdf_keep_obj(ctx, dict);
    record->desc = pdf_keep_font(ctx, desc);
    record->ascent = metrics.ascent;
    record->descent = metrics.descent;
    record->space_width = metrics.space_width;
    return record;
}

} // namespace quorvane::platform::pdfium

using namespace quorvane::platform::pdfium;

extern "C" {

QV_PDFIUM_EXPORT size_t FPDFFont_GetBaseFontName(FPDF_FONT font, char* buffer, size_t length) {
    return entry(size_t{0}, [&](fz_context* ctx) -> size_t {
        if (font == nullptr) {
            return 0;
        }
        const char* name = "";
        if (!mu_try(ctx, [&] { name = base_name(ctx, *font); })) {
            return 0;
        }
        const std::size_t size = std::strlen(name) + 1;
        if (buffer != nullptr && length >= size) {
            std::memcpy(buffer, name, size);
        }
        return size;
    });
}

QV_PDFIUM_EXPORT int FPDFFont_GetFlags(FPDF_FONT font) {
    return entry(-1, [&](fz_context* ctx) {
        int flags = -1;
        if (font != nullptr) {
            mu_try(ctx, [&] { flags = flags_of(ctx, *font); });
        }
        return flags;
    });
}

QV_PDFIUM_EXPORT int FPDFFont_GetWeight(FPDF_FONT font) {
    return entry(-1, [&](fz_context* ctx) {
        int weight = -1;
        if (font != nullptr) {
            mu_try(ctx, [&] { weight = weight_of(ctx, *font); });
        }
        return weight;
    });
}

QV_PDFIUM_EXPORT int FPDFFont_GetIsEmbedded(FPDF_FONT font) {
    return entry(-1, [&](fz_context* ctx) {
        int embedded = -1;
        if (font != nullptr) {
            mu_try(ctx, [&] { embedded = is_embedded(ctx, *font) ? 1 : 0; });
        }
        return embedded;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL
FPDFFont_GetGlyphWidth(FPDF_FONT font, uint32_t glyph, float font_size, float* width) {
    return entry(FPDF_BOOL{0}, [&](fz_context* ctx) -> FPDF_BOOL {
        if (font == nullptr || font->desc == nullptr || width == nullptr) {
            return 0;
        }
        float advance = -1;
        if (!mu_try(ctx, [&] { advance = advance_of(ctx, *font, glyph); }) || advance < 0) {
            return 0;
        }
        *width = advance * font_size / 1000.0f;
        return 1;
    });
}

} // extern "C"
