// The binding layer of the rendering engine: libpdfium.so is never linked;
// its entry points are found by name at run time and called through a table
// of function pointers. Every call through a table takes the binding layer's
// own per-call mutex (always inside the engine lock, never re-entered: the
// engine's callbacks into the program never call the engine).
#pragma once

#include "core/src/error/engine_error.hpp"
#include "platform/pdfium/include/pdfium_abi.h"

#include <condition_variable>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>

namespace quorvane::core::engine {

// Every entry point the program calls so far, and those its tests of the
// rendering library reach through this same table. Binding fails when one is
// missing.
#define QUORVANE_PDFIUM_ENTRY_POINTS(X)                                                            \
    X(FPDF_InitLibrary)                                                                            \
    X(FPDF_SetSystemFontInfo)                                                                      \
    X(FPDF_GetLastError)                                                                           \
    X(FPDF_LoadMemDocument64)                                                                      \
    X(FPDF_CloseDocument)                                                                          \
    X(FPDF_GetPageCount)                                                                           \
    X(FPDF_GetFileVersion)                                                                         \
    X(FPDF_SaveAsCopy)                                                                             \
    X(FPDF_SaveWithVersion)                                                                        \
    X(FPDFDOC_ExitFormFillEnvironment)                                                             \
    X(FPDFFont_Close)                                                                              \
    X(FPDF_GetPageSizeByIndexF)                                                                    \
    X(FPDF_GetSecurityHandlerRevision)                                                             \
    X(FPDF_GetDocPermissions)                                                                      \
    X(FPDF_GetDocUserPermissions)                                                                  \
    X(FPDF_GetSignatureCount)                                                                      \
    X(FPDF_GetSignatureObject)                                                                     \
    X(FPDFSignatureObj_GetContents)                                                                \
    X(FPDF_GetFormType)                                                                            \
    X(FPDFDOC_InitFormFillEnvironment)                                                             \
    X(FORM_OnBeforeClosePage)                                                                      \
    X(FPDF_LoadPage)                                                                               \
    X(FPDF_ClosePage)                                                                              \
    X(FPDF_GetPageWidthF)                                                                          \
    X(FPDF_GetPageHeightF)                                                                         \
    X(FPDFPage_HasTransparency)                                                                    \
    X(FPDFBitmap_CreateEx)                                                                         \
    X(FPDFBitmap_Destroy)                                                                          \
    X(FPDF_RenderPageBitmap)                                                                       \
    X(FPDF_FFLDraw)                                                                                \
    X(FPDFPage_GetAnnotCount)                                                                      \
    X(FPDFPage_GetAnnot)                                                                           \
    X(FPDFAnnot_GetSubtype)                                                                        \
    X(FPDFPage_CloseAnnot)                                                                         \
    X(FPDF_MovePages)                                                                              \
    X(FPDFPage_GetRotation)                                                                        \
    X(FPDFPage_SetRotation)                                                                        \
    X(FPDFPage_GetMediaBox)                                                                        \
    X(FPDFPage_GetCropBox)                                                                         \
    X(FPDFPage_SetMediaBox)                                                                        \
    X(FPDFPage_SetCropBox)                                                                         \
    X(FPDFPage_New)                                                                                \
    X(FPDF_GetPageLabel)                                                                           \
    X(FPDF_GetPageBoundingBox)                                                                     \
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
    X(FPDFText_GetMatrix)                                                                          \
    X(FPDFText_GetText)                                                                            \
    X(FPDFPage_CountObjects)                                                                       \
    X(FPDFPage_GetObject)                                                                          \
    X(FPDFPageObj_GetType)                                                                         \
    X(FPDFPageObj_GetBounds)                                                                       \
    X(FPDFPageObj_GetRotatedBounds)                                                                \
    X(FPDFPageObj_GetMatrix)                                                                       \
    X(FPDFPageObj_CountMarks)                                                                      \
    X(FPDFPageObj_GetMark)                                                                         \
    X(FPDFPageObjMark_GetName)                                                                     \
    X(FPDFPageObjMark_GetParamStringValue)                                                         \
    X(FPDFPageObj_GetClipPath)                                                                     \
    X(FPDFClipPath_CountPaths)                                                                     \
    X(FPDFClipPath_CountPathSegments)                                                              \
    X(FPDFClipPath_GetPathSegment)                                                                 \
    X(FPDFPathSegment_GetPoint)                                                                    \
    X(FPDFFormObj_CountObjects)                                                                    \
    X(FPDFFormObj_GetObject)                                                                       \
    X(FPDF_PageToDevice)                                                                           \
    X(FORM_OnAfterLoadPage)                                                                        \
    X(FPDFBitmap_Create)                                                                           \
    X(FPDFBitmap_FillRect)                                                                         \
    X(FPDFBitmap_GetBuffer)                                                                        \
    X(FPDFBitmap_GetFormat)                                                                        \
    X(FPDFBitmap_GetHeight)                                                                        \
    X(FPDFBitmap_GetStride)                                                                        \
    X(FPDFBitmap_GetWidth)                                                                         \
    X(FPDF_RenderPageBitmapWithMatrix)                                                             \
    X(FPDF_CreateNewDocument)                                                                      \
    X(FPDF_GetMetaText)                                                                            \
    X(FPDFCatalog_IsTagged)                                                                        \
    X(FPDF_ImportPagesByIndex)                                                                     \
    X(FPDFPage_Delete)                                                                             \
    X(FPDFPageObj_GetFillColor)                                                                    \
    X(FPDFPageObj_GetStrokeColor)                                                                  \
    X(FPDFPageObj_GetMarkedContentID)                                                              \
    X(FPDFPath_GetDrawMode)                                                                        \
    X(FPDFTextObj_GetFont)                                                                         \
    X(FPDFTextObj_GetFontSize)                                                                     \
    X(FPDFTextObj_GetTextRenderMode)                                                               \
    X(FPDFImageObj_GetImageMetadata)                                                               \
    X(FPDFFont_GetBaseFontName)                                                                    \
    X(FPDFFont_GetFlags)                                                                           \
    X(FPDFFont_GetWeight)                                                                          \
    X(FPDFFont_GetIsEmbedded)                                                                      \
    X(FPDFFont_GetGlyphWidth)

struct PdfiumFunctions {
#define QUORVANE_PDFIUM_MEMBER(name) decltype(&::name) name = nullptr;
    QUORVANE_PDFIUM_ENTRY_POINTS(QUORVANE_PDFIUM_MEMBER)
#undef QUORVANE_PDFIUM_MEMBER
};

// The binding layer's per-call mutex: held for exactly one engine call.
std::mutex& binding_call_mutex();

// One binding table: the opened library and its entry points. Dropping it
// closes the library handle once (the loader counts opens, so another table
// over the same file keeps the library mapped).
class PdfiumBindings {
public:
    PdfiumBindings(void* library, const PdfiumFunctions& functions)
        : library_(library)
        , functions_(functions) {}
    PdfiumBindings(const PdfiumBindings&) = delete;
    PdfiumBindings& operator=(const PdfiumBindings&) = delete;
    ~PdfiumBindings();

