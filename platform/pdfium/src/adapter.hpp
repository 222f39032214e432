// Internal declarations of the rendering library: the records behind the
// opaque handles, the process-wide MuPDF context and the helpers that keep
// every MuPDF error and C++ exception inside the library.
#pragma once

#include "platform/pdfium/include/pdfium_abi.h"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

namespace quorvane::platform::pdfium {

struct PageModel; // the page's objects and glyphs (page_objects.hpp)

// Frees a page model; defined where the model is.
struct PageModelDelete {
    void operator()(PageModel* model) const noexcept;
};

} // namespace quorvane::platform::pdfium

// ---- handle records (their tags are the ones the C interface names) ------

// A font used by text objects; one record per font dictionary and document.
struct qv_font {
    pdf_obj* dict = nullptr;       // the font dictionary, kept; null when unknown
    pdf_font_desc* desc = nullptr; // MuPDF's loaded font, kept
    // Character box metrics in em: ascent above and descent below the
    // baseline, and the advance of the space character (0 when none).
    float ascent = 0.8f;
    float descent = -0.2f;
    float space_width = 0;
};

struct qv_signature {
    pdf_obj* field = nullptr; // the signature field dictionary, kept
};

struct qv_document {
    pdf_document* pdf = nullptr;
    bool created_new = false; // made by FPDF_CreateNewDocument: no file behind it
    bool owner = false;       // opened with the owner password
    // MuPDF's index of the page tree (pdf_load_page_tree) is held: page
    // lookups by index and by object are then direct. Dropped before
    // anything changes the page tree.
    bool page_map = false;
    // Every signature handle ever handed out; they stay valid until the
    // document closes even when a later count rebuilds the current list.
    std::vector<std::unique_ptr<qv_signature>> signature_records;
    std::vector<qv_signature*> signatures;
    // Fonts of text objects, handed out as FPDF_FONT; freed with the document.
    std::vector<std::unique_ptr<qv_font>> fonts;
};

struct qv_page {
    qv_document* document = nullptr;
    pdf_obj* obj = nullptr; // the page dictionary, kept
    // Built on first use by the object and text functions; its handles stay
    // valid until the page closes.
    std::unique_ptr<
        quorvane::platform::pdfium::PageModel,
        quorvane::platform::pdfium::PageModelDelete>
        model;
};

struct qv_bitmap {
    int width = 0;
    int height = 0;
    int format = FPDFBitmap_Unknown;
    int stride = 0;
    std::uint8_t* buffer = nullptr;
    std::unique_ptr<std::uint8_t[]> storage; // the buffer when it is ours, else null
};

struct qv_form {
    qv_document* document = nullptr;
    FPDF_FORMFILLINFO* info = nullptr; // the caller's block; never called back
};

