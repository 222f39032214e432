// The rendering library as the tests reach it: opened with dlopen from the
// built file and bound by name with dlsym, exactly as the program does, plus
// small owners for documents, pages and bitmaps and a save helper.
#pragma once

#include "platform/pdfium/include/pdfium_abi.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::platform::pdfium::testing {

#define QV_PDFIUM_FUNCTIONS(X)                                                                     \
    X(FPDF_InitLibrary)                                                                            \
    X(FPDF_DestroyLibrary)                                                                         \
    X(FPDF_SetSystemFontInfo)                                                                      \
    X(FPDF_GetLastError)                                                                           \
    X(FPDF_LoadMemDocument64)                                                                      \
    X(FPDF_CreateNewDocument)                                                                      \
    X(FPDF_CloseDocument)                                                                          \
    X(FPDF_GetPageCount)                                                                           \
    X(FPDF_GetPageSizeByIndexF)                                                                    \
    X(FPDF_GetFileVersion)                                                                         \
    X(FPDF_GetSecurityHandlerRevision)                                                             \
    X(FPDF_GetDocPermissions)                                                                      \
    X(FPDF_GetDocUserPermissions)                                                                  \
    X(FPDF_GetMetaText)                                                                            \
    X(FPDF_GetPageLabel)                                                                           \
    X(FPDFCatalog_IsTagged)                                                                        \
    X(FPDF_GetSignatureCount)                                                                      \
    X(FPDF_GetSignatureObject)                                                                     \
    X(FPDFSignatureObj_GetContents)                                                                \
    X(FPDF_SaveAsCopy)                                                                             \
    X(FPDF_SaveWithVersion)                                                                        \
    X(FPDF_ImportPagesByIndex)                                                                     \
    X(FPDF_MovePages)                                                                              \
    X(FPDFPage_New)                                                                                \
    X(FPDFPage_Delete)                                                                             \
    X(FPDF_LoadPage)                                                                               \
    X(FPDF_ClosePage)                                                                              \
    X(FPDF_GetPageWidthF)                                                                          \
    X(FPDF_GetPageHeightF)                                                                         \
    X(FPDF_GetPageBoundingBox)                                                                     \
    X(FPDFPage_GetRotation)                                                                        \
    X(FPDFPage_SetRotation)                                                                        \
    X(FPDFPage_HasTransparency)                                                                    \
    X(FPDF_PageToDevice)                                                                           \
    X(FPDFBitmap_Create)                                                                           \
    X(FPDFBitmap_CreateEx)                                                                         \
    X(FPDFBitmap_Destroy)                                                                          \
    X(FPDFBitmap_GetBuffer)                                                                        \
    X(FPDFBitmap_GetWidth)                                                                         \
    X(FPDFBitmap_GetHeight)                                                                        \
    X(FPDFBitmap_GetStride)                                                                        \
    X(FPDFBitmap_GetFormat)                                                                        \
    X(FPDFBitmap_FillRect)                                                                         \
    X(FPDF_RenderPageBitmap)                                                                       \
    X(FPDF_RenderPageBitmapWithMatrix)                                                             \
    X(FPDFFont_Close)                                                                              \
    X(FPDF_GetFormType)                                                                            \
    X(FPDFDOC_InitFormFillEnvironment)                                                             \
    X(FPDFDOC_ExitFormFillEnvironment)                                                             \
    X(FORM_OnAfterLoadPage)                                                                        \
    X(FORM_OnBeforeClosePage)                                                                      \
    X(FPDF_FFLDraw)                                                                                \
    X(FPDFPage_GetAnnotCount)                                                                      \
    X(FPDFPage_GetAnnot)                                                                           \
    X(FPDFAnnot_GetSubtype)                                                                        \
    X(FPDFPage_CloseAnnot)                                                                         \
    X(FPDFPage_CountObjects)                                                                       \
    X(FPDFPage_GetObject)                                                                          \
    X(FPDFPageObj_GetType)                                                                         \
    X(FPDFPageObj_GetBounds)                                                                       \
    X(FPDFPageObj_GetRotatedBounds)                                                                \
    X(FPDFPageObj_GetMatrix)                                                                       \
    X(FPDFPageObj_GetFillColor)                                                                    \
    X(FPDFPageObj_GetStrokeColor)                                                                  \
    X(FPDFPageObj_CountMarks)                                                                      \
    X(FPDFPageObj_GetMark)                                                                         \
    X(FPDFPageObjMark_GetName)                                                                     \
    X(FPDFPageObjMark_GetParamStringValue)                                                         \
    X(FPDFPageObj_GetMarkedContentID)                                                              \
    X(FPDFPageObj_GetClipPath)                                                                     \
    X(FPDFClipPath_CountPaths)                                                                     \
    X(FPDFClipPath_CountPathSegments)                                                              \
    X(FPDFClipPath_GetPathSegment)                                                                 \
    X(FPDFPathSegment_GetPoint)                                                                    \
    X(FPDFFormObj_CountObjects)                                                                    \
    X(FPDFFormObj_GetObject)                                                                       \
    X(FPDFPath_GetDrawMode)                                                                        \
    X(FPDFTextObj_GetFont)                                                                         \
    X(FPDFTextObj_GetFontSize)                                                                     \
    X(FPDFTextObj_GetTextRenderMode)                                                               \
    X(FPDFImageObj_GetImageMetadata)                                                               \
    X(FPDFFont_GetBaseFontName)                                                                    \
    X(FPDFFont_GetFlags)                                                                           \
    X(FPDFFont_GetWeight)                                                                          \
    X(FPDFFont_GetIsEmbedded)                                                                      \
    X(FPDFFont_GetGlyphWidth)                                                                      \
    X(FPDFText_LoadPage)                                                                           \
    X(FPDFText_ClosePage)                                                                          \
    X(FPDFText_CountChars)                                                                         \
    X(FPDFText_GetUnicode)                                                                         \
    X(FPDFText_IsGenerated)                                                                        \
    X(FPDFText_GetTextObject)                                                                      \
    X(FPDFText_GetLooseCharBox)                                                                    \
    X(FPDFText_GetCharOrigin)                                                                      \
    X(FPDFText_GetCharAngle)                                                                       \
    X(FPDFText_GetFontSize)                                                                        \
    X(FPDFText_GetMatrix)

