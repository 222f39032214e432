// The part of an open document that the engine and the modules standing
// between it and the document module read: the engine it was opened with,
// its engine document and password, the caches those modules fill on first
// use, whether it changed since it was opened, and its change generation. The open-document handle
// of the document module is made of this part and the rest of what it keeps; the modules below it
// take this part, so that none of them needs the whole handle.
//
// The engine's page queries call operations of modules above the engine (the
// form-layer decision, the page renderer, and the object-level reading of the
// page tree: the engine document written to bytes, the bytes read as
// objects); the document module hands them down in `services` when it makes
// a handle.
#pragma once

#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/engine/rendered_region.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/error/engine_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/support/guarded.hpp"
#include "core/src/support/once_cell.hpp"

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvane::core::object_io {
// Defined by the object-level view.
struct ObjectLevelView;
} // namespace quorvane::core::object_io

namespace quorvane::core::forms {
// Defined by the form caches.
struct FormCaches;
} // namespace quorvane::core::forms

namespace quorvane::core::engine {

struct OpenDocumentCore;

// What an open document knows about its signatures: whether the file was
// signed when it was opened, and whether a full rewrite has since made the
// signatures unable to survive the next save.
enum class SignatureTag : std::uint64_t {
    Unsigned = 0, // no signature with contents
    Signed = 1,   // signed; signed_length is the file's length as opened
    Lost = 2,     // signed, but a full rewrite was installed or announced
};

struct SignatureState {
    SignatureTag tag = SignatureTag::Unsigned;
    std::uint64_t signed_length = 0; // meaningful for Signed and Lost
    friend bool operator==(const SignatureState&, const SignatureState&) = default;
};

// An object-level document with its pages in order: each a page object, or
// none where the page tree names a page that cannot be found.
struct ObjectLevelPages {
    pdf::Document document{};
    std::vector<std::optional<pdf::ObjectId>> pages{};
};

// The operations of modules above the engine that the page queries call.
struct DocumentServices {
    // Whether the interactive form layer is drawn with the pages (cached in
    // the document's form_layer_state). May take the engine lock itself.
    bool (*form_rendering_enabled)(const OpenDocumentCore& document) = nullptr;
    // The whole page at a width, without zones or tone. The caller holds the
    // engine lock.
    std::expected<RenderedRegion, error::CoreError> (*render_single_page_image)(
        const PdfiumBindings& bindings,
        const LoadedPdfiumDocument& document,
        std::uint64_t page_index,
        std::uint32_t width,
        bool draw_form_fields) = nullptr;
    // The engine document as file bytes, written by the engine. The caller
    // holds the engine lock.
    std::expected<std::vector<std::uint8_t>, error::EngineError> (*save_to_bytes)(
        const LoadedPdfiumDocument& document) = nullptr;
    // File bytes loaded at object level with a password, and the pages of
    // their page tree in order.
    std::expected<ObjectLevelPages, error::CoreError> (*read_pages)(
        std::span<const std::uint8_t> bytes, std::optional<std::string_view> password) = nullptr;
    // For text editing, which stands below the reference index: how many
    // references reach each object of the view (kept in the view), and
    // whether a form XObject drawn on a page (form, page) can also be reached
    // from another page. The caller has the view to itself.
    std::shared_ptr<const std::unordered_map<pdf::ObjectId, std::uint32_t, pdf::ObjectIdHash>> (
        *reference_counts)(object_io::ObjectLevelView& view) = nullptr;
    std::function<bool(pdf::ObjectId, pdf::ObjectId)> (*form_reachability)(
        object_io::ObjectLevelView& view) = nullptr;
};

// The cached object-level view and the change generation it was built for
// (kept in the view).
using ObjectCache = support::Guarded<std::optional<object_io::ObjectLevelView>>;

struct OpenDocumentCore {
    // Exactly as the caller gave it; an empty password is a present one.
    // Every reload of the document uses it.
    std::optional<std::string> password{};
    PdfEngine engine{};
    EngineDocumentPtr engine_document{}; // never null
    // forms::FormLayerState as a byte; shared with the render thread.
    std::shared_ptr<std::atomic<std::uint8_t>> form_layer_state{};
    // The /UserUnit of each page; computed on first use when
    // may_use_user_unit is set, reset when a rewritten document is installed.
    std::unique_ptr<support::OnceCell<std::vector<float>>> page_user_units{};
    // Mutex-guarded; never held together with object_cache.
    std::shared_ptr<support::Guarded<forms::FormCaches>> form_state{};
    // Raised by every change after the rest of it is in place; other threads
    // compare it with the value they saw.
    support::MovableCounter change_generation{};
    std::unique_ptr<ObjectCache> object_cache{};
    std::uint64_t edit_counter = 0; // only the owning thread touches it
    bool modified = false;
    // The file bytes name /UserUnit or /ObjStm; otherwise page sizes are
    // taken as the engine reports them.
    bool may_use_user_unit = false;
    // Never null in a handle that the document module made.
    const DocumentServices* services = nullptr;
};

} // namespace quorvane::core::engine
