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

// Ink box (em, glyph space) and advance (em) of one glyph.
struct GlyphFacts {
    fz_rect ink{};
    float advance = 0;
};

// The facts of the glyphs of one font, by glyph id. A font's glyphs are
// told apart by the loaded font whose widths give their advance (null when
// the advance comes from the font program) and the writing mode; an entry
// also records the character id it was read for (-1 when none), since with
// the widths of the loaded font the advance follows the character id.
struct FontGlyphFacts {
    struct Entry {
        bool known = false;
        int cid = -1;
        GlyphFacts facts{};
    };
    const fz_font* font = nullptr;
    const pdf_font_desc* desc = nullptr;
    int wmode = 0;
    std::vector<Entry> by_gid;
};

// The facts of the glyphs a capture has met: a page shows a few dozen
// distinct glyphs thousands of times, and asking MuPDF again for each one
// costs a glyph outline's bounds and a search of the width table. The fonts
// of the tables are kept until the capture ends (release_glyph_facts), so
// that no other font can take a forgotten one's address meanwhile.
struct GlyphFactsCache {
    std::vector<FontGlyphFacts> fonts;
    std::size_t last = 0; // the table used last
    std::vector<fz_font*> kept_fonts;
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
    GlyphFactsCache glyph_facts;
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

// Drops the fonts the capture's glyph facts kept.
void release_glyph_facts(fz_context* ctx, GlyphFactsCache& cache) noexcept;

// The family of an image's colour space (FPDF_COLORSPACE_*) from a name of
// an inline image, a colour space object, or a name of the resources'
// /ColorSpace when `may_look_up`. MuPDF errors propagate.
int colorspace_from_name(const char* name);
int colorspace_kind(fz_context* ctx, pdf_obj* cs, pdf_obj* resources, bool may_look_up);

// Fills the image facts of `object` from MuPDF's image.
void describe_image(fz_context* ctx, qv_pageobject* object, fz_image* image, int colorspace);

} // namespace quorvane::platform::pdfium::capture