struct Api {
    void* handle = nullptr;
    std::vector<std::string> missing; // names dlsym could not find
#define QV_PDFIUM_MEMBER(name) decltype(&::name) name = nullptr;
    QV_PDFIUM_FUNCTIONS(QV_PDFIUM_MEMBER)
#undef QV_PDFIUM_MEMBER
};

// Opened once per test process and initialised like the program does.
inline const Api& api() {
    static const Api instance = [] {
        Api a;
        a.handle = dlopen(QUORVANE_PDFIUM_PATH, RTLD_NOW | RTLD_LOCAL);
        if (a.handle == nullptr) {
            a.missing.emplace_back(dlerror());
            return a;
        }
#define QV_PDFIUM_BIND(name)                                                                       \
    a.name = reinterpret_cast<decltype(&::name)>(dlsym(a.handle, #name));                          \
    if (a.name == nullptr)                                                                         \
        a.missing.emplace_back(#name);
        QV_PDFIUM_FUNCTIONS(QV_PDFIUM_BIND)
#undef QV_PDFIUM_BIND
        if (a.FPDF_InitLibrary != nullptr) {
            a.FPDF_InitLibrary();
        }
        return a;
    }();
    return instance;
}

// A loaded document with the bytes it reads from (kept alive as long as it).
class Document {
public:
    Document() = default;
    explicit Document(std::string bytes, const char* password = nullptr)
        : bytes_(std::make_unique<std::string>(std::move(bytes))) {
        doc_ = api().FPDF_LoadMemDocument64(bytes_->data(), bytes_->size(), password);
        error_ = doc_ == nullptr ? api().FPDF_GetLastError() : 0;
    }
    static Document adopt(FPDF_DOCUMENT doc) {
        Document d;
        d.doc_ = doc;
        return d;
    }
    Document(Document&& other) noexcept
        : bytes_(std::move(other.bytes_))
        , doc_(std::exchange(other.doc_, nullptr))
        , error_(other.error_) {}
    Document& operator=(Document&&) = delete;
    Document(const Document&) = delete;
    ~Document() {
        if (doc_ != nullptr) {
            api().FPDF_CloseDocument(doc_);
        }
    }
    FPDF_DOCUMENT get() const { return doc_; }
    unsigned long error() const { return error_; } // the last error after a refused load

private:
    std::unique_ptr<std::string> bytes_;
    FPDF_DOCUMENT doc_ = nullptr;
    unsigned long error_ = 0;
};

class Page {
public:
    Page(FPDF_DOCUMENT doc, int index)
        : page_(api().FPDF_LoadPage(doc, index)) {}
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    ~Page() {
        if (page_ != nullptr) {
            api().FPDF_ClosePage(page_);
        }
    }
    FPDF_PAGE get() const { return page_; }

private:
    FPDF_PAGE page_;
};

class Bitmap {
public:
    explicit Bitmap(FPDF_BITMAP bitmap)
        : bitmap_(bitmap) {}
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap() {
        if (bitmap_ != nullptr) {
            api().FPDFBitmap_Destroy(bitmap_);
        }
    }
    FPDF_BITMAP get() const { return bitmap_; }

private:
    FPDF_BITMAP bitmap_;
};

// A file-write sink appending to a string; `accept` false makes every
// write-block call fail.
struct StringWriter {
    FPDF_FILEWRITE sink{1, &StringWriter::write_block};
    std::string bytes;
    bool accept = true;
    int calls = 0;

    static int write_block(FPDF_FILEWRITE* self, const void* data, unsigned long size) {
        auto* w = reinterpret_cast<StringWriter*>(self);
        ++w->calls;
        if (!w->accept) {
            return 0;
        }
        w->bytes.append(static_cast<const char*>(data), size);
        return 1;
    }
};
static_assert(offsetof(StringWriter, sink) == 0);

// The saved bytes, or nothing when the library refused.
inline std::optional<std::string> save(FPDF_DOCUMENT doc, FPDF_DWORD flags, int version = 0) {
    StringWriter w;
    const FPDF_BOOL ok = version == 0 ? api().FPDF_SaveAsCopy(doc, &w.sink, flags)
                                      : api().FPDF_SaveWithVersion(doc, &w.sink, flags, version);
    if (ok == 0) {
        return std::nullopt;
    }
    return w.bytes;
}

// UTF-16LE bytes (with their zero terminator) as UTF-8, for ASCII and the
// BMP; enough to compare answers in tests.
inline std::string utf16le_to_utf8(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const unsigned unit = bytes[i] | (bytes[i + 1] << 8);
        if (unit == 0) {
            break;
        }
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

} // namespace quorvane::platform::pdfium::testing
