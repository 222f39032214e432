// The appearance pass of opening: for a form that asks the viewer to build
// its appearances (/NeedAppearances true), the program writes the ones the
// engine would leave missing (check boxes and radio buttons without a normal
// appearance) or could not draw (text that needs more than WinAnsiEncoding),
// and reloads the rewritten bytes.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/forms/field_tree.hpp"
#include "core/src/pdf/document.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::core::document {

struct AppearancePassResult {
    // The reloaded document; null when there was nothing to do.
    engine::LoadedDocumentPtr document{};
    std::vector<AppearanceRecord> records{};
};

// Runs the pass on a copy of the file bytes. An error is the reason the pass
// failed; the caller keeps the document it loaded. The caller holds the
// engine lock.
std::expected<AppearancePassResult, error::CoreError> run_appearance_pass(
    const engine::PdfEngine& engine,
    std::span<const std::uint8_t> bytes,
    const std::optional<std::string>& password);

// Whether some field shows text that WinAnsiEncoding cannot carry (control
// characters aside); password fields are not tested, list boxes test all
// their option labels. `shown` holds each field's display text (none for
// fields without one), in tree order.
bool form_needs_more_than_winansi(
    const forms::AcroFieldTree& tree, std::span<const std::optional<std::string>> shown);

} // namespace quorvane::core::document
