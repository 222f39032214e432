/*
 * The C interface of libpdfium.so as the program binds it at run time:
 * PDFium's public function names, handle types, structures and constants,
 * written from the documented ABI (x86-64 Linux, LP64, plain C calling
 * convention). Our library implements these names on MuPDF; a genuine
 * PDFium build exporting the same names works in its place.
 *
 * Usable from C and C++. Nothing here depends on MuPDF.
 */
#ifndef QUORVANE_PLATFORM_PDFIUM_ABI_H
#define QUORVANE_PLATFORM_PDFIUM_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every exported name carries default visibility; the library itself is
 * compiled with hidden visibility so nothing else leaks out. */
#define QV_PDFIUM_EXPORT __attribute__((visibility("default")))

/* ---- scalar types ------------------------------------------------------ */

typedef int FPDF_BOOL;                      /* non-zero = true */
typedef unsigned long FPDF_DWORD;           /* 64 bits on LP64 */
typedef const char* FPDF_BYTESTRING;        /* NUL-terminated bytes */
typedef unsigned short FPDF_WCHAR;          /* one UTF-16LE code unit */
typedef const unsigned short* FPDF_WIDESTRING;
typedef float FS_FLOAT;

/* ---- opaque handles ----------------------------------------------------- */

typedef struct qv_document* FPDF_DOCUMENT;
typedef struct qv_page* FPDF_PAGE;
typedef struct qv_bitmap* FPDF_BITMAP;
typedef struct qv_font* FPDF_FONT;
typedef struct qv_form* FPDF_FORMHANDLE;
typedef struct qv_signature* FPDF_SIGNATURE;
typedef struct qv_pageobject* FPDF_PAGEOBJECT;
typedef struct qv_mark* FPDF_PAGEOBJECTMARK;
typedef struct qv_clippath* FPDF_CLIPPATH;
typedef const struct qv_segment* FPDF_PATHSEGMENT;
typedef struct qv_textpage* FPDF_TEXTPAGE;
typedef struct qv_annotation* FPDF_ANNOTATION;

/* ---- plain structures --------------------------------------------------- */

/* Affine matrix [a b c d e f]: x' = a x + c y + e, y' = b x + d y + f. */
typedef struct FS_MATRIX_ {
    float a, b, c, d, e, f;
} FS_MATRIX;

/* A rectangle; in page space top > bottom, in device space top < bottom. */
typedef struct FS_RECTF_ {
    float left, top, right, bottom;
} FS_RECTF;

typedef struct FS_SIZEF_ {
    float width, height;
} FS_SIZEF;

typedef struct FS_POINTF_ {
    float x, y;
} FS_POINTF;

/* A quadrilateral: four corners in order around it. */
typedef struct FS_QUADPOINTSF_ {
    FS_FLOAT x1, y1, x2, y2, x3, y3, x4, y4;
} FS_QUADPOINTSF;

/* What FPDFImageObj_GetImageMetadata reports of an image object. */
typedef struct FPDF_IMAGEOBJ_METADATA_ {
    unsigned int width;          /* pixels */
    unsigned int height;
    float horizontal_dpi;        /* pixels per inch of the object's bounds */
    float vertical_dpi;
    unsigned int bits_per_pixel; /* of the decoded samples */
    int colorspace;              /* FPDF_COLORSPACE_* */
    int marked_content_id;       /* -1 when none */
} FPDF_IMAGEOBJ_METADATA;

/* Save sink: `version` is 1; WriteBlock answers non-zero on success. */
typedef struct FPDF_FILEWRITE_ {
    int version;
    int (*WriteBlock)(struct FPDF_FILEWRITE_* self, const void* data, unsigned long size);
} FPDF_FILEWRITE;

/* System font interface (version 1 or 2). Member order is part of the ABI. */
typedef struct FPDF_SYSFONTINFO_ {
    int version;
    void (*Release)(struct FPDF_SYSFONTINFO_* self);
    void (*EnumFonts)(struct FPDF_SYSFONTINFO_* self, void* mapper);
    void* (*MapFont)(struct FPDF_SYSFONTINFO_* self, int weight, FPDF_BOOL italic, int charset,
                     int pitch_family, const char* face, FPDF_BOOL* exact);
    void* (*GetFont)(struct FPDF_SYSFONTINFO_* self, const char* face);
    unsigned long (*GetFontData)(struct FPDF_SYSFONTINFO_* self, void* font, unsigned int table,
                                 unsigned char* buffer, unsigned long size);
    unsigned long (*GetFaceName)(struct FPDF_SYSFONTINFO_* self, void* font, char* buffer,
                                 unsigned long size);
    int (*GetFontCharset)(struct FPDF_SYSFONTINFO_* self, void* font);
    void (*DeleteFont)(struct FPDF_SYSFONTINFO_* self, void* font);
} FPDF_SYSFONTINFO;

