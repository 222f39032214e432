// Internals of the page capture, shared by the operator wrappers
// (page_objects_capture.cpp) and the recording device
// (page_objects_device.cpp): the state of one capture run.
#pragma once

#include "platform/pdfium/src/page_objects.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace quorvane::platform::pdfium::capture {

// The parts of the graphics state the model needs, saved and restored with
// q and Q like the state they shadow.
struct Shadow {
    fz_matrix ctm = fz_identity;
    qv_font* font = nullptr;
    pdf_font_desc* desc = nullptr; // borrowed: the font record keeps it
    float font_size = 0;
    int render_mode = 0;
};

// One level of content: the page, then one per form XObject being run.
struct Frame {
    qv_pageobject* form = nullptr;     // null for the page
    fz_matrix from_page = fz_identity; // page space to this level's space
    std::size_t gstate_base = 0;       // first shadow state of this level
    pdf_obj* resources = nullptr;      // borrowed from the document
    std::vector<qv_mark*> marks;       // open marked-content sequences
};

struct ClipEntry {
    bool is_path = false;           // a clipping path (W); otherwise a text, image or mask clip
    std::vector<qv_segment> points; // page space
};

struct Capture {
    qv_document* document = nullptr;
    PageModel* model = nullptr;
    pdf_processor original{}; // the run processor's own operators
    fz_rect page_box{};

    std::vector<Shadow> gstates; // never empty while running
    std::vector<Frame> frames;   // never empty while running
    std::vector<ClipEntry> clips;
    std::uint64_t clip_version = 0;

    // The last clip snapshot, reused while neither the clips nor the level
    // change.
    std::uint64_t snapshot_version = std::numeric_limits<std::uint64_t>::max();
    std::size_t snapshot_level = 0;
    const qv_clippath* snapshot = nullptr;

    int busy = 0;           // inside a drawing operator
    int device_nesting = 0; // inside a tile or a soft mask
    qv_pageobject* current = nullptr;
    std::vector<int> shown_cids; // character ids of the current text operator
    bool failed = false;
};

// Content MuPDF runs by itself while an object is drawn (pattern cells,
// soft masks) makes no objects.
inline bool nested(const Capture& cap) {
    return cap.busy > 0 || cap.device_nesting > 0;
}

// The object the device's drawing belongs to, when it is of `type`.
inline qv_pageobject* receiver(Capture& cap, int type) {
    if (cap.device_nesting > 0 || cap.current == nullptr || cap.current->type != type) {
        return nullptr;
    }
    return cap.current;
}

// ---- page_objects_device.cpp -----------------------------------------------

// A device that records what it is asked to draw into `cap`.
fz_device* new_recording_device(fz_context* ctx, Capture& cap);

// The family of an image's colour space (FPDF_COLORSPACE_*) from a name of
// an inline image, a colour space object, or a name of the resources'
// /ColorSpace when `may_look_up`. MuPDF errors propagate.
int colorspace_from_name(const char* name);
int colorspace_kind(fz_context* ctx, pdf_obj* cs, pdf_obj* resources, bool may_look_up);

// Fills the image facts of `object` from MuPDF's image.
void describe_image(fz_context* ctx, qv_pageobject* object, fz_image* image, int colorspace);

} // namespace quorvane::platform::pdfium::capture
