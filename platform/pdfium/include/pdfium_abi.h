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

/* ---- fonts -------------------------------------------------------------- */

QV_PDFIUM_EXPORT void FPDFFont_Close(FPDF_FONT font);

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