/* Form-fill information block: 280 bytes. The library never calls any of
 * the callbacks, so they are kept as opaque pointer slots; only the version
 * and the XFA-disabled flag have names. */
typedef struct FPDF_FORMFILLINFO_ {
    int version;                       /* offset 0 */
    void* version1_callbacks[16];      /* offsets 8..135, JS platform pointer last */
    FPDF_BOOL xfa_disabled;            /* offset 136 */
    void* version2_callbacks[17];      /* offsets 144..279 (version 2 and 3 slots) */
} FPDF_FORMFILLINFO;

#ifdef __cplusplus
static_assert(sizeof(FPDF_FORMFILLINFO) == 280, "FPDF_FORMFILLINFO must be 280 bytes");
static_assert(offsetof(FPDF_FORMFILLINFO, xfa_disabled) == 136, "xfa_disabled at offset 136");
static_assert(sizeof(FPDF_DWORD) == 8, "LP64 expected");
#else
_Static_assert(sizeof(FPDF_FORMFILLINFO) == 280, "FPDF_FORMFILLINFO must be 280 bytes");
_Static_assert(offsetof(FPDF_FORMFILLINFO, xfa_disabled) == 136, "xfa_disabled at offset 136");
_Static_assert(sizeof(FPDF_DWORD) == 8, "LP64 expected");
#endif

/* ---- constants ---------------------------------------------------------- */

/* FPDF_GetLastError codes. */
#define FPDF_ERR_SUCCESS 0
#define FPDF_ERR_UNKNOWN 1
#define FPDF_ERR_FILE 2
#define FPDF_ERR_FORMAT 3
#define FPDF_ERR_PASSWORD 4
#define FPDF_ERR_SECURITY 5
#define FPDF_ERR_PAGE 6

/* Render flags. */
#define FPDF_ANNOT 0x01               /* draw annotations (not form fields) */
#define FPDF_REVERSE_BYTE_ORDER 0x10  /* bytes R, G, B, A instead of B, G, R, A */

/* Bitmap formats. */
#define FPDFBitmap_Unknown 0
#define FPDFBitmap_Gray 1
#define FPDFBitmap_BGR 2
#define FPDFBitmap_BGRx 3
#define FPDFBitmap_BGRA 4

/* FPDF_SaveAsCopy flags. */
#define FPDF_INCREMENTAL 1
#define FPDF_NO_INCREMENTAL 2
#define FPDF_REMOVE_SECURITY 3

/* Page object types. */
#define FPDF_PAGEOBJ_UNKNOWN 0
#define FPDF_PAGEOBJ_TEXT 1
#define FPDF_PAGEOBJ_PATH 2
#define FPDF_PAGEOBJ_IMAGE 3
#define FPDF_PAGEOBJ_SHADING 4
#define FPDF_PAGEOBJ_FORM 5

/* Path segment kinds. */
#define FPDF_SEGMENT_UNKNOWN -1
#define FPDF_SEGMENT_LINETO 0
#define FPDF_SEGMENT_BEZIERTO 1
#define FPDF_SEGMENT_MOVETO 2

/* Fill modes of path objects. */
#define FPDF_FILLMODE_NONE 0
#define FPDF_FILLMODE_ALTERNATE 1 /* even-odd */
#define FPDF_FILLMODE_WINDING 2   /* non-zero */

/* Text rendering modes (ISO 32000-1, 9.3.6); -1 when unknown. */
#define FPDF_TEXTRENDERMODE_UNKNOWN -1
#define FPDF_TEXTRENDERMODE_FILL 0
#define FPDF_TEXTRENDERMODE_STROKE 1
#define FPDF_TEXTRENDERMODE_FILL_STROKE 2
#define FPDF_TEXTRENDERMODE_INVISIBLE 3
#define FPDF_TEXTRENDERMODE_FILL_CLIP 4
#define FPDF_TEXTRENDERMODE_STROKE_CLIP 5
#define FPDF_TEXTRENDERMODE_FILL_STROKE_CLIP 6
#define FPDF_TEXTRENDERMODE_CLIP 7

