/* Prints the four base encodings of simple PDF fonts as "TABLE CODE NAME"
 * lines, read from the copies that the MuPDF library carries. Run once at
 * configure time; the output is compiled into the engine. */
#include <stdio.h>

extern const char *fz_glyph_name_from_adobe_standard[256];
extern const char *fz_glyph_name_from_mac_expert[256];
extern const char *fz_glyph_name_from_mac_roman[256];
extern const char *fz_glyph_name_from_win_ansi[256];

static void dump(const char *label, const char **table) {
    for (int code = 0; code < 256; code++) {
        const char *name = table[code];
        if (name != NULL && name[0] != '\0' && name[0] != '.') {
            printf("%s %d %s\n", label, code, name);
        }
    }
}

int main(void) {
    dump("StandardEncoding", fz_glyph_name_from_adobe_standard);
    dump("MacRomanEncoding", fz_glyph_name_from_mac_roman);
    dump("WinAnsiEncoding", fz_glyph_name_from_win_ansi);
    dump("MacExpertEncoding", fz_glyph_name_from_mac_expert);
    return 0;
}