    // Calls one entry point under the per-call mutex. The caller holds the
    // engine lock.
    template <auto Member, class... Args>
    auto call(Args... args) const {
        std::lock_guard lock(binding_call_mutex());
        return (functions_.*Member)(args...);
    }

    [[nodiscard]] const PdfiumFunctions& functions() const { return functions_; }

private:
    void* library_;
    PdfiumFunctions functions_;
};

// A run of engine calls made back to back by one thread (every character of
// a page) under one hold of the per-call mutex, so that each call costs no
// lock of its own. The caller holds the engine lock; while a run lives, the
// thread makes no call through PdfiumBindings::call (the mutex is not
// re-entrant).
class [[nodiscard]] PdfiumCallRun {
public:
    explicit PdfiumCallRun(const PdfiumBindings& bindings)
        : lock_(binding_call_mutex())
        , functions_(&bindings.functions()) {}
    PdfiumCallRun(const PdfiumCallRun&) = delete;
    PdfiumCallRun& operator=(const PdfiumCallRun&) = delete;

    template <auto Member, class... Args>
    auto call(Args... args) const {
        return (functions_->*Member)(args...);
    }

private:
    std::lock_guard<std::mutex> lock_;
    const PdfiumFunctions* functions_;
};

using BindingsPtr = std::shared_ptr<const PdfiumBindings>;

// Opens the library at `path` and binds every entry point of the table. Fails
// at once, opening nothing, when the process-wide table is already filled; a
// path with a NUL byte fails; on any failure the library is closed again. A
// bare file name is opened in the current folder, never looked up in the
// loader's own search path.
std::expected<BindingsPtr, error::EngineError>
load_pdfium_bindings(const std::filesystem::path& path);

// Fills the process-wide slot with `bindings` and initialises the engine
// through it (FPDF_InitLibrary, once per process) if the slot is empty;
// otherwise `bindings` is dropped.
void install_process_bindings(BindingsPtr bindings);

// The process-wide table; waits until it has been installed.
const PdfiumBindings& process_bindings();

// The process-wide table when installed, else null; never waits.
const PdfiumBindings* installed_process_bindings();

} // namespace quorvane::core::engine