/* Image colour spaces. */
#define FPDF_COLORSPACE_UNKNOWN 0
#define FPDF_COLORSPACE_DEVICEGRAY 1
#define FPDF_COLORSPACE_DEVICERGB 2
#define FPDF_COLORSPACE_DEVICECMYK 3
#define FPDF_COLORSPACE_CALGRAY 4
#define FPDF_COLORSPACE_CALRGB 5
#define FPDF_COLORSPACE_LAB 6
#define FPDF_COLORSPACE_ICCBASED 7
#define FPDF_COLORSPACE_SEPARATION 8
#define FPDF_COLORSPACE_DEVICEN 9
#define FPDF_COLORSPACE_INDEXED 10
#define FPDF_COLORSPACE_PATTERN 11

/* FPDFAnnot_GetSubtype answers, from the /Subtype name. */
#define FPDF_ANNOT_UNKNOWN 0
#define FPDF_ANNOT_TEXT 1
#define FPDF_ANNOT_LINK 2
#define FPDF_ANNOT_FREETEXT 3
#define FPDF_ANNOT_LINE 4
#define FPDF_ANNOT_SQUARE 5
#define FPDF_ANNOT_CIRCLE 6
#define FPDF_ANNOT_POLYGON 7
#define FPDF_ANNOT_POLYLINE 8
#define FPDF_ANNOT_HIGHLIGHT 9
#define FPDF_ANNOT_UNDERLINE 10
#define FPDF_ANNOT_SQUIGGLY 11
#define FPDF_ANNOT_STRIKEOUT 12
#define FPDF_ANNOT_STAMP 13
#define FPDF_ANNOT_CARET 14
#define FPDF_ANNOT_INK 15
#define FPDF_ANNOT_POPUP 16
#define FPDF_ANNOT_FILEATTACHMENT 17
#define FPDF_ANNOT_SOUND 18
#define FPDF_ANNOT_MOVIE 19
#define FPDF_ANNOT_WIDGET 20
#define FPDF_ANNOT_SCREEN 21
#define FPDF_ANNOT_PRINTERMARK 22
#define FPDF_ANNOT_TRAPNET 23
#define FPDF_ANNOT_WATERMARK 24
#define FPDF_ANNOT_THREED 25
#define FPDF_ANNOT_RICHMEDIA 26
#define FPDF_ANNOT_XFAWIDGET 27
#define FPDF_ANNOT_REDACT 28

/* FPDF_GetFormType answers. */
#define FORMTYPE_NONE 0
#define FORMTYPE_ACRO_FORM 1
#define FORMTYPE_XFA_FULL 2
#define FORMTYPE_XFA_FOREGROUND 3

/* ---- library ------------------------------------------------------------ */

QV_PDFIUM_EXPORT void FPDF_InitLibrary(void);
QV_PDFIUM_EXPORT void FPDF_DestroyLibrary(void);
QV_PDFIUM_EXPORT void FPDF_SetSystemFontInfo(FPDF_SYSFONTINFO* info);
QV_PDFIUM_EXPORT unsigned long FPDF_GetLastError(void);

/* ---- documents ---------------------------------------------------------- */

/* The bytes are not copied: they must outlive the document. */
QV_PDFIUM_EXPORT FPDF_DOCUMENT FPDF_LoadMemDocument64(const void* data, size_t size,
                                                      FPDF_BYTESTRING password);
QV_PDFIUM_EXPORT FPDF_DOCUMENT FPDF_CreateNewDocument(void);
QV_PDFIUM_EXPORT void FPDF_CloseDocument(FPDF_DOCUMENT document);
QV_PDFIUM_EXPORT int FPDF_GetPageCount(FPDF_DOCUMENT document);
QV_PDFIUM_EXPORT FPDF_BOOL FPDF_GetPageSizeByIndexF(FPDF_DOCUMENT document, int page_index,
                                                    FS_SIZEF* size);