namespace quorvane::platform::pdfium {

// ---- process-wide state ---------------------------------------------------

struct Library {
    // Held around every exported function. Recursive so that a font
    // callback or an internal helper can never deadlock the library.
    std::recursive_mutex mutex;
    fz_context* ctx = nullptr;
    unsigned long last_error = FPDF_ERR_SUCCESS;
    FPDF_SYSFONTINFO* font_info = nullptr;
};

Library& library();

// Creates the context on first use; false when MuPDF cannot start.
bool ensure_context(Library& lib);

void set_last_error(unsigned long code);

// ---- exception barriers ---------------------------------------------------

// Runs `body` inside fz_try and a C++ try block; answers false when either
// kind of error ended it. A MuPDF error leaves `body` by longjmp, so `body`
// must hold only trivially destructible locals: anything with a destructor
// is declared by the caller, outside, and filled by reference.
template <class F>
[[gnu::noinline]] bool mu_try(fz_context* ctx, F&& body) noexcept {
    volatile bool ok = true;
    fz_try(ctx) {
        try {
            body();
        } catch (...) {
            ok = false;
        }
    }
    fz_catch(ctx) {
        ok = false;
    }
    return ok;
}

// The frame of one exported function: takes the library lock, makes sure
// the context exists, stops every exception and answers `fallback` on any
// failure. `body` receives the context and returns the answer.
template <class R, class F>
R entry(R fallback, F&& body) noexcept {
    try {
        Library& lib = library();
        std::lock_guard lock(lib.mutex);
        if (!ensure_context(lib)) {
            return fallback;
        }
        return body(lib.ctx);
    } catch (...) {
        return fallback;
    }
}

// The frame of an exported function that only reads a record which no call
// changes once it is made (a text page's characters): no library lock and no
// context, only the exception barrier. Such reads come by the thousand per
// page, and the program already serialises its calls.
template <class R, class F>
R read_entry(R fallback, F&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

template <class F>
void entry_void(F&& body) noexcept {
    try {
        Library& lib = library();
        std::lock_guard lock(lib.mutex);
        if (!ensure_context(lib)) {
            return;
        }
        body(lib.ctx);
    } catch (...) {
    }
}

// ---- owned MuPDF values ---------------------------------------------------

// Holds one MuPDF reference and drops it with the library's context.
template <class T, void (*Drop)(fz_context*, T*)>
class Owned {
public:
    Owned() = default;
    explicit Owned(T* value)
        : value_(value) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { reset(); }

    T* get() const { return value_; }
    T*& slot() { return value_; } // for filling from inside mu_try
    void reset() {
        if (value_ != nullptr) {
            Drop(library().ctx, value_);
            value_ = nullptr;
        }
    }

private:
    T* value_ = nullptr;
};

inline void drop_page(fz_context* ctx, pdf_page* page) {
    fz_drop_page(ctx, &page->super);
}

using OwnedPixmap = Owned<fz_pixmap, fz_drop_pixmap>;
using OwnedDevice = Owned<fz_device, fz_drop_device>;
using OwnedPage = Owned<pdf_page, drop_page>;
using OwnedBuffer = Owned<fz_buffer, fz_drop_buffer>;
using OwnedOutput = Owned<fz_output, fz_drop_output>;
using OwnedObject = Owned<pdf_obj, pdf_drop_obj>;

// ---- page geometry (geometry.cpp) ----------------------------------------

struct PageGeometry {
    fz_rect box{};    // crop box within the media box, page space
    int rotation = 0; // quarter turns clockwise, 0..3
    float width = 0;  // displayed size in points, after the rotation
    float height = 0;
};

// Reads the inherited boxes and /Rotate of a page dictionary. MuPDF errors
// propagate: call inside mu_try.
PageGeometry read_page_geometry(fz_context* ctx, pdf_obj* page);

// Page space to a device rectangle (top-left origin, y down) of the given
// size at (start_x, start_y), turned by `rotate` extra quarter turns.
fz_matrix display_matrix(
    const PageGeometry& geometry,
    float start_x,
    float start_y,
    float size_x,
    float size_y,
    int rotate);

// ---- page tree (page_tree.cpp) -------------------------------------------

// Makes MuPDF read the page tree as the rest of the program does: when its
// own lookup (which trusts /Count and /Type) would read other pages than the
// walk of the tree finds (null kids, a wrong /Count, a root without /Kids, a
// node entered twice), the tree is replaced by one flat /Pages node over the
// pages found; a /Pages written directly in the catalog becomes an object.
// A kid naming an object that exists but cannot be loaded stays a page.
// False when MuPDF failed; the document is then as it was or partly rebuilt.
bool normalise_page_tree(fz_context* ctx, pdf_document* pdf);

// ---- copies of annotations (annotation_copies.cpp) -------------------------

// Gives the pages just grafted from `src` into `dst` (the k-th of `pages`
// now at `first_index` + k) the annotations of their source pages: popups,
// replies and parents point to the copies, /P to the new page, links to a
// copied page to its copy (links to a page left behind are not copied), and
// widgets keep their fields, copied down to the copied widgets and added to
// the target's form. `map` is the graft map the pages were copied with, so
// resources the annotations share with the pages are copied once. False
// when MuPDF failed; the annotations copied so far then stay.
bool copy_page_annotations(
    fz_context* ctx,
    pdf_graft_map* map,
    pdf_document* src,
    pdf_document* dst,
    std::span<const int> pages,
    int first_index);

// ---- pages (page.cpp) ----------------------------------------------------

// The current index of a page handle in its document, -1 once it is gone.
int page_index(fz_context* ctx, const qv_page& page);

// Builds MuPDF's index of the document's page tree unless it is held
// already; without it (a tree MuPDF cannot index) lookups walk the tree.
void use_page_map(fz_context* ctx, qv_document& document);

// Drops the index; called before every change to the page tree.
void forget_page_map(fz_context* ctx, qv_document& document);

// ---- text answers (text.cpp) --------------------------------------------

// UTF-8 text as UTF-16LE bytes followed by a zero code unit.
std::vector<std::uint8_t> utf16le_with_terminator(std::string_view utf8);

// The "ask for the length, then fill" convention: answers the byte count and
// copies only when the caller's buffer can hold all of it.
unsigned long
answer_bytes(const std::vector<std::uint8_t>& bytes, void* buffer, unsigned long length);

// ---- appearance streams (appearance.cpp) -------------------------------

// Writes normal appearances for the page's annotations of the kinds that
// get one when rendered, where they have none. MuPDF errors propagate.
void create_missing_appearances(fz_context* ctx, pdf_page* page);

// Writes new appearances for the text and choice field widgets of the page.
void rebuild_widget_appearances(fz_context* ctx, pdf_page* page);

// ---- rendering (render.cpp) ------------------------------------------------

enum class Layer { content, widgets };

// Renders the page with `ctm` into the bitmap, limited to `clip` (device
// pixels), composited over what the bitmap holds.
void render_page(
    fz_context* ctx,
    qv_bitmap& bitmap,
    qv_page& page,
    fz_matrix ctm,
    fz_irect clip,
    int flags,
    Layer layer);

// Renders the page scaled into the device rectangle (start, size) turned by
// `rotate` quarter turns, clipped to that rectangle.
void render_page_rect(
    fz_context* ctx,
    qv_bitmap* bitmap,
    qv_page* page,
    int start_x,
    int start_y,
    int size_x,
    int size_y,
    int rotate,
    int flags,
    Layer layer);

} // namespace quorvane::platform::pdfium
