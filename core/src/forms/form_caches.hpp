// The form caches of an open document: what reading the interactive form
// from the object level produced (field list, form model, per-page lists),
// built on first use, shared by every thread that works on the document and
// dropped as a whole when the form changes; and the decision whether the
// form layer is drawn with the pages, settled once per document state by a
// bounded walk, so that an absurdly large field tree does not stall rendering.
#pragma once

#include "core/src/pdf/document.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvane::core::engine {
struct OpenDocumentCore;
}

namespace quorvane::core::form_script {
// The form-script layer's state shared with every script context of the
// document; never dropped by invalidation.
struct ScriptState;
} // namespace quorvane::core::form_script

namespace quorvane::core::forms {

// Defined by the field readers of the form services.
struct FormFieldNode;
struct FormModel;
struct FieldConstraintsIndex;

// Guarded by the mutex of the open document's form state. Every optional
// member is absent until built.
struct FormCaches {
    // One byte per page: 1 when the page's /Annots holds a widget.
    std::optional<std::vector<std::uint8_t>> page_has_widgets{};
    // One byte per page: /Tabs /R 0, /C 1, anything else 2.
    std::optional<std::vector<std::uint8_t>> page_tab_orders{};
    std::shared_ptr<form_script::ScriptState> script_state{};
    std::shared_ptr<const FieldConstraintsIndex> constraints_index{};
    std::shared_ptr<const std::vector<FormFieldNode>> field_list{};
    std::uint64_t field_list_generation = 0;
    std::shared_ptr<const FormModel> form_model{};
};

// The values of the form-layer decision byte of an open document.
enum class FormLayerState : std::uint8_t { Unknown = 0, NotDrawn = 1, Drawn = 2 };

// Beyond this many field dictionaries the form tree is too costly to load.
inline constexpr std::uint64_t max_form_tree_dictionaries = 100'000;
// Field levels deeper than this are neither visited nor counted.
inline constexpr std::uint32_t max_form_tree_cost_depth = 32;

// Drops the field list, the constraints index, the form model and the two
// per-page lists (each becomes absent), under the form state's mutex. The
// script state and the form-layer decision stay. Never fails.
void invalidate_form_caches(engine::OpenDocumentCore& document);

// Whether the interactive form layer is drawn with the pages. The cached
// answer is used when known; otherwise, under the engine lock, a document
// without a form-fill environment answers yes; else its engine document is
// written to bytes, the lock released, the bytes loaded at object level with
// the document's password and the form tree cost test run: too costly answers
// no, with the warning "arbre des champs du formulaire trop coûteux à
// charger : formulaire non dessiné" (target quorvane_core::document); every
// other outcome, failures included, answers yes. The answer is cached.
bool form_rendering_enabled(const engine::OpenDocumentCore& document);

// The form tree cost test: true when walking /AcroForm /Fields meets more
// than max_form_tree_dictionaries field dictionaries at depths up to
// max_form_tree_cost_depth. Never fails; anything unreadable counts as cheap.
bool form_tree_too_costly(const pdf::Document& document);

} // namespace quorvane::core::forms