QV_PDFIUM_EXPORT FPDF_BOOL FPDF_GetFileVersion(FPDF_DOCUMENT document, int* version);
QV_PDFIUM_EXPORT int FPDF_GetSecurityHandlerRevision(FPDF_DOCUMENT document);
QV_PDFIUM_EXPORT unsigned long FPDF_GetDocPermissions(FPDF_DOCUMENT document);
QV_PDFIUM_EXPORT unsigned long FPDF_GetDocUserPermissions(FPDF_DOCUMENT document);
/* UTF-16LE text with a terminating zero unit; answers the bytes needed and
 * copies only when `length` is at least that. */
QV_PDFIUM_EXPORT unsigned long FPDF_GetMetaText(FPDF_DOCUMENT document, FPDF_BYTESTRING tag,
                                                void* buffer, unsigned long length);
QV_PDFIUM_EXPORT unsigned long FPDF_GetPageLabel(FPDF_DOCUMENT document, int page_index,
                                                 void* buffer, unsigned long length);
QV_PDFIUM_EXPORT FPDF_BOOL FPDFCatalog_IsTagged(FPDF_DOCUMENT document);

/* ---- signatures --------------------------------------------------------- */

QV_PDFIUM_EXPORT int FPDF_GetSignatureCount(FPDF_DOCUMENT document);
QV_PDFIUM_EXPORT FPDF_SIGNATURE FPDF_GetSignatureObject(FPDF_DOCUMENT document, int index);
QV_PDFIUM_EXPORT unsigned long FPDFSignatureObj_GetContents(FPDF_SIGNATURE signature,
                                                            void* buffer, unsigned long length);

/* ---- saving ------------------------------------------------------------- */

QV_PDFIUM_EXPORT FPDF_BOOL FPDF_SaveAsCopy(FPDF_DOCUMENT document, FPDF_FILEWRITE* writer,
                                           FPDF_DWORD flags);
QV_PDFIUM_EXPORT FPDF_BOOL FPDF_SaveWithVersion(FPDF_DOCUMENT document, FPDF_FILEWRITE* writer,
                                                FPDF_DWORD flags, int file_version);

/* ---- page tree ---------------------------------------------------------- */

QV_PDFIUM_EXPORT FPDF_BOOL FPDF_ImportPagesByIndex(FPDF_DOCUMENT dest, FPDF_DOCUMENT src,
                                                   const int* page_indices, unsigned long length,
                                                   int index);
QV_PDFIUM_EXPORT FPDF_BOOL FPDF_MovePages(FPDF_DOCUMENT document, const int* page_indices,
                                          unsigned long length, int dest_page_index);
QV_PDFIUM_EXPORT FPDF_PAGE FPDFPage_New(FPDF_DOCUMENT document, int page_index, double width,
                                        double height);
QV_PDFIUM_EXPORT void FPDFPage_Delete(FPDF_DOCUMENT document, int page_index);

/* ---- pages -------------------------------------------------------------- */

QV_PDFIUM_EXPORT FPDF_PAGE FPDF_LoadPage(FPDF_DOCUMENT document, int page_index);
QV_PDFIUM_EXPORT void FPDF_ClosePage(FPDF_PAGE page);
QV_PDFIUM_EXPORT float FPDF_GetPageWidthF(FPDF_PAGE page);
QV_PDFIUM_EXPORT float FPDF_GetPageHeightF(FPDF_PAGE page);
QV_PDFIUM_EXPORT FPDF_BOOL FPDF_GetPageBoundingBox(FPDF_PAGE page, FS_RECTF* rect);
/* Quarter turns clockwise, 0..3. */
QV_PDFIUM_EXPORT int FPDFPage_GetRotation(FPDF_PAGE page);
QV_PDFIUM_EXPORT void FPDFPage_SetRotation(FPDF_PAGE page, int rotate);
QV_PDFIUM_EXPORT FPDF_BOOL FPDFPage_HasTransparency(FPDF_PAGE page);
/* The page's own /MediaBox or /CropBox (inherited ones count), normalised;
   false when the entry is missing or is not four numbers. */
QV_PDFIUM_EXPORT FPDF_BOOL FPDFPage_GetMediaBox(FPDF_PAGE page, float* left, float* bottom,
                                                float* right, float* top);
QV_PDFIUM_EXPORT FPDF_BOOL FPDFPage_GetCropBox(FPDF_PAGE page, float* left, float* bottom,
                                               float* right, float* top);
