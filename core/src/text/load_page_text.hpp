// Page text of an open document: the engine read under the engine lock with
// the page's user unit, then the layer test with the document's layers.
#pragma once

#include "core/src/advanced/layers.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/text/page_text.hpp"

#include <cstdint>
#include <expected>
#include <vector>

namespace quorvane::core::text {

// The positioned text of page `page_index`. Takes and releases the engine lock
// itself (callers may hold it). An index at or past the page count is
// PageOutOfRange; engine failures are EngineFailure. Characters of a layer
// that the file switches off by default are hidden whatever the tab chose to
// show. A failure to read the layers only leaves the characters unhidden by layers.
[[nodiscard]] std::expected<PageText, error::CoreError>
load_page_text(const document::OpenDocument& document, std::uint64_t page_index);

// The document's optional-content groups with the shown state the tab chose
// for each (its layer overrides): the override sets `visible`, and `printed`
// too when the group has no print usage and printed as it is shown by default;
// `default_visible` stays as the file declares it. The groups are read once
// per change generation from the object-level view and kept in the
// document's layer cache, under that cache's own mutex; a failed read is
// returned and leaves the cache as it was.
[[nodiscard]] std::expected<std::vector<advanced::LayerInfo>, error::CoreError>
layers_state_of_document(const document::OpenDocument& document);

// The overrides of an open document applied to a layer list.
void apply_layer_overrides(
    std::vector<advanced::LayerInfo>& layers,
    const std::vector<document::LayerViewOverride>& overrides);

} // namespace quorvane::core::text
