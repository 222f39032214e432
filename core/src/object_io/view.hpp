// The object-level view of an engine document: the engine document written
// out to bytes by the rendering engine and parsed by the object layer, with a
// check that both read the same number of pages. The engine document is the
// reference; a view is never patched to follow it, a new one is built instead.
#pragma once

#include "core/src/engine/engine_document.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/error/engine_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/pdf/security.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace quorvane::core::object_io {

// Data that readers derive from a view and keep with it (a layers state,
// per-page object lists …), one value per type, empty when the view is built
// and dropped with it.
class ViewSlots {
public:
    template <class T>
    [[nodiscard]] T* find() const {
        const auto it = slots_.find(std::type_index(typeid(T)));
        return it == slots_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // The value of type T, default-constructed on first use.
    template <class T>
    T& get_or_insert() {
        std::shared_ptr<void>& slot = slots_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_shared<T>();
        }
        return *static_cast<T*>(slot.get());
    }
    [[nodiscard]] bool empty() const { return slots_.empty(); }
    // Drops every value (their holders elsewhere keep theirs).
    void clear() { slots_.clear(); }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> slots_{};
};

struct ObjectLevelView {
    pdf::Document document{};
    std::optional<pdf::DocumentEncryption> encryption{};
    std::vector<pdf::ObjectId> page_ids{}; // page order; empty when loading failed
    // Why the view cannot be trusted to match the engine document:
    // "document illisible au niveau des objets : {}" or
    // "arbre des pages lu différemment ({} pages au lieu de {})".
    std::optional<std::string> problem{};
    // The bytes the view was parsed from, as the engine wrote them (also when
    // parsing them failed); shared read-only.
    std::shared_ptr<const std::vector<std::uint8_t>> source{};
    std::uint64_t generation = 0; // the change generation the view was built for
    ViewSlots slots{};
};

// The engine document as file bytes, written by the engine (FPDF_SaveAsCopy,
// or FPDF_SaveWithVersion when the document carries a requested output
// version). When the engine wrote a "%PDF-1.x" header for a file version of
// 2.0 or later, the header's major digit is corrected. A refused save is the
// engine error of kind Pdfium, code Unknown. The caller holds the engine lock.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, error::EngineError>
save_pdfium_document_to_bytes(const engine::LoadedPdfiumDocument& document);

// The bytes the engine document was loaded from followed by one update
// section with every change since; none when the engine refuses (a document
// it created or had to repair) or a particular output version is asked for.
// The caller holds the engine lock.
[[nodiscard]] std::optional<std::vector<std::uint8_t>>
save_pdfium_document_incrementally(const engine::LoadedPdfiumDocument& document);

// Builds the view of an engine document: under the engine lock (taken here,
// re-entrantly) the document is saved to bytes (incrementally when the
// engine can) and its page count read; the parse runs after the lock is
// released. A failed save is EngineFailure; a failed parse or a page count
// that differs is not an error but the view's `problem`. `password` is the
// one the document was opened with.
[[nodiscard]] std::expected<ObjectLevelView, error::CoreError> object_level_view(
    const engine::EngineDocument& document,
    const std::optional<std::string>& password,
    std::uint64_t generation);

} // namespace quorvane::core::object_io