/* Writes the box into the page dictionary itself. */
QV_PDFIUM_EXPORT void FPDFPage_SetMediaBox(FPDF_PAGE page, float left, float bottom, float right,
                                           float top);
QV_PDFIUM_EXPORT void FPDFPage_SetCropBox(FPDF_PAGE page, float left, float bottom, float right,
                                          float top);
QV_PDFIUM_EXPORT FPDF_BOOL FPDF_PageToDevice(FPDF_PAGE page, int start_x, int start_y, int size_x,
                                             int size_y, int rotate, double page_x, double page_y,
                                             int* device_x, int* device_y);

/* ---- bitmaps and rendering ---------------------------------------------- */

QV_PDFIUM_EXPORT FPDF_BITMAP FPDFBitmap_Create(int width, int height, int alpha);
/* With a non-null `first_scan` the buffer stays the caller's. */
QV_PDFIUM_EXPORT FPDF_BITMAP FPDFBitmap_CreateEx(int width, int height, int format,
                                                 void* first_scan, int stride);
QV_PDFIUM_EXPORT void FPDFBitmap_Destroy(FPDF_BITMAP bitmap);
QV_PDFIUM_EXPORT void* FPDFBitmap_GetBuffer(FPDF_BITMAP bitmap);
QV_PDFIUM_EXPORT int FPDFBitmap_GetWidth(FPDF_BITMAP bitmap);
QV_PDFIUM_EXPORT int FPDFBitmap_GetHeight(FPDF_BITMAP bitmap);
QV_PDFIUM_EXPORT int FPDFBitmap_GetStride(FPDF_BITMAP bitmap);
QV_PDFIUM_EXPORT int FPDFBitmap_GetFormat(FPDF_BITMAP bitmap);
/* `color` is 0xAARRGGBB. */
QV_PDFIUM_EXPORT FPDF_BOOL FPDFBitmap_FillRect(FPDF_BITMAP bitmap, int left, int top, int width,
                                               int height, FPDF_DWORD color);
QV_PDFIUM_EXPORT void FPDF_RenderPageBitmap(FPDF_BITMAP bitmap, FPDF_PAGE page, int start_x,
                                            int start_y, int size_x, int size_y, int rotate,
                                            int flags);
QV_PDFIUM_EXPORT void FPDF_RenderPageBitmapWithMatrix(FPDF_BITMAP bitmap, FPDF_PAGE page,
                                                      const FS_MATRIX* matrix,
                                                      const FS_RECTF* clipping, int flags);

/* ---- page objects (read) ------------------------------------------------ */

/* Objects directly on the page, in content order. Handles stay valid until
 * the page closes. Objects inside form objects report their geometry in
 * the form's own space. */
QV_PDFIUM_EXPORT int FPDFPage_CountObjects(FPDF_PAGE page);
QV_PDFIUM_EXPORT FPDF_PAGEOBJECT FPDFPage_GetObject(FPDF_PAGE page, int index);
QV_PDFIUM_EXPORT int FPDFPageObj_GetType(FPDF_PAGEOBJECT object);
QV_PDFIUM_EXPORT FPDF_BOOL FPDFPageObj_GetBounds(FPDF_PAGEOBJECT object, float* left,
                                                 float* bottom, float* right, float* top);
QV_PDFIUM_EXPORT FPDF_BOOL FPDFPageObj_GetRotatedBounds(FPDF_PAGEOBJECT object,
                                                        FS_QUADPOINTSF* quad);
QV_PDFIUM_EXPORT FPDF_BOOL FPDFPageObj_GetMatrix(FPDF_PAGEOBJECT object, FS_MATRIX* matrix);
QV_PDFIUM_EXPORT FPDF_BOOL FPDFPageObj_GetFillColor(FPDF_PAGEOBJECT object, unsigned int* r,
                                                    unsigned int* g, unsigned int* b,
                                                    unsigned int* a);
QV_PDFIUM_EXPORT FPDF_BOOL FPDFPageObj_GetStrokeColor(FPDF_PAGEOBJECT object, unsigned int* r,
                                                      unsigned int* g, unsigned int* b,
                                                      unsigned int* a);

/* Marked content: the marks around an object, outermost first. Names and
 * string values are UTF-16LE with a terminator; `out_length` receives the
 * bytes needed and the buffer is filled only when it is large enough. */
