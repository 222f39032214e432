// The bridge from MuPDF's system-font hooks to the caller's font interface:
// when a page needs a font that the file does not embed, MuPDF asks here,
// and the caller's MapFont/GetFontData/DeleteFont supply the face.
//
// The hooks run inside MuPDF, inside an exported call, so they use no C++
// objects that could throw and they never call back into the library.
#include "platform/pdfium/src/adapter.hpp"

#include <cstring>

namespace quorvane::platform::pdfium {

namespace {

constexpr int weight_normal = 400;
constexpr int weight_bold = 700;
constexpr int charset_ansi = 0;
constexpr int charset_symbol = 2;
constexpr int pitch_fixed = 1;
constexpr int family_roman = 1 << 4;
constexpr int family_script = 4 << 4;

bool contains(const char* text, const char* word) {
    return std::strstr(text, word) != nullptr;
}

// Copies the font name without a subset tag ("ABCDEF+Name" -> "Name").
void face_name(const char* name, char* out, std::size_t size) {
    const char* start = name;
    if (std::strlen(name) > 7 && name[6] == '+') {
        bool tag = true;
        for (int i = 0; i < 6; ++i) {
            tag = tag && name[i] >= 'A' && name[i] <= 'Z';
        }
        if (tag) {
            start = name + 7;
        }
    }
    std::strncpy(out, start, size - 1);
    out[size - 1] = '\0';
}

// Asks the caller for a face and turns its bytes into a MuPDF font; null
// when the caller has none or its data is unusable.
fz_font* load_from_caller(
    fz_context* ctx, const char* face, int weight, int italic, int charset, int pitch_family) {
    FPDF_SYSFONTINFO* info = library().font_info;
    if (info == nullptr || info->MapFont == nullptr || info->GetFontData == nullptr) {
        return nullptr;
    }
    FPDF_BOOL exact = 0;
    void* handle = info->MapFont(info, weight, italic, charset, pitch_family, face, &exact);
    if (handle == nullptr) {
        return nullptr;
    }
    fz_font* font = nullptr;
    unsigned char* data = nullptr;
    fz_buffer* buffer = nullptr;
    fz_var(font);
    fz_var(data);
    fz_var(buffer);
    fz_try(ctx) {
        const unsigned long size = info->GetFontData(info, handle, 0, nullptr, 0);
        if (size > 0) {
            data = static_cast<unsigned char*>(fz_malloc(ctx, size));
            if (info->GetFontData(info, handle, 0, data, size) == size) {
                buffer = fz_new_buffer_from_data(ctx, data, size);
                data = nullptr; // the buffer owns it now
                font = fz_new_font_from_buffer(ctx, face, buffer, 0, 0);
            }
        }
    }
    fz_always(ctx) {
        fz_free(ctx, data);
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        font = nullptr;
    }
    if (info->DeleteFont != nullptr) {
        info->DeleteFont(info, handle);
    }
    return font;
}

fz_font* load_system_font(
    fz_context* ctx, const char* name, int bold, int italic, int /*needs_exact_metrics*/) {
    if (name == nullptr) {
        return nullptr;
    }
    char face[256];
    face_name(name, face, sizeof face);
    // MuPDF passes the style flags of standard fonts; other fonts carry
    // their style only in the name ("Arial,Bold").
    const bool is_bold =
        bold != 0 || contains(face, "Bold") || contains(face, "Black") || contains(face, "Heavy");
    const bool is_italic = italic != 0 || contains(face, "Italic") || contains(face, "Oblique");
    const bool symbolic =
        contains(face, "Symbol") || contains(face, "Dingbats") || contains(face, "Wingdings");
    int pitch_family = 0;
    if (contains(face, "Courier") || contains(face, "Mono")) {
        pitch_family |= pitch_fixed;
    }
    if (contains(face, "Times") || contains(face, "Roman") ||
        (contains(face, "Serif") && !contains(face, "Sans"))) {
        pitch_family |= family_roman;
    }
    if (contains(face, "Script")) {
        pitch_family |= family_script;
    }
    return load_from_caller(
        ctx,
        face,
        is_bold ? weight_bold : weight_normal,
        is_italic ? 1 : 0,
        symbolic ? charset_symbol : charset_ansi,
        pitch_family);
}

fz_font* load_system_cjk_font(fz_context* ctx, const char* name, int ordering, int serif) {
    if (name == nullptr) {
        return nullptr;
    }
    int charset = charset_ansi;
    switch (ordering) {
    case FZ_ADOBE_CNS:
        charset = 136;
        break; // Chinese Big5
    case FZ_ADOBE_GB:
        charset = 134;
        break; // GB2312
    case FZ_ADOBE_JAPAN:
        charset = 128;
        break; // Shift-JIS
    case FZ_ADOBE_KOREA:
        charset = 129;
        break; // Hangeul
    default:
        break;
    }
    char face[256];
    face_name(name, face, sizeof face);
    const bool is_bold = contains(face, "Bold");
    return load_from_caller(
        ctx,
        face,
        is_bold ? weight_bold : weight_normal,
        0,
        charset,
        serif != 0 ? family_roman : 0);
}

} // namespace

} // namespace quorvane::platform::pdfium

using namespace quorvane::platform::pdfium;

extern "C" {

QV_PDFIUM_EXPORT void FPDF_SetSystemFontInfo(FPDF_SYSFONTINFO* info) {
    entry_void([&](fz_context* ctx) {
        library().font_info = info;
        if (info != nullptr) {
            fz_install_load_system_font_funcs(ctx, load_system_font, load_system_cjk_font, nullptr);
        } else {
            fz_install_load_system_font_funcs(ctx, nullptr, nullptr, nullptr);
        }
    });
}

// Fonts are only ever handed out as parts of their document here, so
// there is nothing a caller could close on its own.
QV_PDFIUM_EXPORT void FPDFFont_Close(FPDF_FONT) {}

} // extern "C"
