// The engine's handle of one opened PDF. A tab owns exactly one and passes it
// to every engine entry point. The handle itself is used by one thread at a
// time; what other threads need (the engine document, the page-text cache,
// the fill-once cells, the form-layer decision, the form caches) sits behind
// shared reference counts inside it, so that a worker takes its own share and
// goes on while the tab keeps the handle.
//
// Installing a change follows one order: change the engine document, set
// `modified`, add 1 to `edit_counter`, empty the page-text cache, and last add
// 1 to `change_generation` (install_change does the last four).
#pragma once

#include "core/src/advanced/layers.hpp"
#include "core/src/document/page_text_cache.hpp"
#include "core/src/document/permissions.hpp"
#include "core/src/document/signatures/signature_state.hpp"
#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/open_document_core.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/error/pdf_date_time.hpp"
#include "core/src/forms/form_caches.hpp"
#include "core/src/object_io/view.hpp"
#include "core/src/support/guarded.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::document {

using support::MovableCounter;
using support::OnceCell;

// Makes this tab show an optional-content group differently from the file.
struct LayerViewOverride {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    std::uint8_t visibility = 0; // 1 shown
    friend bool operator==(const LayerViewOverride&, const LayerViewOverride&) = default;
};

// Two words that other subsystems keep with the document; copied into
// worker handles, never read here.
struct AuxEntry {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    friend bool operator==(const AuxEntry&, const AuxEntry&) = default;
};

// A form field whose appearances were created while opening.
struct AppearanceRecord {
    std::string full_name{};
    std::string text{}; // what the field shows; empty for check boxes and radio buttons
    // The characters no available font could draw, as the appearance writer
    // returned them.
    std::vector<char32_t> undrawable{};
    friend bool operator==(const AppearanceRecord&, const AppearanceRecord&) = default;
};

using engine::ObjectCache;

// The document's optional-content groups as the file declares them (no
// override of the tab applied) and the change generation they were read for.
struct CachedLayers {
    std::uint64_t generation = 0;
    std::vector<advanced::LayerInfo> layers{};
};
// Its own mutex, taken before the object cache's when the list must be read
// again, and never while the object cache's is held.
using LayerCache = support::Guarded<std::optional<CachedLayers>>;

// The engine-level part (engine, engine document, password, the caches the
// modules below this one fill, the change generation) is the base; the rest
// is what only this module and those above it read.
class OpenDocument : public engine::OpenDocumentCore {
public:
    OpenDocument(OpenDocument&&) noexcept = default;
    OpenDocument& operator=(OpenDocument&&) noexcept = default;
    OpenDocument(const OpenDocument&) = delete;
    OpenDocument& operator=(const OpenDocument&) = delete;
    ~OpenDocument() = default;

    // The structural_changes value at which the document held no link
    // annotation and no named destination.
    std::optional<std::uint64_t> link_free_at{};
    // The edit_counter value at which the document held no image.
    std::optional<std::uint64_t> image_free_at{};
    signatures::SignatureState signature_state{};
    std::vector<LayerViewOverride> layer_view_overrides{};
    std::vector<AuxEntry> aux_entries{};
    std::vector<AppearanceRecord> appearances_created{};
    std::optional<std::string> file_path{};
    std::optional<std::string> display_name{};
    PageTextCachePtr page_text_cache{};
    // Whether the catalog has /StructTreeRoot; replaced by a new cell when a
    // rewritten document is installed.
    std::shared_ptr<OnceCell<bool>> has_structure_tree{};
    // One byte per composite (Type0) font dictionary, from the font services.
    std::shared_ptr<OnceCell<std::vector<std::uint8_t>>> shared_list_a{};
    // The pages that carry a redaction annotation, in page order.
    std::shared_ptr<OnceCell<std::vector<std::uint64_t>>> redaction_pages{};
    std::shared_ptr<OnceCell<std::uint32_t>> shared_flag_c{};
    std::unique_ptr<LayerCache> layer_cache{};
    std::uint64_t serial = 0; // unique in the process, from 1
    std::optional<error::PdfDateTime> saved_stamp{};
    // The page tree needs no check before edits (checked, rebuilt, or
    // written by the program itself).
    bool page_tree_checked = false;
    DocumentPermissions permissions{};
    // The edit_counter value at which the document was taken as it came:
    // while it still holds, the scanned-page check may judge a document by
    // its first pages.
    std::optional<std::uint64_t> quick_scan_counter{};
    // The scripts (0 Japanese, 1 Chinese simplified, 2 Chinese traditional,
    // 3 Korean) whose fonts the text needs and that are neither embedded nor
    // installed; filled once by the document's background check.
    std::shared_ptr<OnceCell<std::vector<std::uint8_t>>> missing_font_scripts{};

private:
    OpenDocument() = default;
    friend OpenDocument new_open_document(
        const engine::PdfEngine& engine,
        engine::LoadedDocumentPtr document,
        std::optional<std::string> password,
        bool page_tree_checked,
        bool may_use_user_unit);
};

// Wraps a freshly loaded engine document (taken over) in a new handle: scans
// its signatures, reads its permissions, gives it a new EngineDocument with
// structural_changes 0, new caches and cells, form_layer_state 0, the next
// serial number, and every other field empty or 0. The engine is copied; the
// password taken as given. The caller holds the engine lock. Cannot fail.
OpenDocument new_open_document(
    const engine::PdfEngine& engine,
    engine::LoadedDocumentPtr document,
    std::optional<std::string> password,
    bool page_tree_checked,
    bool may_use_user_unit);

// Whether the catalog has /StructTreeRoot: the cached answer, else computed
// (the engine document written to bytes under the engine lock, then read at
// object level with the document's password; a failure counts as no) and
// stored unless another reader stored its answer first. The computation
// runs without the cell's lock held, so a reader may call this while holding
// the engine lock.
bool document_has_structure_tree(const OpenDocument& document);

// The bookkeeping of a change already made to the engine document: sets
// `modified`, adds 1 to `edit_counter`, empties the page-text cache, and
// last adds 1 to `change_generation`.
void install_change(OpenDocument& document);

// Empties the object-level view cached for the document (under its lock), so
// that it is built again from the current engine document: after the engine
// document was replaced without a change of content.
void clear_document_derived_caches(OpenDocument& document);

} // namespace quorvane::core::document