QV_PDFIUM_EXPORT int FPDFPageObj_CountMarks(FPDF_PAGEOBJECT object);
QV_PDFIUM_EXPORT FPDF_PAGEOBJECTMARK FPDFPageObj_GetMark(FPDF_PAGEOBJECT object,
                                                         unsigned long index);
QV_PDFIUM_EXPORT FPDF_BOOL FPDFPageObjMark_GetName(FPDF_PAGEOBJECTMARK mark, void* buffer,
                                                   unsigned long length,
                                                   unsigned long* out_length);
QV_PDFIUM_EXPORT FPDF_BOOL FPDFPageObjMark_GetParamStringValue(FPDF_PAGEOBJECTMARK mark,
                                                               FPDF_BYTESTRING key, void* buffer,
                                                               unsigned long length,
                                                               unsigned long* out_length);
QV_PDFIUM_EXPORT int FPDFPageObj_GetMarkedContentID(FPDF_PAGEOBJECT object);

/* Clip paths in effect when the object was drawn; null when there are none. */
QV_PDFIUM_EXPORT FPDF_CLIPPATH FPDFPageObj_GetClipPath(FPDF_PAGEOBJECT object);
QV_PDFIUM_EXPORT int FPDFClipPath_CountPaths(FPDF_CLIPPATH clip);
QV_PDFIUM_EXPORT int FPDFClipPath_CountPathSegments(FPDF_CLIPPATH clip, int path_index);
QV_PDFIUM_EXPORT FPDF_PATHSEGMENT FPDFClipPath_GetPathSegment(FPDF_CLIPPATH clip, int path_index,
                                                              int segment_index);
QV_PDFIUM_EXPORT FPDF_BOOL FPDFPathSegment_GetPoint(FPDF_PATHSEGMENT segment, float* x, float* y);

QV_PDFIUM_EXPORT int FPDFFormObj_CountObjects(FPDF_PAGEOBJECT form);
QV_PDFIUM_EXPORT FPDF_PAGEOBJECT FPDFFormObj_GetObject(FPDF_PAGEOBJECT form, unsigned long index);

QV_PDFIUM_EXPORT FPDF_BOOL FPDFPath_GetDrawMode(FPDF_PAGEOBJECT path, int* fill_mode,
                                                FPDF_BOOL* stroke);

QV_PDFIUM_EXPORT FPDF_FONT FPDFTextObj_GetFont(FPDF_PAGEOBJECT text);
QV_PDFIUM_EXPORT FPDF_BOOL FPDFTextObj_GetFontSize(FPDF_PAGEOBJECT text, float* size);
QV_PDFIUM_EXPORT int FPDFTextObj_GetTextRenderMode(FPDF_PAGEOBJECT text);

QV_PDFIUM_EXPORT FPDF_BOOL FPDFImageObj_GetImageMetadata(FPDF_PAGEOBJECT image, FPDF_PAGE page,
                                                         FPDF_IMAGEOBJ_METADATA* metadata);

/* ---- annotations (read) ------------------------------------------------ */

/* The entries of the page's /Annots array, in array order. An entry that is
 * not a dictionary gives a null handle. Each handle is closed on its own. */
QV_PDFIUM_EXPORT int FPDFPage_GetAnnotCount(FPDF_PAGE page);
QV_PDFIUM_EXPORT FPDF_ANNOTATION FPDFPage_GetAnnot(FPDF_PAGE page, int index);
QV_PDFIUM_EXPORT int FPDFAnnot_GetSubtype(FPDF_ANNOTATION annot);
QV_PDFIUM_EXPORT void FPDFPage_CloseAnnot(FPDF_ANNOTATION annot);

/* ---- fonts -------------------------------------------------------------- */

/* Font handles belong to their document: the same font dictionary always
 * gives the same handle. */
/* The /BaseFont bytes and a terminating zero; answers the bytes needed and
 * copies only when `length` is at least that. */
QV_PDFIUM_EXPORT size_t FPDFFont_GetBaseFontName(FPDF_FONT font, char* buffer, size_t length);
QV_PDFIUM_EXPORT int FPDFFont_GetFlags(FPDF_FONT font);
QV_PDFIUM_EXPORT int FPDFFont_GetWeight(FPDF_FONT font);
QV_PDFIUM_EXPORT int FPDFFont_GetIsEmbedded(FPDF_FONT font);
/* The advance of the character `glyph` (a Unicode value) at `font_size`. */
QV_PDFIUM_EXPORT FPDF_BOOL FPDFFont_GetGlyphWidth(FPDF_FONT font, uint32_t glyph, float font_size,
                                                  float* width);
QV_PDFIUM_EXPORT void FPDFFont_Close(FPDF_FONT font);

/* ---- text page ---------------------------------------------------------- */

/* The page's characters in content order, with generated spaces between
 * words and generated CR LF pairs between lines. Close the text page before
 * its page. */
QV_PDFIUM_EXPORT FPDF_TEXTPAGE FPDFText_LoadPage(FPDF_PAGE page);
QV_PDFIUM_EXPORT void FPDFText_ClosePage(FPDF_TEXTPAGE text_page);
QV_PDFIUM_EXPORT int FPDFText_CountChars(FPDF_TEXTPAGE text_page);
QV_PDFIUM_EXPORT unsigned int FPDFText_GetUnicode(FPDF_TEXTPAGE text_page, int index);
/* 1 generated, 0 drawn by the page, -1 bad index. */
QV_PDFIUM_EXPORT int FPDFText_IsGenerated(FPDF_TEXTPAGE text_page, int index);
/* The handle FPDFPage_GetObject / FPDFFormObj_GetObject gave for the text
 * object that drew the character; null for generated characters. */
QV_PDFIUM_EXPORT FPDF_PAGEOBJECT FPDFText_GetTextObject(FPDF_TEXTPAGE text_page, int index);
QV_PDFIUM_EXPORT FPDF_BOOL FPDFText_GetLooseCharBox(FPDF_TEXTPAGE text_page, int index,
                                                    FS_RECTF* rect);
QV_PDFIUM_EXPORT FPDF_BOOL FPDFText_GetCharOrigin(FPDF_TEXTPAGE text_page, int index, double* x,
                                                  double* y);
/* Radians in [0, 2 pi), -1 on failure. */
QV_PDFIUM_EXPORT float FPDFText_GetCharAngle(FPDF_TEXTPAGE text_page, int index);
QV_PDFIUM_EXPORT double FPDFText_GetFontSize(FPDF_TEXTPAGE text_page, int index);
QV_PDFIUM_EXPORT FPDF_BOOL FPDFText_GetMatrix(FPDF_TEXTPAGE text_page, int index,
                                              FS_MATRIX* matrix);
/* The Unicode values of `count` characters from `start_index` (the count is
 * cut at the end of the page) as UTF-16 into `result`, which holds count + 1
 * units, followed by a zero unit. A value past the Basic Multilingual Plane
 * takes a surrogate pair, and the text stops before a pair that does not fit;
 * a value that is no code point gives U+FFFD. Answers the units written,
 * the zero unit included; 0 for a bad text page, start or count. */
QV_PDFIUM_EXPORT int FPDFText_GetText(FPDF_TEXTPAGE text_page, int start_index, int count,
                                      unsigned short* result);

/* ---- forms -------------------------------------------------------------- */

QV_PDFIUM_EXPORT int FPDF_GetFormType(FPDF_DOCUMENT document);
QV_PDFIUM_EXPORT FPDF_FORMHANDLE FPDFDOC_InitFormFillEnvironment(FPDF_DOCUMENT document,
                                                                 FPDF_FORMFILLINFO* info);
QV_PDFIUM_EXPORT void FPDFDOC_ExitFormFillEnvironment(FPDF_FORMHANDLE form);
QV_PDFIUM_EXPORT void FORM_OnAfterLoadPage(FPDF_PAGE page, FPDF_FORMHANDLE form);
QV_PDFIUM_EXPORT void FORM_OnBeforeClosePage(FPDF_PAGE page, FPDF_FORMHANDLE form);
QV_PDFIUM_EXPORT void FPDF_FFLDraw(FPDF_FORMHANDLE form, FPDF_BITMAP bitmap, FPDF_PAGE page,
                                   int start_x, int start_y, int size_x, int size_y, int rotate,
                                   int flags);

#ifdef __cplusplus
}
#endif

#endif /* QUORVANE_PLATFORM_PDFIUM_ABI_H */
